/*
 * Splits a NAME line at its slashes into given names, surname and title, lets the lines below it
 * replace or trim those parts, then cuts the given names into words and turns the five results
 * into code page 437. The parts are views throughout; text that has to be changed is made in one
 * of the name's rooms, each step using its own, so that a later step does not overwrite what an
 * earlier view still points to.
 */
#include "gedread/ged_names.h"

#include "gedread/ged_people.h"

namespace brisvane {
namespace {

// A part of a NAME line with U+2215 (which stands for "/" inside a part)
// as "/": the part itself when it has none, else made in `room`.
std::string_view WithSlashes(std::string_view part, std::string& room) {
  constexpr std::string_view kSlash = "\xE2\x88\x95";
  if (part.find(kSlash) == std::string_view::npos) return part;
  room.assign(part);
  // The sign is three bytes in UTF-8. Each pass removes one, so searching again from the start
  // comes to an end.
  for (size_t p; (p = room.find(kSlash)) != std::string::npos;) room.replace(p, 3, "/");
  return room;
}

}  // namespace

void ReadNameParts(const GedcomRecord& record, size_t at, GedcomName& name) {
  std::string& undoubled = name.rooms[0];
  std::string& givenRoom = name.rooms[1];
  std::string& surnameRoom = name.rooms[2];
  std::string& titleRoom = name.rooms[3];
  const std::string_view value = UndoubledView(record.lines[at].value, undoubled);
  const size_t open = value.find('/');
  const size_t close = open == std::string::npos ? open : value.find('/', open + 1);
  // The slashes are found before U+2215 is replaced, so one inside a part cannot split it. "Ann
  // Mary /Smith/ Jr" has open 9 and close 15: "Ann Mary ", "Smith" and " Jr".
  std::string_view given = WithSlashes(value.substr(0, open), givenRoom);
  std::string_view surname =
      open == std::string::npos
          ? ""
          : WithSlashes(value.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                          : close - open - 1),
                        surnameRoom);
  std::string_view title =
      close == std::string::npos ? "" : WithSlashes(value.substr(close + 1), titleRoom);
  // The parts' values, "@@" undone.
  std::string* const rooms = name.rooms + 4;  // the parts' values, five
  // Leaves `into` as it was when the tag is missing, so the part from the NAME line stands.
  auto part = [&](std::string_view tag, std::string_view& into, std::string& room) {
    if (const size_t line = FindSubline(record, at, tag)) {
      into = UndoubledView(record.lines[line].value, room);
      return true;
    }
    return false;
  };
  std::string_view prefix, suffix, surnamePrefix;
  const bool hasPrefix = part("NPFX", prefix, rooms[0]);
  const bool hasSuffix = part("NSFX", suffix, rooms[1]);
  const bool hasGiven = part("GIVN", given, rooms[2]);
  if (!hasGiven && hasPrefix) {
    const std::string_view start = TrimBlanks(given);
    const std::string_view pre = TrimBlanks(prefix);
    // "Dr. John" with NPFX "Dr." leaves " John"; the blank goes when the words are split.
    if (start.substr(0, pre.size()) == pre) given = start.substr(pre.size());
  }
  if (!hasGiven && hasSuffix && open == std::string::npos) {
    // "1 NAME John Jr" with no surname: the suffix ends the given names.
    const std::string_view names = TrimBlanks(given);
    const std::string_view post = TrimBlanks(suffix);
    // The size is tested first because the subtraction is unsigned and would wrap for a suffix
    // longer than the names. "John Jr" with NSFX "Jr" leaves "John ".
    if (names.size() >= post.size() && names.substr(names.size() - post.size()) == post) {
      given = names.substr(0, names.size() - post.size());
    }
  }
  std::string& joined = name.rooms[9];
  // SPFX counts only beside a SURN, and is not added twice: "van" and "Dyke" give "van Dyke",
  // while a SURN of "van Dyke" stays.
  if (part("SURN", surname, rooms[3]) && part("SPFX", surnamePrefix, rooms[4]) &&
      TrimBlanks(surname).substr(0, TrimBlanks(surnamePrefix).size()) != TrimBlanks(surnamePrefix)) {
    joined = std::string(TrimBlanks(surnamePrefix)) + " " + std::string(surname);
    surname = joined;
  }
  std::string& bothTitles = name.rooms[10];
  // Either tag displaces the text after the second slash.
  if (hasPrefix || hasSuffix) {
    if (hasPrefix && hasSuffix) {
      bothTitles = std::string(TrimBlanks(prefix)) + " " + std::string(suffix);
      title = bothTitles;
    } else {
      title = hasPrefix ? prefix : suffix;
    }
  }
  // The given names: the first, the second, and the rest joined by blanks.
  std::string_view first, second;
  std::string& third = name.rooms[11];
  size_t words = 0;
  for (size_t from = 0; from < given.size();) {
    const size_t blank = given.find_first_of(" \t", from);
    const size_t end = blank == std::string::npos ? given.size() : blank;
    // Blanks in a row give an empty stretch, which is no word.
    if (end > from) {
      const std::string_view word = given.substr(from, end - from);
      if (words == 0) {
        first = word;
      } else if (words == 1) {
        second = word;
      } else {
        if (words > 2) third += ' ';
        third += word;
      }
      ++words;
    }
    from = end + 1;
  }
  std::string* const cp437Rooms = name.rooms + 12;  // five
  // The order here is the order of GedcomName::texts.
  const std::string_view texts[5] = {
      Cp437View(TrimBlanks(surname), cp437Rooms[0]), Cp437View(first, cp437Rooms[1]),
      Cp437View(second, cp437Rooms[2]), Cp437View(third, cp437Rooms[3]),
      Cp437View(TrimBlanks(title), cp437Rooms[4])};
  for (size_t i = 0; i < 5; ++i) name.texts[i] = texts[i];
}

}  // namespace brisvane
