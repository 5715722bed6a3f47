/*
 * Loads the individuals and marriages of a database into memory, while names and notes are only
 * counted and stay in their files. ReadGedcomDatabase must come first, since the bounds checks and
 * NameText work on the counts and the open database it stores. Problems go through Report, which
 * keeps the first of equal messages in order of arrival.
 */
#include "gedcom/gedcom_database.h"

#include <algorithm>
#include <utility>

#include "files/dos_paths.h"
#include "paf/names.h"

namespace brisvane {
namespace {

// Records 1 to `count` of a data file, as far as the file holds them, read
// with `read`.
template <typename Record, typename Read>
std::vector<Record> ReadAll(Database& database, DatabaseFile file, size_t length,
                            int32_t count, Read read) {
  // One is taken off because record 0 is not counted as held. A file of 5 records whose header
  // counts 6 gives held 4, last 4 and a vector of 5, element 0 left blank; a negative count gives
  // just element 0.
  int64_t held = std::max<int64_t>(RecordsIn(database, file, length) - 1, 0);
  int64_t last = std::min<int64_t>(std::max<int32_t>(count, 0), held);
  std::vector<Record> records(size_t(last) + 1);
  for (int64_t n = 1; n <= last; ++n) read(database, int32_t(n), records[size_t(n)]);
  return records;
}

void ReportShortFile(GedcomProblems& problems, const char* fileName, const char* what,
                     int32_t count, int32_t held) {
  if (held >= count) return;
  Report(problems, std::string(fileName) + " counts " + std::to_string(count) + " " + what +
                       " but holds " + std::to_string(held) + "; the others are not written");
}

}  // namespace

void Report(GedcomProblems& problems, const std::string& message) {
  if (problems.seen.insert(message).second) problems.messages.push_back(message);
}

GedcomDatabase ReadGedcomDatabase(Database database, GedcomProblems& problems) {
  GedcomDatabase image;
  image.database = std::move(database);
  // Bound to the moved database, as the parameter is no longer usable.
  Database& open = image.database;
  image.individualCount = ReadRecordCount(open, kIndividualsFile);
  image.marriageCount = ReadRecordCount(open, kMarriagesFile);
  image.individuals = ReadAll<IndividualRecord>(
      open, kIndividualsFile, kIndividualRecordLength, image.individualCount,
      [](Database& db, int32_t n, IndividualRecord& r) { ReadIndividual(db, n, r); });
  image.marriages = ReadAll<MarriageRecord>(
      open, kMarriagesFile, kMarriageRecordLength, image.marriageCount,
      [](Database& db, int32_t n, MarriageRecord& r) { ReadMarriage(db, n, r); });
  image.nameRecords = RecordsIn(open, kNamesFile, kNameRecordLength);
  if (FileExists(open.dir + "NOTES2.DAT")) {
    image.noteRecords = RecordsIn(open, kNotesFile, kNoteRecordLength);
    image.haveNotes = true;
  }
  // individualCount keeps the header's figure, which can exceed the vector, so loops over records
  // need IndividualsHeld as their bound.
  ReportShortFile(problems, "INDIV2.DAT", "individuals", image.individualCount,
                  IndividualsHeld(image));
  ReportShortFile(problems, "MARR2.DAT", "marriages", image.marriageCount,
                  MarriagesHeld(image));
  return image;
}

int32_t IndividualsHeld(const GedcomDatabase& image) {
  return int32_t(image.individuals.size()) - 1;
}

int32_t MarriagesHeld(const GedcomDatabase& image) { return int32_t(image.marriages.size()) - 1; }

bool NoteInFile(const GedcomDatabase& image, int32_t ref) {
  // Reference 0 passes here, whereas NameText takes 0 as no name.
  return ref >= 0 && ref < image.noteRecords;
}

const std::string& NameText(GedcomDatabase& image, int32_t ref) {
  // Static, so that the returned reference outlives the call.
  static const std::string kNone;
  if (ref == 0 || !NameInFile(image, ref)) return kNone;
  return ReadNameText(image.database, ref);
}

}  // namespace brisvane
