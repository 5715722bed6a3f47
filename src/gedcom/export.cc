#include "gedcom/export.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "paf/family_links.h"
#include "gedcom/gedcom_date.h"
#include "gedcom/place_table.h"
#include "paf/notes.h"
#include "paf/records.h"

namespace brisvane {
namespace {

// Titles written before the given names, in lower case.
constexpr std::array<std::string_view, 30> kPrefixTitles = {
    "dr",   "rev",  "revd", "reverend", "sir",  "dame", "lord",   "lady",
    "mr",   "mrs",  "miss", "ms",       "capt", "col",  "gen",    "lt",
    "maj",  "sgt",  "cpl",  "pvt",      "adm",  "prof", "hon",    "fr",
    "elder", "bishop", "judge", "captain", "colonel", "doctor"};

GedcomXref IndividualXref(int32_t rin) { return {"I", rin}; }
GedcomXref FamilyXref(int32_t number) { return {"F", number}; }
// U+FEFF in UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The one submitter. LifeLines offers to keep the keys of a file only when
// every record's cross-reference is of a form it gives itself: I for a
// person, F for a family, X for any other record (@SUBM1@ or @U1@ make it
// give every record a new key).
constexpr GedcomXref kSubmitter = {"X", 1};

// What the header says the four parts of a place are, smallest first. The
// database knows them only by their position; these are the names the
// GEDCOM standard gives as its example, and those an importer that builds
// a place hierarchy knows (with names of its own, such as "Place1", it
// builds none).
constexpr std::string_view kPlaceForm = "City, County, State, Country";

// A "," inside a place part, where the commas between the parts are the
// only ones: U+FF0C FULLWIDTH COMMA, which reads as a comma.
constexpr std::string_view kCommaLookAlike = "\xEF\xBC\x8C";

// A "/" inside a name part, on the NAME line, where the surname's own
// slashes are the only ones: U+2215 DIVISION SLASH, which looks the same.
constexpr std::string_view kSlashLookAlike = "\xE2\x88\x95";

// What a problem is about: an individual or a marriage.
struct Who {
  bool individual = true;  // a RIN, else a marriage
  int32_t number = 0;
};

DatabaseFile WhoFile(const Who& who) {
  return who.individual ? kIndividualsFile : kMarriagesFile;
}

// Code page 437 text as UTF-8: the text itself when it is printable ASCII,
// else its UTF-8 form made in `scratch`.
std::string_view Utf8View(std::string_view cp437, std::string& scratch) {
  if (IsPrintableAscii(cp437)) return cp437;
  scratch = Cp437ToUtf8(cp437);
  return scratch;
}

// A name, place or identifier text without blanks (or the NULs of a record
// never filled in) at either end.
std::string_view Trimmed(std::string_view cp437) {
  auto blank = [](char c) { return c == ' ' || c == '\0'; };
  while (!cp437.empty() && blank(cp437.front())) cp437.remove_prefix(1);
  while (!cp437.empty() && blank(cp437.back())) cp437.remove_suffix(1);
  return cp437;
}

// Everything one export needs besides the output.
struct ExportRun {
  DatabaseImage& image;
  DataProblems& problems;
  const FamilyLinks& links;
  // The UTF-8 texts of the name records looked up, by record number, and
  // which of them are filled in; sized to NAME2.DAT once, so that
  // references to the texts stay valid.
  std::vector<std::string> names;
  std::vector<bool> named;
  std::vector<bool> commaTold;  // the name records whose comma was reported
  PlaceTable places;      // the PLAC lines of the places met
  GedcomText placeLines;  // where PLAC lines are made
  // Texts made afresh for each individual, kept to be filled again.
  std::string date;
  std::string phrase;
  std::string given;
  std::string name;
  std::string noteLine;
  std::string utf8;
  ExportChoice choice;  // who is written as "Living"
};

const std::string kNoText;

// The UTF-8 text of name record `ref`, looked up once per record. A
// record beyond the end of NAME2.DAT is reported as `who`'s `what` (with
// "part N of" before it when `part` is not 0) and gives the empty text.
const std::string& LookUp(ExportRun& run, int32_t ref, const Who& who, std::string_view what,
                          int part = 0) {
  if (ref == 0 ||
      !NameReachable(run.image, run.problems, WhoFile(who), who.number, what, part, ref)) {
    return kNoText;
  }
  size_t index = size_t(ref);
  if (!run.named[index]) {
    run.names[index] = Utf8View(Trimmed(NameText(run.image, ref)), run.utf8);
    run.named[index] = true;
  }
  return run.names[index];
}

// The lines of the PLAC of a place (none for an empty place): the four
// parts smallest first, joined by ", ", every empty part kept as an empty
// jurisdiction, so that each part keeps the level that PLAC.FORM gives it
// ("Thalwil, , , "). A comma inside a part is written as its look-alike
// and reported, once for each name record, as a warning. Made in
// `run.placeLines`.
const std::string& MadePlaceLines(ExportRun& run, const Who& who, std::string_view placeName,
                                  const int32_t (&place)[4]) {
  std::string value;
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    const std::string& part = LookUp(run, place[i], who, placeName, i + 1);
    if (i > 0) value += ", ";
    any = any || !part.empty();
    if (part.find(',') == std::string::npos) {
      value += part;
      continue;
    }
    for (char c : part) {
      if (c == ',') {
        value += kCommaLookAlike;
      } else {
        value += c;
      }
    }
    if (!run.commaTold[size_t(place[i])]) {
      run.commaTold[size_t(place[i])] = true;
      Report(run.problems, DamageKind::kName, WhoFile(who), who.number,
             std::string(who.individual ? "RIN " : "marriage ") + std::to_string(who.number) +
                 ": part " + std::to_string(i + 1) + " of " + std::string(placeName) + ", \"" +
                 part + "\", holds a comma, written as \"" + std::string(kCommaLookAlike) +
                 "\" so that the place keeps its four parts",
             ProblemCost::kMended);
    }
  }
  GedcomText& lines = run.placeLines;
  lines.bytes.clear();
  if (any) PutValueLine(lines, 2, "PLAC", value);
  SendRest(lines);
  return lines.bytes;
}

// MadePlaceLines, made once for each place whose parts all lie in
// NAME2.DAT; valid until the next call.
std::string_view PlaceLines(ExportRun& run, const Who& who, std::string_view placeName,
                              const int32_t (&place)[4]) {
  if (place[0] == 0 && place[1] == 0 && place[2] == 0 && place[3] == 0) return kNoText;
  bool cached = true;
  uint64_t key = 0;
  for (int32_t part : place) {
    cached = cached && part <= 0xFFFF && NameInFile(run.image, part);
    key = (key << 16) | uint64_t(uint32_t(part) & 0xFFFF);
  }
  if (!cached) return MadePlaceLines(run, who, placeName, place);
  PlaceTable& table = run.places;
  if (table.last.key != key) {
    const PlaceTable::Slot* slot = &SlotOf(table, key);
    if (slot->key == 0) {
      AddPlace(table, key, MadePlaceLines(run, who, placeName, place));
      slot = &SlotOf(table, key);
    }
    table.last = *slot;
  }
  return std::string_view(table.made).substr(table.last.start, table.last.length);
}

// An event with its date, in the form of the version, and its place: the
// 5.5.1 date value, or the 7.0 one with its PHRASE.
void PutEvent(GedcomText& out, ExportRun& run, std::string_view tag, const PackedDate& date,
              std::string_view placeLines) {
  run.date.clear();
  run.phrase.clear();
  if (out.version == GedcomVersion::k551) {
    AppendGedcomDate(run.date, date);
  } else {
    AppendGedcom7Date(run.date, run.phrase, date);
  }
  if (run.date.empty() && run.phrase.empty() && placeLines.empty()) return;
  PutValueLine(out, 1, tag, "");
  if (!run.date.empty() || !run.phrase.empty()) PutValueLine(out, 2, "DATE", run.date);
  if (!run.phrase.empty()) PutValueLine(out, 3, "PHRASE", run.phrase);
  PutMadeLines(out, placeLines);
}

void PutHeader(GedcomText& out) {
  const bool seven = out.version == GedcomVersion::k70;
  // A 7.0 file begins with the byte order mark, by which a reader knows it
  // for UTF-8 before it reads a line.
  if (seven) PutMadeLines(out, kByteOrderMark);
  PutValueLine(out, 0, "HEAD", "");
  if (seven) {
    // 7.0 asks for the version first, so that a reader knows it at once.
    PutValueLine(out, 1, "GEDC", "");
    PutValueLine(out, 2, "VERS", "7.0");
  }
  PutValueLine(out, 1, "SOUR", "BRISVANE");
  PutValueLine(out, 2, "VERS", BRISVANE_VERSION);
  PutValueLine(out, 2, "NAME", "Brisvane");
  PutValueLine(out, 1, "DATE", GedcomToday(out.today));
  PutPointerLine(out, 1, "SUBM", kSubmitter);
  if (!seven) {
    PutValueLine(out, 1, "GEDC", "");
    PutValueLine(out, 2, "VERS", "5.5.1");
    PutValueLine(out, 2, "FORM", "LINEAGE-LINKED");
    PutValueLine(out, 1, "CHAR", "UTF-8");
  }
  PutValueLine(out, 1, "PLAC", "");
  PutValueLine(out, 2, "FORM", kPlaceForm);
  PutRecordLine(out, kSubmitter, "SUBM");
  PutValueLine(out, 1, "NAME", "Unknown");
}

// The record's number where an importer keeps it: RIN in 5.5.1; 7.0 has no
// RIN, so a REFN whose TYPE says which number it is.
void PutRecordNumber(GedcomText& out, std::string_view type, int32_t number) {
  if (out.version == GedcomVersion::k551) {
    PutNumberLine(out, 1, "RIN", number);
  } else {
    PutNumberLine(out, 1, "REFN", number);
    PutValueLine(out, 2, "TYPE", type);
  }
}

// Adds a name part to the NAME line, its slashes written as look-alikes.
void AddNamePart(std::string& value, std::string_view part) {
  for (size_t slash = part.find('/'); slash != std::string_view::npos;
       slash = part.find('/')) {
    value += part.substr(0, slash);
    value += kSlashLookAlike;
    part.remove_prefix(slash + 1);
  }
  value += part;
}

void PutName(GedcomText& out, ExportRun& run, const Who& who, const IndividualRecord& person) {
  std::string& given = run.given;
  given.clear();
  const int32_t givenRefs[3] = {person.given1Ref, person.given2Ref, person.given3Ref};
  for (int i = 0; i < 3; ++i) {
    static constexpr std::string_view kGivenNames[3] = {"given name 1", "given name 2",
                                                        "given name 3"};
    const std::string& part = LookUp(run, givenRefs[i], who, kGivenNames[i]);
    if (part.empty()) continue;
    if (!given.empty()) given += ' ';
    given += part;
  }
  const std::string& surname = LookUp(run, person.surnameRef, who, "the surname");
  const std::string& title = LookUp(run, person.titleRef, who, "the title");
  if (given.empty() && surname.empty() && title.empty()) return;
  // The NAME line holds the given names and the surname alone: an
  // importer takes every word outside the slashes for a given name
  // (LifeLines, and Gramps before a surname that the line begins with), so
  // the title stands only in NPFX or NSFX, which both keep. A name of a
  // title alone has an empty surname, "//".
  std::string& value = run.name;
  value.clear();
  AddNamePart(value, given);
  if (!surname.empty() || given.empty()) {
    if (!value.empty()) value += ' ';
    value += '/';
    AddNamePart(value, surname);
    value += '/';
  }
  const std::string_view titleTag = title.empty() ? "" : TitleTag(title);
  PutValueLine(out, 1, "NAME", value);
  if (titleTag == "NPFX") PutValueLine(out, 2, "NPFX", title);
  if (!given.empty()) PutValueLine(out, 2, "GIVN", given);
  if (!surname.empty()) PutValueLine(out, 2, "SURN", surname);
  if (titleTag == "NSFX") PutValueLine(out, 2, "NSFX", title);
}

// The notes as the worksheet's notes section holds them: one line each.
void PutNotes(GedcomText& out, ExportRun& run, const Who& who, int32_t notesRef) {
  DatabaseImage& image = run.image;
  DataProblems& problems = run.problems;
  if (notesRef == 0) return;
  if (!image.haveNotes) {
    Report(problems, DamageKind::kNotes, kNotesFile, 0,
           "NOTES2.DAT is missing; no notes are written", ProblemCost::kLost);
    return;
  }
  NoteReader reader;
  OpenNotes(reader, image.database, notesRef);
  // Each line with text is written as it is read, a tab as a blank; the
  // blank lines (blanks and no-break spaces only, or nothing) are counted
  // and written as empty lines only when a line with text follows them, so
  // that notes of blank lines give no NOTE and none ends in blank lines.
  std::string& room = run.noteLine;
  std::string_view line;  // in the record, or in `room`
  size_t blankBefore = 0;
  bool written = false;
  while (NextNoteView(reader, room, line)) {
    if (line.find('\t') != std::string_view::npos) {  // tabs as blanks, in `room`
      if (line.data() != room.data()) room.assign(line);
      std::replace(room.begin(), room.end(), '\t', ' ');
      line = room;
    }
    if (std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\xFF'; })) {
      ++blankBefore;
      continue;
    }
    for (; blankBefore > 0; --blankBefore) {
      PutTextLine(out, 1, "NOTE", !written, "");
      written = true;
    }
    PutTextLine(out, 1, "NOTE", !written, Utf8View(line, run.utf8));
    written = true;
  }
  CheckNotesChain(image, problems, who.number, notesRef);
}

void PutIndividual(GedcomText& out, ExportRun& run, int32_t rin) {
  const IndividualRecord& person = run.image.individuals[size_t(rin)];
  if (Hidden(run.choice, rin)) {
    PutLivingIndividual(out, run.links, rin, person.sex,
                        LookUp(run, person.surnameRef, Who{true, rin}, "the surname"));
    return PutRecordNumber(out, "RIN", rin);
  }
  const FamilyLinks& links = run.links;
  const Who who{true, rin};
  PutRecordLine(out, IndividualXref(rin), "INDI");
  PutName(out, run, who, person);
  using namespace std::string_view_literals;
  PutValueLine(out, 1, "SEX", person.sex == 'M' ? "M"sv : person.sex == 'F' ? "F"sv : "U"sv);
  const struct {
    std::string_view tag;
    std::string_view name;
    const PackedDate& date;
    const int32_t (&place)[4];
  } events[4] = {{"BIRT", "the birth place", person.birthDate, person.birthPlace},
                 {"CHR", "the christening place", person.christeningDate,
                  person.christeningPlace},
                 {"DEAT", "the death place", person.deathDate, person.deathPlace},
                 {"BURI", "the burial place", person.burialDate, person.burialPlace}};
  for (const auto& event : events) {
    PutEvent(out, run, event.tag, event.date, PlaceLines(run, who, event.name, event.place));
  }
  for (int32_t family : LinksOf(links.childFamilies, size_t(rin))) {
    PutPointerLine(out, 1, "FAMC", FamilyXref(family));
  }
  for (int32_t family : LinksOf(links.spouseFamilies, size_t(rin))) {
    PutPointerLine(out, 1, "FAMS", FamilyXref(family));
  }
  const std::string_view id =
      Utf8View(Trimmed(std::string_view(person.idText.data(), person.idText.size())), run.utf8);
  if (!id.empty()) PutValueLine(out, 1, "REFN", id);
  PutRecordNumber(out, "RIN", rin);
  PutNotes(out, run, who, person.notesRef);
}

void PutFamily(GedcomText& out, ExportRun& run, int32_t number) {
  const MarriageRecord& marriage = run.image.marriages[size_t(number)];
  const FamilyLinks& links = run.links;
  PutRecordLine(out, FamilyXref(number), "FAM");
  // A marriage of a person kept private is that person's fact too.
  if (!Hidden(run.choice, links.husband[size_t(number)]) &&
      !Hidden(run.choice, links.wife[size_t(number)])) {
    PutEvent(out, run, "MARR", marriage.marriageDate,
             PlaceLines(run, Who{false, number}, "the place", marriage.marriagePlace));
  }
  if (links.husband[size_t(number)] != 0) {
    PutPointerLine(out, 1, "HUSB", IndividualXref(links.husband[size_t(number)]));
  }
  if (links.wife[size_t(number)] != 0) {
    PutPointerLine(out, 1, "WIFE", IndividualXref(links.wife[size_t(number)]));
  }
  for (int32_t child : LinksOf(links.children, size_t(number))) {
    PutPointerLine(out, 1, "CHIL", IndividualXref(child));
  }
  PutRecordNumber(out, "marriage number", number);
}

// Whether any member of a family is written: its husband, its wife or a
// child. A family without one is not written (an importer stops at it).
bool HasMember(const FamilyLinks& links, int32_t number) {
  return links.husband[size_t(number)] != 0 || links.wife[size_t(number)] != 0 ||
         !LinksOf(links.children, size_t(number)).empty();
}

// Reports a family left out for want of a member: a loss when the
// marriage has a date or a place, which the file then lacks.
void ReportEmptyFamily(ExportRun& run, int32_t number) {
  const MarriageRecord& marriage = run.image.marriages[size_t(number)];
  bool facts = marriage.marriageDate != PackedDate{};
  for (int32_t part : marriage.marriagePlace) facts = facts || part != 0;
  Report(run.problems, DamageKind::kDeleted, kMarriagesFile, number,
         "marriage " + std::to_string(number) +
             ": neither its husband, its wife nor a child is written; the family is left out" +
             (facts ? ", its marriage date and place with it" : ""),
         facts ? ProblemCost::kLost : ProblemCost::kMended);
}

// Asks for individual `rin`'s first notes record before it is read, when
// NOTES2.DAT is held whole (one individual's notes lie anywhere in it).
void FetchNotesAhead(DatabaseImage& image, int32_t rin) {
  if (!image.haveNotes || rin > IndividualsHeld(image)) return;
  const uint64_t at = uint64_t(image.individuals[size_t(rin)].notesRef) * kNoteRecordLength;
  const FileImage& notes = DataFileOf(image.database, kNotesFile);
  if (at == 0 || !notes.whole || at + kNoteRecordLength > notes.size) return;
  for (size_t line = 0; line < kNoteRecordLength; line += 64) {
    __builtin_prefetch(notes.whole.get() + at + line);
  }
}

}  // namespace

