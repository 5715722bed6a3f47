// A whole PAF database for an operation that visits every record (the
// GEDCOM export, the research list): the four files are read through one
// open Database, and the individual and marriage records are unpacked once.
// Nothing is written. The damage found on the way is gathered as
// DataProblems, whose kinds and costs the database check shares (it reads
// the files itself, record by record, through VisitRecords).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "files/large_memory.h"
#include "paf/database.h"
#include "paf/records.h"

namespace brisvane {

// The kinds of damage a database can hold.
enum class DamageKind : uint8_t {
  kCount,      // a header count that disagrees with the file's size
  kReference,  // a reference beyond a count or the end of a file
  kDeleted,    // a link to a deleted record, or to a marriage of nobody
  kLink,       // a link that its two ends do not agree on
  kLoop,       // a chain that leads back into itself
  kName,       // a damaged node of the name tree
  kNotes,      // notes that cannot be read whole
  kLine,       // a line of a GEDCOM file that is damaged or points to nothing
};

// What a problem costs a copy of the database (the GEDCOM export). A
// mended problem loses nothing of the database (a loop cut short, a link
// that only one end names written from both, a child that two chains reach
// listed by both families); a lost one leaves out something the database
// holds or points to (a record counted but not in the file, a pointer to a
// record that is not written, a link dropped, a text or a note beyond the
// end of its file, the notes of a missing NOTES2.DAT).
enum class ProblemCost : uint8_t { kMended, kLost };

// One problem: its kind, the record it is about (the header, record 0, or
// the file as a whole, when it is about a file) and its text, which begins
// with "RIN N: ", "marriage N: " or the file's name.
struct DataProblem {
  DamageKind kind = DamageKind::kCount;
  DatabaseFile file = kIndividualsFile;
  int32_t record = 0;
  std::string text;
  ProblemCost cost = ProblemCost::kLost;
};

// What is wrong with a database, each problem once, in the order found.
struct DataProblems {
  std::vector<DataProblem> list;
  std::unordered_set<std::string> seen;
  bool lost = false;  // a problem that costs a copy something was met
};

// Adds the problem unless one of the same text is already there.
void Report(DataProblems& problems, DamageKind kind, DatabaseFile file, int32_t record,
            const std::string& text, ProblemCost cost);

// The records and texts of a database.
struct DatabaseImage {
  int32_t individualCount = 0;  // the header counts
  int32_t marriageCount = 0;
  // The records 1 to the count that lie in the file (a last record cut
  // short reads on as zeros), unpacked; element 0 is unused. (Large:
  // those of a whole database, read at random.)
  std::vector<IndividualRecord, LargeAllocator<IndividualRecord>> individuals;
  std::vector<MarriageRecord, LargeAllocator<MarriageRecord>> marriages;
  Database database;        // for the names and the notes
  int64_t nameRecords = 0;  // the records NAME2.DAT holds
  int64_t noteRecords = 0;  // the records NOTES2.DAT holds
  bool haveNotes = false;   // NOTES2.DAT exists
};

// Reads the operation's open database, which the image then holds (moved
// in: the operation's one Database, closed with the image). A missing
// INDIV2.DAT, MARR2.DAT or NAME2.DAT, and one whose header is shorter than
// 21 bytes, throws RunError as the readers do; a missing NOTES2.DAT leaves
// `haveNotes` false. Counts beyond what the files hold are reported.
DatabaseImage ReadDatabaseImage(Database database, DataProblems& problems);

// Reports what of data file `file` (of `length`-byte records, its header
// count `storedCount` as stored) lies past record kHighestRecord, which no
// reference can name: a count beyond it, and records in the file beyond it
// ("INDIV2.DAT holds records past 65535, ..."). Neither is read.
void ReportBeyondFormat(Database& database, DataProblems& problems, DatabaseFile file,
                        size_t length, int32_t storedCount);

// The highest RIN and marriage number that the image holds.
int32_t IndividualsHeld(const DatabaseImage& image);
int32_t MarriagesHeld(const DatabaseImage& image);

// Whether name record `ref` lies in NAME2.DAT (0 is no name and lies in it).
inline bool NameInFile(const DatabaseImage& image, int32_t ref) {
  return ref >= 0 && ref < image.nameRecords;
}

// Whether name record `ref` lies in NAME2.DAT; when it does not, reports it
// as "RIN N: " (or "marriage N: " for a record of MARR2.DAT), "part P of "
// when `part` is not 0, `what` and " refers to name record ..., beyond the
// end of NAME2.DAT".
bool NameReachable(const DatabaseImage& image, DataProblems& problems, DatabaseFile file,
                   int32_t record, std::string_view what, int part, int32_t ref);

// The same for a NAME2.DAT of `nameRecords` records.
bool NameReachable(int64_t nameRecords, DataProblems& problems, DatabaseFile file,
                   int32_t record, std::string_view what, int part, int32_t ref);

// The text of name record `ref` as ReadNameText gives it; empty for 0 and
// for a record beyond the end of the file.
const std::string& NameText(DatabaseImage& image, int32_t ref);

// Whether notes record `ref` lies in NOTES2.DAT.
bool NoteInFile(const DatabaseImage& image, int32_t ref);

// Follows the notes chain of individual `rin` from `notesRef` (not 0) over
// the next-record words of NOTES2.DAT, as the notes reader does, and reports
// a record beyond the end of the file ("RIN N: its notes refer to notes
// record M, beyond the end of NOTES2.DAT") and a chain that leads back to a
// record already in it ("RIN N: its notes chain loops back to notes record
// M"). NOTES2.DAT must exist.
void CheckNotesChain(DatabaseImage& image, DataProblems& problems, int32_t rin,
                     int32_t notesRef);

// Reports the end of a notes chain: `loop` true for a record already in
// it, else for a record beyond the end of NOTES2.DAT.
void ReportNotesChain(DataProblems& problems, int32_t rin, int32_t ref, bool loop);

// The same over a NOTES2.DAT of `noteRecords` records (a partial last one
// included), `nextOf(ref)` giving the next-record word of record `ref`.
template <typename NextOf>
void CheckNotesChain(int64_t noteRecords, DataProblems& problems, int32_t rin,
                     int32_t notesRef, NextOf nextOf) {
  RefSet met;
  for (int32_t ref = notesRef; ref != 0; ref = nextOf(ref)) {
    if (ref < 0 || ref >= noteRecords || !InsertRef(met, ref)) {
      ReportNotesChain(problems, rin, ref, ref >= 0 && ref < noteRecords);
      return;
    }
  }
}

// The bytes VisitRecords reads at a time, at most.
constexpr size_t kVisitBlockBytes = 64 * 1024;

// Reads `records` records of `length` bytes from record `from` on with one
// read, as VisitRecords does.
void ReadRecordRun(Database& database, DatabaseFile file, size_t length, int64_t from,
                   int64_t records, uint8_t* buffer);

// Reads records `first` to `last` of a data file of the open database front
// to back, many records to a read, into `block` (a buffer of its own: the
// file's image is left unread, so that a pass over a large file takes no
// more memory than the block), and gives each record's bytes to
// `visit(number, bytes)`. Bytes past the end of the file read as 0.
template <typename Visit>
void VisitRecords(Database& database, DatabaseFile file, size_t length, int64_t first,
                  int64_t last, std::vector<uint8_t>& block, Visit visit) {
  const int64_t blockRecords = std::max<int64_t>(1, int64_t(kVisitBlockBytes / length));
  block.resize(size_t(blockRecords) * length);
  for (int64_t from = first; from <= last; from += blockRecords) {
    const int64_t records = std::min(blockRecords, last - from + 1);
    ReadRecordRun(database, file, length, from, records, block.data());
    for (int64_t n = 0; n < records; ++n) visit(from + n, block.data() + size_t(n) * length);
  }
}

}  // namespace brisvane
