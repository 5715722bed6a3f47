#include "gedread/ged_people.h"

#include <array>

#include "base/cp437.h"
#include "base/text.h"
#include "gedread/ansel.h"
#include "gedread/ged_dates.h"

namespace brisvane {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The value of a line as text of code page 437: "@@" undone, blanks at
// either end removed.
std::string TextOf(std::string_view value) {
  value = Trimmed(value);
  if (value.find('@') == std::string_view::npos) return Cp437Of(value);
  return Cp437Of(Trimmed(UndoubledAt(value)));
}

// A value with "@@" as "@": the value itself when it has none, else made
// in `room`.
std::string_view Undoubled(std::string_view value, std::string& room) {
  if (value.find("@@") == std::string_view::npos) return value;
  room = UndoubledAt(value);
  return room;
}

// The pointer of line `line`: its key viewed where it lies in the file,
// or kept in `counts` when the value was joined from CONC lines.
GedcomPointer PointerOf(const GedcomLine& line, GedcomCounts& counts) {
  std::string_view key = PointerKey(line.value);
  if (key.empty()) return {key, line.number, {}};
  if (line.joined >= 0) key = counts.joinedKeys.emplace_back(key);
  return {key, line.number, CodeOf(counts.keys, key)};
}

// Adds the pointer of line `line` to `all`, in the record's run `run`.
void AddPointer(const GedcomLine& line, GedcomCounts& counts, std::vector<GedcomPointer>& all,
                PointerRun& run) {
  if (run.count == 0) run.first = uint32_t(all.size());
  all.push_back(PointerOf(line, counts));
  ++run.count;
}

// The words of the facts a worksheet has no place for, by tag.
struct FactLabel {
  std::string_view tag;
  std::string_view label;
};
constexpr FactLabel kFactLabels[] = {
    {"BIRT", "Birth"},         {"CHR", "Christening"},      {"BAPM", "Baptism"},
    {"DEAT", "Death"},         {"BURI", "Burial"},          {"CREM", "Cremation"},
    {"ADOP", "Adoption"},      {"BARM", "Bar mitzvah"},     {"BASM", "Bat mitzvah"},
    {"BLES", "Blessing"},      {"CHRA", "Adult christening"}, {"CONF", "Confirmation"},
    {"FCOM", "First communion"}, {"ORDN", "Ordination"},    {"NATU", "Naturalization"},
    {"EMIG", "Emigration"},    {"IMMI", "Immigration"},     {"CENS", "Census"},
    {"PROB", "Probate"},       {"WILL", "Will"},            {"GRAD", "Graduation"},
    {"RETI", "Retirement"},    {"RESI", "Residence"},       {"OCCU", "Occupation"},
    {"EDUC", "Education"},     {"RELI", "Religion"},        {"CAST", "Caste"},
    {"DSCR", "Description"},   {"IDNO", "Identity number"}, {"NATI", "Nationality"},
    {"NCHI", "Children"},      {"NMR", "Marriages"},        {"PROP", "Property"},
    {"SSN", "Social security number"}, {"TITL", "Title"},   {"FACT", "Fact"},
    {"EVEN", "Event"},         {"BAPL", "LDS baptism"},     {"CONL", "LDS confirmation"},
    {"ENDL", "LDS endowment"}, {"SLGC", "LDS sealing to parents"},
    {"INIL", "LDS initiatory"}, {"MARR", "Marriage"},       {"ANUL", "Annulment"},
    {"DIV", "Divorce"},        {"DIVF", "Divorce filed"},   {"ENGA", "Engagement"},
    {"MARB", "Marriage banns"}, {"MARC", "Marriage contract"}, {"MARL", "Marriage licence"},
    {"MARS", "Marriage settlement"}, {"SLGS", "LDS sealing to spouse"},
};

std::string_view LabelOf(std::string_view tag) {
  for (const FactLabel& f : kFactLabels) {
    if (f.tag == tag) return f.label;
  }
  return {};
}

// A date's value and, in 7.0, its PHRASE, as the file has them.
std::string DateText(const GedcomRecord& record, size_t dateLine) {
  std::string text = TextOf(record.lines[dateLine].value);
  if (const size_t phrase = FindSubline(record, dateLine, "PHRASE")) {
    const std::string words = TextOf(record.lines[phrase].value);
    text += text.empty() ? words : " (" + words + ")";
  }
  return text;
}

// The date of an event line (its DATE line in `line`, 0 for none):
// packed when a packed date holds it, `fits` false otherwise.
PackedDate EventDate(const GedcomRecord& record, size_t event, size_t& line, bool& fits) {
  PackedDate date{};
  fits = true;
  line = FindSubline(record, event, "DATE");
  if (line == 0) return date;
  const std::string_view value = Trimmed(record.lines[line].value);
  const size_t phraseLine = FindSubline(record, line, "PHRASE");
  const std::string_view phrase = phraseLine ? Trimmed(record.lines[phraseLine].value) : "";
  fits = PackGedcomDate(value, phrase, date);
  if (!fits) date = PackedDate{};
  return date;
}

// A place's parts as stored: each jurisdiction a text, the smallest first;
// more than four have the rest in the fourth. A full-width comma (U+FF0C)
// inside a jurisdiction, as the export writes a comma there, is a comma.
// False when a part is longer than a text of NAME2.DAT holds.
bool PlaceParts(NameTexts& names, std::string_view utf8, int32_t parts[4]) {
  std::string undoubled;
  const std::string_view place = Undoubled(utf8, undoubled);
  std::array<std::string, 4> texts;
  size_t part = 0, from = 0;
  while (true) {
    const size_t comma = place.find(',', from);
    std::string piece(Trimmed(place.substr(
        from, comma == std::string_view::npos ? std::string_view::npos : comma - from)));
    for (size_t p; (p = piece.find("\xEF\xBC\x8C")) != std::string::npos;) piece.replace(p, 3, ",");
    piece = Cp437Of(piece);
    if (part < 3) {
      texts[part++] = piece;
    } else {
      texts[3] += part == 4 ? ", " + piece : piece;
      part = 4;
    }
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  bool fits = true;
  for (size_t p = 0; p < 4; ++p) {
    parts[p] = NameNumber(names, texts[p]);
    if (texts[p].size() > NameField::kWidth) fits = false;
  }
  return fits;
}

// A place of fewer than four jurisdictions whose event has an address
// naming its city, state or country (as Gramps writes one beside a place
// whose empty jurisdictions it has left out): the jurisdictions put back
// in their places, the city first, the state third, the country fourth
// ("Thalwil, Zürich, Switzerland" with CITY Thalwil, STAE Zürich is
// "Thalwil, , Zürich, Switzerland"), made in `room`. Any other place as
// it is.
std::string_view AlignedPlace(const GedcomRecord& record, size_t event, std::string_view place,
                              std::string& room) {
  const size_t addr = FindSubline(record, event, "ADDR");
  if (addr == 0) return place;
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t comma = place.find(',', from);
    parts.push_back(Trimmed(place.substr(from, comma == std::string_view::npos ? comma : comma - from)));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  if (parts.size() >= 4) return place;
  auto field = [&](std::string_view tag) {
    const size_t line = FindSubline(record, addr, tag);
    return line ? Trimmed(record.lines[line].value) : std::string_view();
  };
  const std::string_view known[4] = {field("CITY"), {}, field("STAE"), field("CTRY")};
  std::array<std::string_view, 4> slots{};
  size_t next = 0;
  for (std::string_view part : parts) {
    size_t level = next;
    for (size_t k = 0; k < 4; ++k) {
      if (!known[k].empty() && known[k] == part) level = std::max(k, next);
    }
    if (level > 3) return place;
    slots[level] = part;
    next = level + 1;
  }
  room.clear();
  for (size_t k = 0; k < 4; ++k) {
    if (k > 0) room += ", ";
    room += slots[k];
  }
  return room;
}

// Adds "Label: value, date, place" to `lines`.
void AddFactLine(std::string& lines, std::string_view label, const std::string& value,
                 const std::string& date, const std::string& place) {
  std::string line(label);
  line += ':';
  const char* sep = " ";
  for (const std::string* part : {&value, &date, &place}) {
    if (part->empty()) continue;
    line += sep;
    line += *part;
    sep = ", ";
  }
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  lines += line;
  lines += '\n';
}

// An event or fact at line `at` as a fact line, its label from the tag
// (an EVEN or FACT by its TYPE).
void FactLine(const GedcomRecord& record, size_t at, std::string& lines) {
  const GedcomLine& line = record.lines[at];
  std::string label(LabelOf(line.tag));
  if (const size_t type = FindSubline(record, at, "TYPE")) {
    const std::string typeText = TextOf(record.lines[type].value);
    if (!typeText.empty() && (line.tag == "EVEN" || line.tag == "FACT")) label = typeText;
  }
  std::string value = TextOf(line.value);
  if (value == "Y") value.clear();
  std::string date;
  if (const size_t d = FindSubline(record, at, "DATE")) date = DateText(record, d);
  std::string place;
  if (const size_t p = FindSubline(record, at, "PLAC")) place = TextOf(record.lines[p].value);
  AddFactLine(lines, label, value, date, place);
}

// An event of the worksheet (or a family's marriage): its date and place
// into the fields, or, when one of them does not fit, also a fact line
// with both as the file has them.
void WorksheetEvent(const GedcomRecord& record, size_t at, NameTexts& names, PackedDate& date,
                    int32_t place[4], std::string& lines) {
  size_t dateLine = 0;
  bool dateFits = true;
  date = EventDate(record, at, dateLine, dateFits);
  bool placeFits = true;
  const size_t placeLine = FindSubline(record, at, "PLAC");
  if (placeLine != 0) {
    const std::string_view value = record.lines[placeLine].value;
    if (value.empty() || FindSubline(record, at, "ADDR") != 0) {
      std::string room;
      placeFits = PlaceParts(names, AlignedPlace(record, at, value, room), place);
    } else {
      // A place read before has the same parts again.
      const KeyEntry* stored = nullptr;
      if (AddKey(names.places, value, {KeyKind::kOther, uint32_t(names.placeRefs.size()), 0},
                 stored)) {
        PlaceRefs& refs = names.placeRefs.emplace_back();
        refs.fits = PlaceParts(names, value, refs.parts);
      }
      const PlaceRefs& refs = names.placeRefs[stored->index];
      std::copy(refs.parts, refs.parts + 4, place);
      placeFits = refs.fits;
    }
  }
  if (!dateFits || !placeFits) {
    // The texts as the file has them, made only for the fact line.
    const std::string dateText = dateLine ? DateText(record, dateLine) : "";
    const std::string placeText = placeLine ? TextOf(record.lines[placeLine].value) : "";
    AddFactLine(lines, LabelOf(record.lines[at].tag), "", dateText, placeText);
  }
}

// A record's number as the file gives it in RIN (or in 7.0 in a REFN of
// TYPE `refnType`); 0 for none or a number out of 1..65535.
int32_t NumberOf(std::string_view value) {
  value = Trimmed(value);
  if (value.empty() || value.size() > 5) return 0;
  int32_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= 65535 ? n : 0;
}

// Whether line `at` gives the record's number: a RIN, or a REFN of a
// TYPE (7.0, as the export writes it), or a FACT of TYPE RIN (as Gramps
// keeps a RIN).
bool IsNumberLine(const GedcomRecord& record, size_t at) {
  const std::string_view tag = record.lines[at].tag;
  if (tag == "RIN") return true;
  if (tag != "REFN" && tag != "FACT") return false;
  const size_t type = FindSubline(record, at, "TYPE");
  if (type == 0) return false;
  return tag == "REFN" || UpperAZ(Trimmed(record.lines[type].value)) == "RIN";
}

int32_t RecordNumber(const GedcomRecord& record, size_t at, std::string_view refnType) {
  const GedcomLine& line = record.lines[at];
  if (line.tag == "RIN") return NumberOf(line.value);
  const size_t type = FindSubline(record, at, "TYPE");
  const std::string typeText = type != 0 ? UpperAZ(Trimmed(record.lines[type].value)) : "";
  if (typeText == refnType || (line.tag == "FACT" && typeText == "RIN")) {
    return NumberOf(line.value);
  }
  return 0;
}

// A part of a NAME line with U+2215 (which stands for "/" inside a part)
// as "/": the part itself when it has none, else made in `room`.
std::string_view WithSlashes(std::string_view part, std::string& room) {
  constexpr std::string_view kSlash = "\xE2\x88\x95";
  if (part.find(kSlash) == std::string_view::npos) return part;
  room.assign(part);
  for (size_t p; (p = room.find(kSlash)) != std::string::npos;) room.replace(p, 3, "/");
  return room;
}

// A text of the file as code page 437: the text itself when it is ASCII,
// else made in `room`.
std::string_view Cp437View(std::string_view utf8, std::string& room) {
  for (unsigned char c : utf8) {
    if (c >= 0x80) {
      room = Cp437Of(utf8);
      return room;
    }
  }
  return utf8;
}

// The given names, surname and title of a NAME line and its parts.
void ReadName(const GedcomRecord& record, size_t at, NameTexts& names, GedcomPerson& person) {
  std::string undoubled, givenRoom, surnameRoom, titleRoom;
  const std::string_view value = Undoubled(record.lines[at].value, undoubled);
  const size_t open = value.find('/');
  const size_t close = open == std::string::npos ? open : value.find('/', open + 1);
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
  std::string rooms[5];
  auto part = [&](std::string_view tag, std::string_view& into, std::string& room) {
    if (const size_t line = FindSubline(record, at, tag)) {
      into = Undoubled(record.lines[line].value, room);
      return true;
    }
    return false;
  };
  std::string_view prefix, suffix, surnamePrefix;
  const bool hasPrefix = part("NPFX", prefix, rooms[0]);
  const bool hasSuffix = part("NSFX", suffix, rooms[1]);
  const bool hasGiven = part("GIVN", given, rooms[2]);
  if (!hasGiven && hasPrefix) {
    const std::string_view start = Trimmed(given);
    const std::string_view pre = Trimmed(prefix);
    if (start.substr(0, pre.size()) == pre) given = start.substr(pre.size());
  }
  if (!hasGiven && hasSuffix && open == std::string::npos) {
    // "1 NAME John Jr" with no surname: the suffix ends the given names.
    const std::string_view names = Trimmed(given);
    const std::string_view post = Trimmed(suffix);
    if (names.size() >= post.size() && names.substr(names.size() - post.size()) == post) {
      given = names.substr(0, names.size() - post.size());
    }
  }
  std::string joined;
  if (part("SURN", surname, rooms[3]) && part("SPFX", surnamePrefix, rooms[4]) &&
      Trimmed(surname).substr(0, Trimmed(surnamePrefix).size()) != Trimmed(surnamePrefix)) {
    joined = std::string(Trimmed(surnamePrefix)) + " " + std::string(surname);
    surname = joined;
  }
  std::string bothTitles;
  if (hasPrefix || hasSuffix) {
    if (hasPrefix && hasSuffix) {
      bothTitles = std::string(Trimmed(prefix)) + " " + std::string(suffix);
      title = bothTitles;
    } else {
      title = hasPrefix ? prefix : suffix;
    }
  }
  IndividualRecord& r = person.record;
  // The given names: the first, the second, and the rest joined by blanks.
  std::string_view first, second;
  std::string third;
  size_t words = 0;
  for (size_t from = 0; from < given.size();) {
    const size_t blank = given.find_first_of(" \t", from);
    const size_t end = blank == std::string::npos ? given.size() : blank;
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
  std::string cp437Rooms[5];
  const std::string_view texts[5] = {
      Cp437View(Trimmed(surname), cp437Rooms[0]), Cp437View(first, cp437Rooms[1]),
      Cp437View(second, cp437Rooms[2]), Cp437View(third, cp437Rooms[3]),
      Cp437View(Trimmed(title), cp437Rooms[4])};
  int32_t* refs[5] = {&r.surnameRef, &r.given1Ref, &r.given2Ref, &r.given3Ref, &r.titleRef};
  bool fits = true;
  for (size_t i = 0; i < 5; ++i) {
    *refs[i] = NameNumber(names, texts[i]);
    if (texts[i].size() > NameField::kWidth) fits = false;
  }
  if (!fits) {
    std::string whole;
    for (const std::string_view t : {texts[1], texts[2], texts[3], texts[0], texts[4]}) {
      if (t.empty()) continue;
      if (!whole.empty()) whole += ' ';
      whole += t;
    }
    AddFactLine(person.factLines, "Name", whole, "", "");
  }
}

}  // namespace

std::string Cp437Of(std::string_view utf8) {
  for (unsigned char c : utf8) {
    if (c >= 0x80) return Utf8ToCp437(ComposedUtf8(utf8));
  }
  return std::string(utf8);
}

int32_t NameNumber(NameTexts& names, std::string_view cp437) {
  std::string_view text = Trimmed(cp437);
  if (text.empty()) return 0;
  if (text.size() > NameField::kWidth) text = Trimmed(text.substr(0, NameField::kWidth));
  if (names.texts.empty()) names.texts.emplace_back();
  const KeyEntry* stored = nullptr;
  if (!AddKey(names.numbers, text, {KeyKind::kOther, uint32_t(names.texts.size()), 0}, stored)) {
    return int32_t(stored->index);
  }
  names.texts.emplace_back(text);
  return int32_t(stored->index);
}

void ReadPerson(const GedcomRecord& record, NameTexts& names, GedcomCounts& counts,
                GedcomPerson& person) {
  person.line = record.lines[0].number;
  person.key = record.lines[0].key;
  IndividualRecord& r = person.record;
  r.sex = ' ';
  r.idText.fill(' ');
  bool named = false, born = false, christened = false, baptized = false, died = false,
       buried = false;
  std::string ownFacts;
  for (size_t i = 1; i < record.lines.size(); ++i) {
    const GedcomLine& line = record.lines[i];
    if (line.level != 1) {
      if (!line.tag.empty() && line.tag[0] == '_') ++counts.customTags;
      continue;
    }
    const std::string_view tag = line.tag;
    if (tag == "NAME" && !named) {
      named = true;
      ReadName(record, i, names, person);
    } else if (tag == "SEX") {
      const std::string_view v = Trimmed(line.value);
      // Unknown (U, or anything else) is a blank, as a database keeps it.
      r.sex = !v.empty() && (v[0] == 'M' || v[0] == 'F') ? v[0] : ' ';
    } else if (tag == "BIRT" && !born) {
      born = true;
      WorksheetEvent(record, i, names, r.birthDate, r.birthPlace, ownFacts);
    } else if ((tag == "CHR" && !christened) || (tag == "BAPM" && !christened && !baptized)) {
      if (tag == "CHR") christened = true;
      baptized = true;
      WorksheetEvent(record, i, names, r.christeningDate, r.christeningPlace, ownFacts);
    } else if (tag == "DEAT" && !died) {
      died = true;
      WorksheetEvent(record, i, names, r.deathDate, r.deathPlace, ownFacts);
    } else if (tag == "BURI" && !buried) {
      buried = true;
      WorksheetEvent(record, i, names, r.burialDate, r.burialPlace, ownFacts);
    } else if (tag == "FAMS" || tag == "FAMC") {
      if (tag == "FAMS") {
        AddPointer(line, counts, counts.spouseIn, person.spouseIn);
      } else {
        AddPointer(line, counts, counts.childIn, person.childIn);
      }
    } else if (tag == "NOTE" || tag == "SNOTE") {
      if (!PointerKey(line.value).empty()) {
        AddPointer(line, counts, counts.notes, person.notes);
      } else {
        std::string undoubled, cp437;
        person.noteText += Cp437View(Undoubled(line.value, undoubled), cp437);
        person.noteText += '\n';
      }
    } else if (IsNumberLine(record, i)) {
      if (const int32_t n = RecordNumber(record, i, "RIN")) person.rin = n;
    } else if (tag == "REFN") {
      const std::string id = TextOf(line.value);
      for (size_t c = 0; c < r.idText.size(); ++c) r.idText[c] = c < id.size() ? id[c] : ' ';
    } else if (!LabelOf(tag).empty()) {
      FactLine(record, i, ownFacts);
    } else if (!tag.empty() && tag[0] == '_') {
      ++counts.customTags;
    } else {
      ++counts.otherLines;
    }
  }
  person.factLines += ownFacts;
  // Kept until the records are linked: no more room than the texts need.
  person.noteText.shrink_to_fit();
  person.factLines.shrink_to_fit();
}

void ReadFamily(const GedcomRecord& record, NameTexts& names, GedcomCounts& counts,
                GedcomFamily& family) {
  family.line = record.lines[0].number;
  family.key = record.lines[0].key;
  bool married = false;
  for (size_t i = 1; i < record.lines.size(); ++i) {
    const GedcomLine& line = record.lines[i];
    if (line.level != 1) {
      if (!line.tag.empty() && line.tag[0] == '_') ++counts.customTags;
      continue;
    }
    const std::string_view tag = line.tag;
    if (tag == "HUSB") {
      if (family.husband.key.empty()) family.husband = PointerOf(line, counts);
    } else if (tag == "WIFE") {
      if (family.wife.key.empty()) family.wife = PointerOf(line, counts);
    } else if (tag == "CHIL") {
      AddPointer(line, counts, counts.children, family.children);
    } else if (tag == "MARR" && !married) {
      married = true;
      WorksheetEvent(record, i, names, family.marriageDate, family.marriagePlace,
                     family.factLines);
    } else if (IsNumberLine(record, i)) {
      if (const int32_t n = RecordNumber(record, i, "MARRIAGE NUMBER")) family.number = n;
    } else if (!LabelOf(tag).empty()) {
      FactLine(record, i, family.factLines);
    } else if (!tag.empty() && tag[0] == '_') {
      ++counts.customTags;
    } else {
      ++counts.otherLines;
    }
  }
}

std::string NoteRecordText(const GedcomRecord& record) {
  std::string text = Cp437Of(UndoubledAt(record.lines[0].value));
  text += '\n';
  return text;
}

}  // namespace brisvane
