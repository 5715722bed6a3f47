#include "gedcom/export.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "gedcom/family_links.h"
#include "gedcom/gedcom_date.h"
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

GedcomXref IndividualXref(int32_t rin) { return {'I', rin}; }
GedcomXref FamilyXref(int32_t number) { return {'F', number}; }

// What a problem is about, made into text only when there is one: "RIN 4"
// or "marriage 2".
struct Who {
  bool individual = true;  // a RIN, else a marriage
  int32_t number = 0;
};

std::string WhoText(const Who& who) {
  return (who.individual ? "RIN " : "marriage ") + std::to_string(who.number);
}

// Code page 437 text as UTF-8: the text itself when it is printable ASCII,
// else its UTF-8 form made in `scratch`.
std::string_view Utf8View(std::string_view cp437, std::string& scratch) {
  for (char c : cp437) {
    if (c < 32 || c == 127) {  // also every byte above 127
      scratch = Cp437ToUtf8(cp437);
      return scratch;
    }
  }
  return cp437;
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
  GedcomDatabase& image;
  GedcomProblems& problems;
  const GedcomLinks& links;
  // The UTF-8 texts of the name records looked up, by record number, and
  // which of them are filled in; sized to NAME2.DAT once, so that
  // references to the texts stay valid.
  std::vector<std::string> names;
  std::vector<bool> named;
  std::unordered_map<uint64_t, std::string> places;  // PLAC lines by the four part numbers
  GedcomText placeLines;  // where PLAC lines are made
  uint64_t lastPlaceKey = 0;  // the place looked up last, and its lines
  const std::string* lastPlace = nullptr;
  // Texts made afresh for each individual, kept to be filled again.
  std::string date;
  std::string given;
  std::string name;
  std::string noteLine;
  std::string utf8;
};

const std::string kNoText;