std::string_view TitleTag(std::string_view title) {
  size_t end = title.find(' ');
  std::string word(title.substr(0, end));
  while (!word.empty() && (word.back() == '.' || word.back() == ',')) word.pop_back();
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  for (std::string_view prefix : kPrefixTitles) {
    if (word == prefix) return "NPFX";
  }
  return "NSFX";
}

void ExportImage(DatabaseImage& image, DataProblems& problems, GedcomText& out,
                 const ExportFilter* filter) {
  FamilyLinks links = LinkFamilies(image, problems);
  ExportChoice choice;
  if (filter != nullptr) choice = FilterLinks(image, links, *filter);
  if (out.file == nullptr) {
    // About what a fully filled-in database needs, so that the whole text
    // is seldom moved while it grows.
    out.bytes.reserve(size_t(IndividualsHeld(image)) * 450 +
                      size_t(MarriagesHeld(image)) * 120 +
                      size_t(image.noteRecords) * kNoteRecordLength * 3 / 2 + 4096);
  }
  const size_t nameRecords = size_t(std::max<int64_t>(image.nameRecords, 0)) + 1;
  ExportRun run{image,
                problems,
                links,
                std::vector<std::string>(nameRecords),
                std::vector<bool>(nameRecords, false),
                std::vector<bool>(nameRecords, false),
                {}, {}, {}, {}, {}, {}, {}, {},
                std::move(choice)};
  run.placeLines.version = out.version;
  PutHeader(out);
  for (int32_t rin = 1; rin <= IndividualsHeld(image); ++rin) {
    FetchNotesAhead(image, rin + 4);
    if (links.individualWritten[size_t(rin)]) PutIndividual(out, run, rin);
  }
  int32_t leftOut = 0;
  for (int32_t number = 1; number <= MarriagesHeld(image); ++number) {
    if (!links.familyWritten[size_t(number)]) continue;
    if (HasMember(links, number)) {
      PutFamily(out, run, number);
    } else {
      ReportEmptyFamily(run, number);
      ++leftOut;
    }
  }
  if (leftOut > 0) {
    Report(problems, DamageKind::kDeleted, kMarriagesFile, 0,
           "left out of the file: " + std::to_string(leftOut) +
               (leftOut == 1 ? " family" : " families") + " with no member in it",
           ProblemCost::kMended);
  }
  PutValueLine(out, 0, "TRLR", "");
  SendRest(out);
}

GedcomText ExportDatabase(Database database, DataProblems& problems, GedcomVersion version,
                          const std::string& today) {
  DatabaseImage image = ReadDatabaseImage(std::move(database), problems);
  GedcomText out;
  out.version = version;
  out.today = today;
  ExportImage(image, problems, out);
  return out;
}

}  // namespace brisvane
