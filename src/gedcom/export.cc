#include "gedcom/export.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/cp437.h"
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

std::string IndividualXref(int32_t rin) { return "I" + std::to_string(rin); }
std::string FamilyXref(int32_t number) { return "F" + std::to_string(number); }

// Code page 437 text as UTF-8; printable ASCII stays as it is.
std::string Utf8(std::string_view cp437) {
  for (char c : cp437) {
    if (c < 32 || c == 127) return Cp437ToUtf8(cp437);  // also every byte above 127
  }
  return std::string(cp437);
}

// A name, place or identifier text as UTF-8, without blanks (or the NULs
// of a record never filled in) at either end.
std::string Utf8Text(std::string_view cp437) {
  constexpr std::string_view kBlanks(" \0", 2);
  size_t start = cp437.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return "";
  size_t end = cp437.find_last_not_of(kBlanks);
  return Utf8(cp437.substr(start, end - start + 1));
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
  std::unordered_map<uint64_t, std::string> places;  // by the four part numbers
  std::string scratch;  // a place that is not kept
};

// The UTF-8 text of name record `ref`, looked up once per record. A
// record beyond the end of NAME2.DAT is reported as `who`'s `what` (with
// "part N of" before it when `part` is not 0) and gives the empty text.
const std::string& LookUp(ExportRun& run, int32_t ref, const std::string& who,
                          std::string_view what, int part = 0) {
  static const std::string kNone;
  if (ref == 0) return kNone;
  if (!NameInFile(run.image, ref)) {
    std::string where = part != 0 ? "part " + std::to_string(part) + " of " : "";
    Report(run.problems, who + ": " + where + std::string(what) + " refers to name record " +
                             std::to_string(ref) + ", beyond the end of NAME2.DAT");
    return kNone;
  }
  size_t index = size_t(ref);
  if (!run.named[index]) {
    run.names[index] = Utf8Text(NameText(run.image, ref));
    run.named[index] = true;
  }
  return run.names[index];
}

// The four parts smallest first, joined by ", ", an empty part between
// others kept, empty parts at the end left off. Places whose parts all lie
// in NAME2.DAT are made once.
const std::string& PlaceValue(ExportRun& run, const std::string& who,
                              std::string_view placeName, const int32_t (&place)[4]) {
  bool cached = true;
  uint64_t key = 0;
  for (int32_t part : place) {
    cached = cached && part >= 0 && part <= 0xFFFF && NameInFile(run.image, part);
    key = (key << 16) | uint64_t(uint32_t(part) & 0xFFFF);
  }
  if (cached) {
    auto found = run.places.find(key);
    if (found != run.places.end()) return found->second;
  }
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
  if (cached) return run.places.emplace(key, std::move(value)).first->second;
  run.scratch = std::move(value);
  return run.scratch;
}

void PutEvent(GedcomText& out, std::string_view tag, const std::string& date,
              const std::string& place) {
  if (date.empty() && place.empty()) return;
  PutValueLine(out, 1, tag, "");
  if (!date.empty()) PutValueLine(out, 2, "DATE", date);
  if (!place.empty()) PutValueLine(out, 2, "PLAC", place);
}

void PutHeader(GedcomText& out) {
  PutValueLine(out, 0, "HEAD", "");
  PutValueLine(out, 1, "SOUR", "BRISVANE");
  PutValueLine(out, 2, "VERS", BRISVANE_VERSION);
  PutValueLine(out, 2, "NAME", "Brisvane");
  PutValueLine(out, 1, "DATE", GedcomToday());
  PutPointerLine(out, 1, "SUBM", "U1");
  PutValueLine(out, 1, "GEDC", "");
  PutValueLine(out, 2, "VERS", "5.5.1");
  PutValueLine(out, 2, "FORM", "LINEAGE-LINKED");
  PutValueLine(out, 1, "CHAR", "UTF-8");
  PutRecordLine(out, "U1", "SUBM");
  PutValueLine(out, 1, "NAME", "Unknown");
}

void PutName(GedcomText& out, ExportRun& run, const std::string& who,
             const IndividualRecord& person) {
  std::string given;
  const int32_t givenRefs[3] = {person.given1Ref, person.given2Ref, person.given3Ref};
  for (int i = 0; i < 3; ++i) {
    static const char* const kGivenNames[3] = {"given name 1", "given name 2", "given name 3"};
    const std::string& part = LookUp(run, givenRefs[i], who, kGivenNames[i]);
    if (part.empty()) continue;
    if (!given.empty()) given += ' ';
    given += part;
  }
  const std::string& surname = LookUp(run, person.surnameRef, who, "the surname");
  const std::string& title = LookUp(run, person.titleRef, who, "the title");
  if (given.empty() && surname.empty() && title.empty()) return;
  const std::string_view titleTag = TitleTag(title);
  std::string value;
  auto add = [&value](const std::string& part) {
    if (part.empty()) return;
    if (!value.empty()) value += ' ';
    value += part;
  };
  if (titleTag == "NPFX") add(title);
  add(given);
  if (!surname.empty()) add("/" + surname + "/");
  if (titleTag == "NSFX") add(title);
  PutValueLine(out, 1, "NAME", value);
  if (titleTag == "NPFX" && !title.empty()) PutValueLine(out, 2, "NPFX", title);
  if (!given.empty()) PutValueLine(out, 2, "GIVN", given);
  if (!surname.empty()) PutValueLine(out, 2, "SURN", surname);
  if (titleTag == "NSFX" && !title.empty()) PutValueLine(out, 2, "NSFX", title);
}

