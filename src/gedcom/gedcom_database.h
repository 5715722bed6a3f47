// A whole PAF database for an export that visits every record: the four
// files are read through one open Database (each once, into memory), and
// the individual and marriage records are unpacked once. Nothing is
// written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "paf/database.h"
#include "paf/records.h"

namespace brisvane {

// What is wrong with a database, each problem once, in the order found.
struct GedcomProblems {
  std::vector<std::string> messages;
  std::unordered_set<std::string> seen;
};

// Adds `message` unless it is already there.
void Report(GedcomProblems& problems, const std::string& message);

// The records and texts of a database.
struct GedcomDatabase {
  int32_t individualCount = 0;  // the header counts
  int32_t marriageCount = 0;
  // The records 1 to the count that lie in the file (a last record cut
  // short reads on as zeros), unpacked; element 0 is unused.
  std::vector<IndividualRecord> individuals;
  std::vector<MarriageRecord> marriages;
  Database database;        // for the names and the notes
  int64_t nameRecords = 0;  // the records NAME2.DAT holds
  int64_t noteRecords = 0;  // the records NOTES2.DAT holds
  bool haveNotes = false;   // NOTES2.DAT exists
};

// Reads the export's open database, which the image then holds (moved in:
// the export's one Database, closed with the image). A missing INDIV2.DAT,
// MARR2.DAT or NAME2.DAT, and one whose header is shorter than 21 bytes,
// throws RunError as the readers do; a missing NOTES2.DAT leaves
// `haveNotes` false. Counts beyond what the files hold are reported.
GedcomDatabase ReadGedcomDatabase(Database database, GedcomProblems& problems);

// The highest RIN and marriage number that the image holds.
int32_t IndividualsHeld(const GedcomDatabase& image);
int32_t MarriagesHeld(const GedcomDatabase& image);

// Whether name record `ref` lies in NAME2.DAT (0 is no name and lies in it).
inline bool NameInFile(const GedcomDatabase& image, int32_t ref) {
  return ref >= 0 && ref < image.nameRecords;
}

// The text of name record `ref` as ReadNameText gives it; empty for 0 and
// for a record beyond the end of the file.
const std::string& NameText(GedcomDatabase& image, int32_t ref);

// Whether notes record `ref` lies in NOTES2.DAT.
bool NoteInFile(const GedcomDatabase& image, int32_t ref);

}  // namespace brisvane
