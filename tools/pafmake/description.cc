/*
 * Reads a plain-text description of a database, line by line, into a DatabaseDesc.
 * ParseDescription numbers the lines and hands them to ReadLine, which opens a new record, handles
 * a file-level line, or passes a fact to the individual or marriage that is open. What the lines
 * share sits in one ParseState, so their order matters: a fact belongs to the record line above
 * it. Names and places become node numbers as they are read, while people and marriages stay plain
 * numbers. The first mistake ends the reading with a DescriptionError that carries its line
 * number.
 */
#include "pafmake/description.h"

#include <cctype>
#include <set>

#include "base/cp437.h"

namespace brisvane {
namespace {

// Where the reader stands: which record the fact lines belong to.
struct ParseState {
  DatabaseDesc desc;
  // The record being read: always the last one of its vector, set again
  // whenever a record is added.
  IndividualDesc* individual = nullptr;
  // At most one of the two pointers is set; ReadLine decides by them whether a fact goes to an
  // individual or a marriage. Both are null before the first record and after a file-level line.
  MarriageDesc* marriage = nullptr;
  std::set<std::string> seen;  // single-valued facts of the current record
  // Record numbers already used. Individuals and marriages are kept apart, so individual 5 and
  // marriage 5 can both exist.
  std::set<int> rins;
  std::set<int> marriageNumbers;
  // Counts from 1, because ParseDescription raises it before it reads a line.
  int line = 0;
};

// Does not return, which is why functions with a result, such as FileIndex, can end in a call to
// it without a return statement.
[[noreturn]] void Fail(const ParseState& state, std::string message) {
  throw DescriptionError{state.line, std::move(message)};
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Returns a view into the caller's text, not a copy, so that text must outlive the result.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// UTF-8 to code page 437, refusing characters that have no PC form.
std::string ToCp437(const ParseState& state, std::string_view utf8) {
  // This first pass produces no output; it looks for the first character that cannot be converted
  // so that the message can name it.
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t unicode = 0;
    uint8_t code = 0;
    if (!NextUtf8(utf8, pos, unicode)) Fail(state, "the text is not valid UTF-8");
    if (!UnicodeToCp437(unicode, code)) {
      std::string character;
      AppendUtf8(character, unicode);
      Fail(state, "\"" + character + "\" has no code page 437 form");
    }
  }
  return Utf8ToCp437(utf8);
}

// Splits at `separator` outside double quotes. With a blank separator runs
// of blanks split once and empty pieces are dropped; with a comma every
// comma splits and pieces are trimmed.
std::vector<std::string> SplitOutsideQuotes(std::string_view text, char separator) {
  // The quotes stay in the pieces, so ReadText can later tell "-" in quotes from a bare dash.
  // After an unclosed quote nothing splits any more, and the remainder lands in one piece.
  std::vector<std::string> pieces;
  std::string piece;
  bool quoted = false;
  auto finish = [&] {
    std::string trimmed(Trim(piece));
    // Empty pieces between commas are kept because position has meaning: "Provo,,Utah" gives three
    // pieces, the second empty, so Utah stays third.
    if (separator != ' ' || !trimmed.empty()) pieces.push_back(trimmed);
    piece.clear();
  };
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    bool splits = !quoted && (separator == ' ' ? (c == ' ' || c == '\t') : c == separator);
    if (splits) {
      finish();
    } else {
      piece += c;
    }
  }
  // The last piece has no separator after it and must be closed here. With a comma separator, an
  // empty text therefore gives one empty piece.
  finish();
  return pieces;
}

// A name or place text: "-" or nothing is none; "..." is taken as it
// stands, blanks included (and may be empty). False for none.
bool ReadText(const ParseState& state, std::string_view piece, std::string& text) {
  piece = Trim(piece);
  // The size test keeps a lone quote character from counting as both opening and closing quote; it
  // falls through to the unbalanced quote error.
  if (piece.size() >= 2 && piece.front() == '"' && piece.back() == '"') {
    text = ToCp437(state, piece.substr(1, piece.size() - 2));
  } else if (piece.empty() || piece == "-") {
    // `text` is left untouched here, so a caller that ignores the result keeps what it put there.
    return false;
  } else {
    if (piece.find('"') != std::string_view::npos) Fail(state, "unbalanced quote in \"" + std::string(piece) + "\"");
    text = ToCp437(state, piece);
  }
  return true;
}

uint16_t NameNode(ParseState& state, std::string_view piece) {
  std::string text;
  // Node number 0 stands for no name, so a dash or an empty piece adds nothing to the name table.
  if (!ReadText(state, piece, text)) return 0;
  // The length is taken after conversion, in code page 437 bytes: an accented letter that needs
  // two bytes in UTF-8 counts as one.
  if (text.size() > kMaxNameTextBytes) {
    Fail(state, "\"" + std::string(Trim(piece)) + "\" is " + std::to_string(text.size()) +
                    " bytes long; a name or place part holds at most 17");
  }
  if (state.desc.names.nodes.size() > 65535) Fail(state, "too many distinct names and places");
  return AddName(state.desc.names, text);
}

// Reads a whole decimal number with an optional minus sign; both limits are inclusive. A plus sign
// or a minus sign alone is refused.
long long Number(const ParseState& state, std::string_view text, long long low, long long high,
                 const std::string& what) {
  text = Trim(text);
  bool negative = !text.empty() && text.front() == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  // Nine digits at most keep the sum below one billion, so it cannot overflow. Leading zeros count
  // towards the nine.
  if (digits.empty() || digits.size() > 9) Fail(state, what + " must be a number, not \"" + std::string(text) + "\"");
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') Fail(state, what + " must be a number, not \"" + std::string(text) + "\"");
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < low || value > high) {
    Fail(state, what + " must be " + std::to_string(low) + " to " + std::to_string(high));
  }
  return value;
}

