#include "gedcom/export.h"

#include <array>
#include <string>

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

// A name or place text as UTF-8, without blanks at either end.
std::string Utf8Text(std::string_view cp437) {
  size_t start = cp437.find_first_not_of(' ');
  if (start == std::string_view::npos) return "";
  size_t end = cp437.find_last_not_of(' ');
  return Cp437ToUtf8(cp437.substr(start, end - start + 1));
}

// Looks up name record `ref` for `what` ("RIN 3: the surname"), reporting
// a record beyond the end of NAME2.DAT.
std::string LookUp(const DatabaseImage& image, Problems& problems, const std::string& what,
                   int32_t ref) {
  if (!NameInFile(image, ref)) {
    Report(problems, what + " refers to name record " + std::to_string(ref) +
                         ", beyond the end of NAME2.DAT");
    return "";
  }
  return Utf8Text(NameText(image, ref));
}

// The four parts smallest first, joined by ", ", an empty part between
// others kept, empty parts at the end left off.
std::string PlaceValue(const DatabaseImage& image, Problems& problems, const std::string& who,
                       const char* placeName, const int32_t (&place)[4]) {
  std::string parts[4];
  int used = 0;
  for (int i = 0; i < 4; ++i) {
    parts[i] = LookUp(image, problems,
                      who + ": part " + std::to_string(i + 1) + " of " + placeName, place[i]);
    if (!parts[i].empty()) used = i + 1;
  }
  std::string value;
  for (int i = 0; i < used; ++i) {
    if (i > 0) value += ", ";
    value += parts[i];
  }
  return value;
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

void PutName(GedcomText& out, const DatabaseImage& image, Problems& problems,
             const std::string& who, const IndividualRecord& person) {
  std::string given;
  const int32_t givenRefs[3] = {person.given1Ref, person.given2Ref, person.given3Ref};
  for (int i = 0; i < 3; ++i) {
    std::string part = LookUp(image, problems,
                              who + ": given name " + std::to_string(i + 1), givenRefs[i]);
    if (part.empty()) continue;
    if (!given.empty()) given += ' ';
    given += part;
  }
  const std::string surname = LookUp(image, problems, who + ": the surname", person.surnameRef);
  const std::string title = LookUp(image, problems, who + ": the title", person.titleRef);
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
void PutNotes(GedcomText& out, const DatabaseImage& image, Problems& problems,
              const std::string& who, int32_t notesRef) {
  if (notesRef == 0) return;
  if (!image.haveNotes) {
    Report(problems, "NOTES2.DAT is missing; no notes are written");
    return;
  }
  NoteReader reader;
  OpenNotesInImage(reader, image.notes, notesRef);
  std::string text;
  std::string line;
  bool first = true;
  bool empty = true;
  while (NextNoteLine(reader, line)) {
    if (!first) text += '\n';
    first = false;
    if (!line.empty()) empty = false;
    text += Cp437ToUtf8(line);
  }
  int32_t beyond = 0;
  for (int32_t ref : reader.readRefs) {
    if (uint64_t(ref) * kNoteRecordLength >= image.notes.size() && (beyond == 0 || ref < beyond)) {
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

void PutIndividual(GedcomText& out, const DatabaseImage& image, const FamilyLinks& links,
                   Problems& problems, int32_t rin) {
  const IndividualRecord& person = image.individuals[size_t(rin)];
  const std::string who = "RIN " + std::to_string(rin);
  PutRecordLine(out, IndividualXref(rin), "INDI");
  PutName(out, image, problems, who, person);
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
             PlaceValue(image, problems, who, event.name, event.place));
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
  PutNotes(out, image, problems, who, person.notesRef);
}

void PutFamily(GedcomText& out, const DatabaseImage& image, const FamilyLinks& links,
               Problems& problems, int32_t number) {
  const MarriageRecord& marriage = image.marriages[size_t(number)];
  PutRecordLine(out, FamilyXref(number), "FAM");
  PutEvent(out, "MARR", GedcomDate(marriage.marriageDate),
           PlaceValue(image, problems, "marriage " + std::to_string(number), "the place",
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

GedcomText ExportImage(const DatabaseImage& image, Problems& problems) {
  const FamilyLinks links = LinkFamilies(image, problems);
  GedcomText out;
  out.bytes.reserve(size_t(IndividualsHeld(image)) * 200 + size_t(MarriagesHeld(image)) * 80 +
                    1024);
  PutHeader(out);
  for (int32_t rin = 1; rin <= IndividualsHeld(image); ++rin) {
    if (links.individualWritten[size_t(rin)]) PutIndividual(out, image, links, problems, rin);
  }
  for (int32_t number = 1; number <= MarriagesHeld(image); ++number) {
    if (links.familyWritten[size_t(number)]) PutFamily(out, image, links, problems, number);
  }
  PutValueLine(out, 0, "TRLR", "");
  return out;
}

GedcomText ExportDatabase(std::string_view databaseDir, Problems& problems) {
  const DatabaseImage image = ReadDatabaseImage(databaseDir, problems);
  return ExportImage(image, problems);
}

}  // namespace brisvane