// The UTF-8 text of name record `ref`, looked up once per record. A
// record beyond the end of NAME2.DAT is reported as `who`'s `what` (with
// "part N of" before it when `part` is not 0) and gives the empty text.
const std::string& LookUp(ExportRun& run, int32_t ref, const Who& who, std::string_view what,
                          int part = 0) {
  if (ref == 0) return kNoText;
  if (!NameInFile(run.image, ref)) {
    std::string where = part != 0 ? "part " + std::to_string(part) + " of " : "";
    Report(run.problems, WhoText(who) + ": " + where + std::string(what) +
                             " refers to name record " + std::to_string(ref) +
                             ", beyond the end of NAME2.DAT");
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
// parts smallest first, joined by ", ", an empty part between others kept,
// empty parts at the end left off. Made in `run.placeLines`.
const std::string& MadePlaceLines(ExportRun& run, const Who& who, std::string_view placeName,
                                  const int32_t (&place)[4]) {
  const std::string* parts[4];
  int used = 0;
  for (int i = 0; i < 4; ++i) {
    parts[i] = &LookUp(run, place[i], who, placeName, i + 1);
    if (!parts[i]->empty()) used = i + 1;
  }
  std::string value;
  for (int i = 0; i < used; ++i) {
    if (i > 0) value += ", ";
    value += *parts[i];
  }
  GedcomText& lines = run.placeLines;
  lines.bytes.clear();
  if (!value.empty()) PutValueLine(lines, 2, "PLAC", value);
  SendRest(lines);
  return lines.bytes;
}

// MadePlaceLines, made once for each place whose parts all lie in
// NAME2.DAT.
const std::string& PlaceLines(ExportRun& run, const Who& who, std::string_view placeName,
                              const int32_t (&place)[4]) {
  if (place[0] == 0 && place[1] == 0 && place[2] == 0 && place[3] == 0) return kNoText;
  bool cached = true;
  uint64_t key = 0;
  for (int32_t part : place) {
    cached = cached && part <= 0xFFFF && NameInFile(run.image, part);
    key = (key << 16) | uint64_t(uint32_t(part) & 0xFFFF);
  }
  if (!cached) return MadePlaceLines(run, who, placeName, place);
  // One place often follows itself (a birth and a christening in one
  // parish): the last one is at hand without a look-up.
  if (run.lastPlace != nullptr && key == run.lastPlaceKey) return *run.lastPlace;
  auto found = run.places.find(key);
  if (found == run.places.end()) {
    found = run.places.emplace(key, MadePlaceLines(run, who, placeName, place)).first;
  }
  run.lastPlaceKey = key;
  run.lastPlace = &found->second;
  return found->second;
}

void PutEvent(GedcomText& out, std::string_view tag, std::string_view date,
              std::string_view placeLines) {
  if (date.empty() && placeLines.empty()) return;
  PutValueLine(out, 1, tag, "");
  if (!date.empty()) PutValueLine(out, 2, "DATE", date);
  PutMadeLines(out, placeLines);
}

void PutHeader(GedcomText& out) {
  PutValueLine(out, 0, "HEAD", "");
  PutValueLine(out, 1, "SOUR", "BRISVANE");
  PutValueLine(out, 2, "VERS", BRISVANE_VERSION);
  PutValueLine(out, 2, "NAME", "Brisvane");
  PutValueLine(out, 1, "DATE", GedcomToday());
  PutPointerLine(out, 1, "SUBM", {'U', 1});
  PutValueLine(out, 1, "GEDC", "");
  PutValueLine(out, 2, "VERS", "5.5.1");
  PutValueLine(out, 2, "FORM", "LINEAGE-LINKED");
  PutValueLine(out, 1, "CHAR", "UTF-8");
  PutRecordLine(out, {'U', 1}, "SUBM");
  PutValueLine(out, 1, "NAME", "Unknown");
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
  const std::string_view titleTag = title.empty() ? "" : TitleTag(title);
  std::string& value = run.name;
  value.clear();
  auto add = [&value](std::string_view part) {
    if (part.empty()) return;
    if (!value.empty()) value += ' ';
    value += part;
  };
  if (titleTag == "NPFX") add(title);
  add(given);
  if (!surname.empty()) {
    if (!value.empty()) value += ' ';
    value += '/';
    value += surname;
    value += '/';
  }
  if (titleTag == "NSFX") add(title);
  PutValueLine(out, 1, "NAME", value);
  if (titleTag == "NPFX") PutValueLine(out, 2, "NPFX", title);
  if (!given.empty()) PutValueLine(out, 2, "GIVN", given);
  if (!surname.empty()) PutValueLine(out, 2, "SURN", surname);
  if (titleTag == "NSFX") PutValueLine(out, 2, "NSFX", title);
}

// The notes as the worksheet's notes section holds them: one line each.
void PutNotes(GedcomText& out, ExportRun& run, const Who& who, int32_t notesRef) {
  GedcomDatabase& image = run.image;
  GedcomProblems& problems = run.problems;
  if (notesRef == 0) return;
  if (!image.haveNotes) {
    Report(problems, "NOTES2.DAT is missing; no notes are written");
    return;
  }
  NoteReader reader;
  OpenNotes(reader, image.database, notesRef);
  // Each line is written as it is read, once a line that is not empty has
  // shown that there is a NOTE; the empty lines before it are counted.
  std::string& line = run.noteLine;
  size_t emptyBefore = 0;
  bool written = false;
  while (NextNoteLine(reader, line)) {
    if (!written && line.empty()) {
      ++emptyBefore;
      continue;
    }
    for (; emptyBefore > 0; --emptyBefore) {
      PutTextLine(out, 1, "NOTE", !written, "");
      written = true;
    }
    PutTextLine(out, 1, "NOTE", !written, Utf8View(line, run.utf8));
    written = true;
  }
  int32_t beyond = 0;
  for (int32_t ref : RefsIn(reader.readRefs)) {
    if (!NoteInFile(image, ref) && (beyond == 0 || ref < beyond)) {
      beyond = ref;
    }
  }
  if (beyond != 0) {
    Report(problems, WhoText(who) + ": its notes refer to notes record " +
                         std::to_string(beyond) + ", beyond the end of NOTES2.DAT");
  }
  if (reader.nextRef != 0) {
    Report(problems, WhoText(who) + ": its notes chain loops back to notes record " +
                         std::to_string(reader.nextRef));
  }
}

void PutIndividual(GedcomText& out, ExportRun& run, int32_t rin) {
  const IndividualRecord& person = run.image.individuals[size_t(rin)];
  const GedcomLinks& links = run.links;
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
    run.date.clear();
    AppendGedcomDate(run.date, event.date);
    PutEvent(out, event.tag, run.date, PlaceLines(run, who, event.name, event.place));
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
  PutNumberLine(out, 1, "RIN", rin);
  PutNotes(out, run, who, person.notesRef);
}

void PutFamily(GedcomText& out, ExportRun& run, int32_t number) {
  const MarriageRecord& marriage = run.image.marriages[size_t(number)];
  const GedcomLinks& links = run.links;
  PutRecordLine(out, FamilyXref(number), "FAM");
  run.date.clear();
  AppendGedcomDate(run.date, marriage.marriageDate);
  PutEvent(out, "MARR", run.date,
           PlaceLines(run, Who{false, number}, "the place", marriage.marriagePlace));
  if (links.husband[size_t(number)] != 0) {
    PutPointerLine(out, 1, "HUSB", IndividualXref(links.husband[size_t(number)]));
  }
  if (links.wife[size_t(number)] != 0) {
    PutPointerLine(out, 1, "WIFE", IndividualXref(links.wife[size_t(number)]));
  }
  for (int32_t child : LinksOf(links.children, size_t(number))) {
    PutPointerLine(out, 1, "CHIL", IndividualXref(child));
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

void ExportImage(GedcomDatabase& image, GedcomProblems& problems, GedcomText& out) {
  const GedcomLinks links = LinkFamilies(image, problems);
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
                {},
                {},
                0,
                nullptr,
                {},
                {},
                {},
                {},
                {}};
  PutHeader(out);
  for (int32_t rin = 1; rin <= IndividualsHeld(image); ++rin) {
    if (links.individualWritten[size_t(rin)]) PutIndividual(out, run, rin);
  }
  for (int32_t number = 1; number <= MarriagesHeld(image); ++number) {
    if (links.familyWritten[size_t(number)]) PutFamily(out, run, number);
  }
  PutValueLine(out, 0, "TRLR", "");
  SendRest(out);
}

GedcomText ExportDatabase(Database database, GedcomProblems& problems) {
  GedcomDatabase image = ReadGedcomDatabase(std::move(database), problems);
  GedcomText out;
  ExportImage(image, problems, out);
  return out;
}

}  // namespace brisvane