// The notes as the worksheet's notes section holds them: one line each.
void PutNotes(GedcomText& out, ExportRun& run, const std::string& who, int32_t notesRef) {
  GedcomDatabase& image = run.image;
  GedcomProblems& problems = run.problems;
  if (notesRef == 0) return;
  if (!image.haveNotes) {
    Report(problems, "NOTES2.DAT is missing; no notes are written");
    return;
  }
  NoteReader reader;
  OpenNotes(reader, image.database, notesRef);
  std::string text;
  std::string line;
  bool first = true;
  bool empty = true;
  while (NextNoteLine(reader, line)) {
    if (!first) text += '\n';
    first = false;
    if (!line.empty()) empty = false;
    text += Utf8(line);
  }
  int32_t beyond = 0;
  for (int32_t ref : RefsIn(reader.readRefs)) {
    if (!NoteInFile(image, ref) && (beyond == 0 || ref < beyond)) {
      beyond = ref;
    }
  }
  if (beyond != 0) {
    Report(problems, who + ": its notes refer to notes record " + std::to_string(beyond) +
                         ", beyond the end of NOTES2.DAT");
  }
  if (reader.nextRef != 0) {
    Report(problems, who + ": its notes chain loops back to notes record " +
                         std::to_string(reader.nextRef));
  }
  if (!empty) PutTextLines(out, 1, "NOTE", text);
}

void PutIndividual(GedcomText& out, ExportRun& run, int32_t rin) {
  const IndividualRecord& person = run.image.individuals[size_t(rin)];
  const GedcomLinks& links = run.links;
  const std::string who = "RIN " + std::to_string(rin);
  PutRecordLine(out, IndividualXref(rin), "INDI");
  PutName(out, run, who, person);
  PutValueLine(out, 1, "SEX", person.sex == 'M' ? "M" : person.sex == 'F' ? "F" : "U");
  const struct {
    const char* tag;
    const char* name;
    const PackedDate& date;
    const int32_t (&place)[4];
  } events[4] = {{"BIRT", "the birth place", person.birthDate, person.birthPlace},
                 {"CHR", "the christening place", person.christeningDate,
                  person.christeningPlace},
                 {"DEAT", "the death place", person.deathDate, person.deathPlace},
                 {"BURI", "the burial place", person.burialDate, person.burialPlace}};
  for (const auto& event : events) {
    PutEvent(out, event.tag, GedcomDate(event.date),
             PlaceValue(run, who, event.name, event.place));
  }
  for (int32_t family : links.childFamilies[size_t(rin)]) {
    PutPointerLine(out, 1, "FAMC", FamilyXref(family));
  }
  for (int32_t family : links.spouseFamilies[size_t(rin)]) {
    PutPointerLine(out, 1, "FAMS", FamilyXref(family));
  }
  const std::string id = Utf8Text(std::string_view(person.idText.data(), person.idText.size()));
  if (!id.empty()) PutValueLine(out, 1, "REFN", id);
  PutValueLine(out, 1, "RIN", std::to_string(rin));
  PutNotes(out, run, who, person.notesRef);
}

void PutFamily(GedcomText& out, ExportRun& run, int32_t number) {
  const MarriageRecord& marriage = run.image.marriages[size_t(number)];
  const GedcomLinks& links = run.links;
  PutRecordLine(out, FamilyXref(number), "FAM");
  PutEvent(out, "MARR", GedcomDate(marriage.marriageDate),
           PlaceValue(run, "marriage " + std::to_string(number), "the place",
                      marriage.marriagePlace));
  if (links.husband[size_t(number)] != 0) {
    PutPointerLine(out, 1, "HUSB", IndividualXref(links.husband[size_t(number)]));
  }
  if (links.wife[size_t(number)] != 0) {
    PutPointerLine(out, 1, "WIFE", IndividualXref(links.wife[size_t(number)]));
  }
  for (int32_t child : links.children[size_t(number)]) {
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

GedcomText ExportImage(GedcomDatabase& image, GedcomProblems& problems) {
  const GedcomLinks links = LinkFamilies(image, problems);
  GedcomText out;
  // About what a fully filled-in database needs, so that the text is
  // seldom moved while it grows.
  out.bytes.reserve(size_t(IndividualsHeld(image)) * 450 + size_t(MarriagesHeld(image)) * 120 +
                    size_t(image.noteRecords) * kNoteRecordLength * 3 / 2 + 4096);
  const size_t nameRecords = size_t(std::max<int64_t>(image.nameRecords, 0)) + 1;
  ExportRun run{image,
                problems,
                links,
                std::vector<std::string>(nameRecords),
                std::vector<bool>(nameRecords, false),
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
  return out;
}

GedcomText ExportDatabase(std::string_view databaseDir, GedcomProblems& problems) {
  GedcomDatabase image = ReadGedcomDatabase(databaseDir, problems);
  return ExportImage(image, problems);
}

}  // namespace brisvane