// Splits the line at the first "@" outside quotes: date before it, place after it, as in "5 Jan
// 1890 @ Provo, Utah". Either side may be empty.
EventDesc ReadEvent(ParseState& state, std::string_view rest) {
  EventDesc event;
  size_t at = std::string_view::npos;
  bool quoted = false;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '"') quoted = !quoted;
    if (rest[i] == '@' && !quoted) {
      at = i;
      break;
    }
  }
  // Without an "@", `at` is npos and substr takes the whole text as the date.
  std::string_view date = Trim(rest.substr(0, at));
  try {
    event.date = PackDateText(date);
  } catch (const DateTextError& error) {
    // The date packer knows nothing of lines, so its error is thrown again as a DescriptionError
    // with the current line.
    Fail(state, error.message);
  }
  if (at != std::string_view::npos) {
    std::vector<std::string> parts = SplitOutsideQuotes(rest.substr(at + 1), ',');
    if (parts.size() > 4) Fail(state, "a place has at most four parts");
    // Part k fills slot k, and an empty part or a dash stores 0. ", Utah" thus leaves the first
    // slot empty and puts Utah in the second.
    for (size_t k = 0; k < parts.size(); ++k) event.place[k] = NameNode(state, parts[k]);
  }
  return event;
}

// Reference fields that "set" may force, with their byte offsets.
struct FieldOffset {
  // Must be lower case, because ReadOverride lowers the typed name before it compares.
  const char* name;
  size_t offset;
};
// The place references are two bytes apart within an event, and the four events repeat every 12
// bytes: birthplace1 at 15, christeningplace1 at 27, deathplace1 at 39, burialplace1 at 51.
constexpr FieldOffset kIndividualFields[] = {
    {"surnameref", 0},          {"given1ref", 2},           {"given2ref", 4},
    {"given3ref", 6},           {"titleref", 8},            {"birthplace1", 15},
    {"birthplace2", 17},        {"birthplace3", 19},        {"birthplace4", 21},
    {"christeningplace1", 27},  {"christeningplace2", 29},  {"christeningplace3", 31},
    {"christeningplace4", 33},  {"deathplace1", 39},        {"deathplace2", 41},
    {"deathplace3", 43},        {"deathplace4", 45},        {"burialplace1", 51},
    {"burialplace2", 53},       {"burialplace3", 55},       {"burialplace4", 57},
    {"nextsiblingref", 74},     {"marriageref", 76},        {"parentsmarriageref", 78},
    {"notesref", 90},
};
constexpr FieldOffset kMarriageFields[] = {
    {"husbandref", 0},      {"wiferef", 2},         {"firstchildref", 4},
    {"marriageplace1", 10}, {"marriageplace2", 12}, {"marriageplace3", 14},
    {"marriageplace4", 16}, {"husbandnextmarriageref", 23}, {"wifenextmarriageref", 25},
};

// The table's length is deduced from the argument, so one function serves both tables and a row
// can be added without changing a count.
template <size_t N>
FieldOverride ReadOverride(const ParseState& state, std::string_view rest,
                           const FieldOffset (&fields)[N]) {
  std::vector<std::string> words = SplitOutsideQuotes(rest, ' ');
  if (words.size() != 2) Fail(state, "\"set\" takes a field name and a number");
  for (const FieldOffset& field : fields) {
    if (Lower(words[0]) == field.name) {
      // The range takes in both signed and unsigned 16-bit numbers. The cast below keeps the low
      // 16 bits, so -1 and 65535 both give 65535.
      auto value = Number(state, words[1], -32768, 65535, words[0]);
      return FieldOverride{field.offset, static_cast<uint16_t>(value)};
    }
  }
  Fail(state, "\"" + words[0] + "\" is not a reference field of this record");
}

size_t FileIndex(const ParseState& state, std::string_view name) {
  // The order is a contract: the position found here is used by FileFact as the index into
  // desc.files.
  static constexpr const char* kNames[] = {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"};
  for (size_t k = 0; k < 4; ++k) {
    if (Lower(name) == kNames[k]) return k;
  }
  Fail(state, "\"" + std::string(name) + "\" is not INDIV2.DAT, MARR2.DAT, NAME2.DAT or NOTES2.DAT");
}

uint8_t HexByte(const ParseState& state, std::string_view word) {
  auto digit = [](char c) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // The size is tested first, so word[0] and word[1] are read only when they exist.
  if (word.size() != 2 || digit(word[0]) < 0 || digit(word[1]) < 0) {
    Fail(state, "\"" + std::string(word) + "\" is not a hexadecimal byte");
  }
  // For "4F" this is 4 * 16 + 15 = 79.
  return static_cast<uint8_t>(digit(word[0]) * 16 + digit(word[1]));
}

void SingleFact(ParseState& state, const std::string& keyword) {
  // insert reports false in `second` when the keyword is already there. ReadLine empties the set
  // at each new record, so the same fact may appear again in the next one.
  if (!state.seen.insert(keyword).second) Fail(state, "\"" + keyword + "\" is given twice for this record");
}

void NoteLine(ParseState& state, std::string_view text, bool gapBefore) {
  NoteDesc& notes = state.individual->notes;
  // An item from "note-bytes" counts as a beginning too, so "note+" may follow it.
  if (gapBefore && notes.items.empty()) Fail(state, "\"note+\" cannot begin the notes: the first line has no empty line before it");
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Blanks at the start of the text are kept, and an empty text still adds an item.
  notes.items.push_back(NoteItem{false, gapBefore, ToCp437(state, text)});
}

// `rest` is trimmed on both sides; `noteText` still has its leading blanks and is used just for
// the two note keywords.
void IndividualFact(ParseState& state, const std::string& keyword, std::string_view rest,
                    std::string_view noteText) {
  IndividualDesc& person = *state.individual;
  if (keyword == "given") {
    SingleFact(state, keyword);
    std::vector<std::string> names = SplitOutsideQuotes(rest, ' ');
    if (names.size() > 3) Fail(state, "at most three given names");
    // Quotes hold a name with a blank together, and a dash skips a position: "- Ann" leaves the
    // first given name 0 and makes Ann the second.
    for (size_t k = 0; k < names.size(); ++k) person.given[k] = NameNode(state, names[k]);
  } else if (keyword == "surname" || keyword == "title") {
    SingleFact(state, keyword);
    (keyword == "surname" ? person.surname : person.title) = NameNode(state, rest);
  } else if (keyword == "sex") {
    SingleFact(state, keyword);
    std::string sex;
    if (!ReadText(state, rest, sex) || sex.size() != 1) Fail(state, "the sex is one character (M, F, D, ...)");
    person.sex = sex[0];
  } else if (keyword == "id") {
    SingleFact(state, keyword);
    std::string id;
    // The result can be ignored: for a dash or nothing, `id` stays empty and an empty ID is
    // stored.
    ReadText(state, rest, id);
    if (id.size() > 10) Fail(state, "an ID text holds at most 10 characters");
    person.idText = id;
  } else if (keyword == "birth" || keyword == "christening" || keyword == "death" ||
             keyword == "burial") {
    SingleFact(state, keyword);
    EventIndex index = keyword == "birth"         ? kDescBirth
                       : keyword == "christening" ? kDescChristening
                       : keyword == "death"       ? kDescDeath
                                                  : kDescBurial;
    person.events[index] = ReadEvent(state, rest);
  } else if (keyword == "note" || keyword == "note+") {
    NoteLine(state, noteText, keyword == "note+");
  } else if (keyword == "note-bytes") {
    std::string bytes;
    for (const std::string& word : SplitOutsideQuotes(rest, ' ')) bytes += static_cast<char>(HexByte(state, word));
    if (bytes.empty()) Fail(state, "\"note-bytes\" takes hexadecimal bytes");
    // The bytes of one line form one item, marked as raw by the first value, and skip the code
    // page conversion that note lines go through.
    person.notes.items.push_back(NoteItem{true, false, bytes});
  } else if (keyword == "note-end") {
    SingleFact(state, keyword);
    std::string how = Lower(Trim(rest));
    if (how != "none" && how != "empty") Fail(state, "\"note-end\" is \"empty\" or \"none\"");
    person.notes.endWithEmptyLine = how == "empty";
  } else if (keyword == "note-pad") {
    SingleFact(state, keyword);
    person.notes.padByte = HexByte(state, Trim(rest));
  } else if (keyword == "set") {
    // "set" is not held to one per record; overrides pile up in the order of the lines.
    person.overrides.push_back(ReadOverride(state, rest, kIndividualFields));
  } else {
    Fail(state, "\"" + keyword + "\" is not a fact of an individual");
  }
}

// Admits 0, which means nobody for a husband or wife; the children branch refuses it afterwards.
int PersonNumber(ParseState& state, std::string_view text, const std::string& what) {
  return static_cast<int>(Number(state, text, 0, 65535, what));
}

void MarriageFact(ParseState& state, const std::string& keyword, std::string_view rest) {
  MarriageDesc& marriage = *state.marriage;
  if (keyword == "husband" || keyword == "wife") {
    SingleFact(state, keyword);
    std::string_view value = Trim(rest);
    // A dash, an empty value and an explicit 0 all give 0.
    int rin = value.empty() || value == "-" ? 0 : PersonNumber(state, value, "the " + keyword);
    (keyword == "husband" ? marriage.husband : marriage.wife) = rin;
    (keyword == "husband" ? marriage.husbandLine : marriage.wifeLine) = state.line;
  } else if (keyword == "married") {
    SingleFact(state, keyword);
    marriage.married = ReadEvent(state, rest);
  } else if (keyword == "children") {
    // Several "children" lines add to one list, in the order written, and each child keeps the
    // line it came from.
    for (const std::string& word : SplitOutsideQuotes(rest, ' ')) {
      int rin = PersonNumber(state, word, "a child");
      if (rin == 0) Fail(state, "a child is a RIN of 1 or more");
      marriage.children.emplace_back(rin, state.line);
    }
  } else if (keyword == "set") {
    marriage.overrides.push_back(ReadOverride(state, rest, kMarriageFields));
  } else {
    Fail(state, "\"" + keyword + "\" is not a fact of a marriage");
  }
}

// Handles lines about whole files. SingleFact is not used here: a later "count", "extra" or
// "note-order" replaces an earlier one for the same target, while "note-next" lines accumulate.
void FileFact(ParseState& state, const std::string& keyword, std::string_view rest) {
  std::vector<std::string> words = SplitOutsideQuotes(rest, ' ');
  if (keyword == "note-next") {
    if (words.size() != 2) Fail(state, "\"note-next\" takes a note record number and a number");
    int record = static_cast<int>(Number(state, words[0], 1, 65535, "the note record"));
    auto next = Number(state, words[1], -32768, 65535, "the next note record");
    state.desc.noteLinks.push_back(NoteLinkOverride{record, static_cast<uint16_t>(next), state.line});
    return;
  }
  if (keyword == "note-order") {
    if (words.size() != 1) Fail(state, "\"note-order\" takes a seed");
    state.desc.noteOrder = static_cast<uint64_t>(Number(state, words[0], 1, 999999999, "the seed"));
    return;
  }
  if (words.size() != 2) Fail(state, "\"" + keyword + "\" takes a file name and a value");
  FileDesc& file = state.desc.files[FileIndex(state, words[0])];
  if (keyword == "extra") {
    file.extraRecords = static_cast<size_t>(Number(state, words[1], 0, 65535, "the number of extra records"));
  } else if (words[1].size() >= 2 && words[1].front() == '"' && words[1].back() == '"') {
    // A quoted count is stored as written, blanks included and without padding, so it need not be
    // a number.
    file.countText = ToCp437(state, std::string_view(words[1]).substr(1, words[1].size() - 2));
    if (file.countText->size() > 10) Fail(state, "a header count text holds at most 10 characters");
  } else {
    std::string count = std::to_string(Number(state, words[1], 0, 999999999, "the record count"));
    // Right-aligns the number in ten characters: 125 gets seven blanks in front. Number allows
    // nine digits at most, so the subtraction cannot go below 1.
    file.countText = std::string(10 - count.size(), ' ') + count;
  }
}

void ReadLine(ParseState& state, std::string_view line) {
  std::string_view trimmed = Trim(line);
  // A "#" starts a comment only as the first non-blank character; further along the line it is
  // ordinary text.
  if (trimmed.empty() || trimmed.front() == '#') return;
  size_t end = trimmed.find_first_of(" \t");
  std::string keyword = Lower(trimmed.substr(0, end));
  std::string_view rest = end == std::string_view::npos ? std::string_view() : trimmed.substr(end);
  // A note line keeps the blanks after the one that ends the keyword.
  std::string_view noteText = rest.empty() ? rest : rest.substr(1);
  // Must come after noteText is taken, since trimming drops the leading blanks that a note line
  // keeps.
  rest = Trim(rest);

  if (keyword == "individual" || keyword == "marriage") {
    bool isIndividual = keyword == "individual";
    int number = static_cast<int>(Number(state, rest, 1, 65535, isIndividual ? "a RIN" : "a marriage number"));
    if (!(isIndividual ? state.rins : state.marriageNumbers).insert(number).second) {
      Fail(state, (isIndividual ? "individual " : "marriage ") + std::to_string(number) + " is described twice");
    }
    // The facts seen and both pointers belong to the previous record and are cleared before the
    // new one opens.
    state.seen.clear();
    state.individual = nullptr;
    state.marriage = nullptr;
    if (isIndividual) {
      state.desc.individuals.push_back(IndividualDesc{});
      // Taken again after push_back, which may move the vector's elements and leave older pointers
      // invalid.
      state.individual = &state.desc.individuals.back();
      state.individual->rin = number;
      state.individual->line = state.line;
    } else {
      state.desc.marriages.push_back(MarriageDesc{});
      state.marriage = &state.desc.marriages.back();
      state.marriage->number = number;
      state.marriage->line = state.line;
    }
  } else if (keyword == "count" || keyword == "extra" || keyword == "note-next" ||
             keyword == "note-order") {
    // A file-level line closes the open record, so a fact right after it is refused until another
    // "individual" or "marriage" line.
    state.individual = nullptr;
    state.marriage = nullptr;
    FileFact(state, keyword, rest);
  } else if (state.individual) {
    IndividualFact(state, keyword, rest, noteText);
  } else if (state.marriage) {
    MarriageFact(state, keyword, rest);
  } else {
    Fail(state, "\"" + keyword + "\" stands outside an individual or marriage");
  }
}

}  // namespace

std::string DescriptionErrorText(const DescriptionError& error) {
  // A line of 0 or less means the error has no line to point at, so the message stands alone.
  if (error.line <= 0) return error.message;
  return "line " + std::to_string(error.line) + ": " + error.message;
}

DatabaseDesc ParseDescription(std::string_view description) {
  ParseState state;
  // Skips a UTF-8 byte order mark, which would otherwise stick to the first keyword and make it
  // unknown.
  if (description.substr(0, 3) == "\xEF\xBB\xBF") description.remove_prefix(3);
  size_t start = 0;
  // With "<=" a text that is empty or ends in a newline yields one last empty line, which ReadLine
  // skips. At the final line, `end` is the size, so `start` becomes size + 1 and the loop stops.
  while (start <= description.size()) {
    size_t end = description.find('\n', start);
    if (end == std::string_view::npos) end = description.size();
    std::string_view line = description.substr(start, end - start);
    // Accepts lines that end in CR LF; Trim removes just blanks and tabs, so the CR would
    // otherwise remain in the value.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++state.line;
    ReadLine(state, line);
    start = end + 1;
  }
  // A member of a local object is not moved on its own, so without std::move the whole description
  // would be copied.
  return std::move(state.desc);
}

}  // namespace brisvane
