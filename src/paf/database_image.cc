/*
 * Loads the individual and marriage records of an open database into memory and checks how its
 * counts, file sizes and references agree. ReadDatabaseImage moves the Database into the image
 * first, so that later name and notes lookups go through the same open files. Of NAME2.DAT and
 * NOTES2.DAT it keeps only the record counts, against which references are then tested. What does
 * not fit goes through Report into the caller's DataProblems, and reading goes on with what is
 * there.
 */
#include "paf/database_image.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "files/dos_file.h"
#include "paf/names.h"
#include "files/dos_paths.h"

namespace brisvane {
namespace {

// Records 1 to `count` of a data file, as far as the file holds them,
// unpacked with `unpack` from the bytes VisitRecords reads: the file's image
// is left unread, so that the pass takes no room beyond the records.
template <typename Record, typename Unpack>
std::vector<Record, LargeAllocator<Record>> ReadAll(Database& database, DatabaseFile file, size_t length,
                            int32_t count, Unpack unpack) {
  // RecordsIn counts the header as record 0, so one less is the highest record number; the outer
  // max keeps an empty file at 0. With 3 records in the file and a count of 5, `held` and `last`
  // are 2 and the vector gets 3 elements, the first unused.
  int64_t held = std::max<int64_t>(RecordsIn(database, file, length) - 1, 0);
  int64_t last = std::min<int64_t>(std::max<int32_t>(count, 0), held);
  std::vector<Record, LargeAllocator<Record>> records(size_t(last) + 1);
  std::vector<uint8_t> block;
  VisitRecords(database, file, length, 1, last, block, [&](int64_t n, const uint8_t* bytes) {
    unpack(bytes, records[size_t(n)]);
  });
  return records;
}

void ReportShortFile(DataProblems& problems, DatabaseFile file, const char* what,
                     int32_t count, int32_t held) {
  // A count above kHighestRecord is compared as kHighestRecord, since ReportBeyondFormat reports
  // the excess itself.
  if (held >= std::min(count, kHighestRecord)) return;
  Report(problems, DamageKind::kCount, file, 0,
         std::string(DatabaseFileName(file)) + " counts " + std::to_string(count) + " " + what +
             " but holds " + std::to_string(held) + "; the others are not written",
         ProblemCost::kLost);
}

}  // namespace

void Report(DataProblems& problems, DamageKind kind, DatabaseFile file, int32_t record,
            const std::string& text, ProblemCost cost) {
  // Set before the duplicate test, so a lost problem counts even when a mended one of the same
  // text came first.
  if (cost == ProblemCost::kLost) problems.lost = true;
  if (problems.seen.insert(text).second) problems.list.push_back({kind, file, record, text, cost});
}

DatabaseImage ReadDatabaseImage(Database open, DataProblems& problems) {
  DatabaseImage image;
  image.database = std::move(open);
  Database& database = image.database;
  // The stored counts are kept beside the capped ones because the reports quote them and look for
  // what the cap hides.
  const int32_t storedIndividuals = ReadStoredCount(database, kIndividualsFile);
  const int32_t storedMarriages = ReadStoredCount(database, kMarriagesFile);
  image.individualCount = std::min(storedIndividuals, kHighestRecord);
  image.marriageCount = std::min(storedMarriages, kHighestRecord);
  image.individuals = ReadAll<IndividualRecord>(
      database, kIndividualsFile, kIndividualRecordLength, image.individualCount,
      [](const uint8_t* bytes, IndividualRecord& r) { UnpackIndividual(bytes, r); });
  image.marriages = ReadAll<MarriageRecord>(
      database, kMarriagesFile, kMarriageRecordLength, image.marriageCount,
      [](const uint8_t* bytes, MarriageRecord& r) { UnpackMarriage(bytes, r); });
  image.nameRecords = RecordsIn(database, kNamesFile, kNameRecordLength);
  // Without NOTES2.DAT `noteRecords` stays 0, so NoteInFile refuses every reference.
  if (HasDataFile(database, kNotesFile)) {
    image.noteRecords = RecordsIn(database, kNotesFile, kNoteRecordLength);
    image.haveNotes = true;
  }
  ReportShortFile(problems, kIndividualsFile, "individuals", storedIndividuals,
                  IndividualsHeld(image));
  ReportShortFile(problems, kMarriagesFile, "marriages", storedMarriages, MarriagesHeld(image));
  ReportBeyondFormat(database, problems, kIndividualsFile, kIndividualRecordLength,
                     storedIndividuals);
  ReportBeyondFormat(database, problems, kMarriagesFile, kMarriageRecordLength, storedMarriages);
  ReportBeyondFormat(database, problems, kNamesFile, kNameRecordLength, 0);
  if (image.haveNotes) {
    ReportBeyondFormat(database, problems, kNotesFile, kNoteRecordLength, 0);
  }
  return image;
}

void ReportBeyondFormat(Database& database, DataProblems& problems, DatabaseFile file,
                        size_t length, int32_t storedCount) {
  const std::string name(DatabaseFileName(file));
  const std::string highest = std::to_string(kHighestRecord);
  if (storedCount > kHighestRecord) {
    Report(problems, DamageKind::kCount, file, 0,
           name + " counts " + std::to_string(storedCount) + " records, more than the " +
               highest + " that a reference can name; none past " + highest + " is read",
           ProblemCost::kLost);
  }
  // Record 0 takes a place too, so a file may hold 65536 records, 0 to 65535, before this reports
  // anything.
  if (DataFileOf(database, file).size > (uint64_t(kHighestRecord) + 1) * length) {
    Report(problems, DamageKind::kCount, file, 0,
           name + " holds records past " + highest +
               ", which no reference can name; they are not read",
           ProblemCost::kLost);
  }
}

// ReadAll makes element 0 even when there are no records, which gives 0 here; an image not yet
// filled gives -1.
int32_t IndividualsHeld(const DatabaseImage& image) {
  return int32_t(image.individuals.size()) - 1;
}

int32_t MarriagesHeld(const DatabaseImage& image) { return int32_t(image.marriages.size()) - 1; }

bool NameReachable(const DatabaseImage& image, DataProblems& problems, DatabaseFile file,
                   int32_t record, std::string_view what, int part, int32_t ref) {
  return NameReachable(image.nameRecords, problems, file, record, what, part, ref);
}

bool NameReachable(int64_t nameRecords, DataProblems& problems, DatabaseFile file,
                   int32_t record, std::string_view what, int part, int32_t ref) {
  if (ref >= 0 && ref < nameRecords) return true;
  std::string text = (file == kIndividualsFile ? "RIN " : "marriage ") + std::to_string(record);
  text += ": ";
  if (part != 0) text += "part " + std::to_string(part) + " of ";
  text += what;
  Report(problems, DamageKind::kReference, file, record,
         text + " refers to name record " + std::to_string(ref) + ", beyond the end of NAME2.DAT",
         ProblemCost::kLost);
  return false;
}

bool NoteInFile(const DatabaseImage& image, int32_t ref) {
  return ref >= 0 && ref < image.noteRecords;
}

void CheckNotesChain(DatabaseImage& image, DataProblems& problems, int32_t rin,
                     int32_t notesRef) {
  FileImage& notes = DataFileOf(image.database, kNotesFile);
  CheckNotesChain(image.noteRecords, problems, rin, notesRef, [&](int32_t ref) {
    // Only the first two bytes of a record, its next-record word, are read. The template tests
    // `ref` against `noteRecords` before it asks for the next one, so the offset starts inside the
    // file.
    uint8_t next[2];
    ReadImage(notes, uint64_t(ref) * kNoteRecordLength, sizeof next, next);
    return DecodeReference(next);
  });
}

void ReportNotesChain(DataProblems& problems, int32_t rin, int32_t ref, bool loop) {
  const std::string who = "RIN " + std::to_string(rin);
  // A loop costs nothing, as each record of the chain was met before it closed; a reference past
  // the end points to notes that cannot be had.
  if (loop) {
    Report(problems, DamageKind::kLoop, kIndividualsFile, rin,
           who + ": its notes chain loops back to notes record " + std::to_string(ref),
           ProblemCost::kMended);
  } else {
    Report(problems, DamageKind::kNotes, kIndividualsFile, rin,
           who + ": its notes refer to notes record " + std::to_string(ref) +
               ", beyond the end of NOTES2.DAT",
           ProblemCost::kLost);
  }
}

void ReadRecordRun(Database& database, DatabaseFile file, size_t length, int64_t from,
                   int64_t records, uint8_t* buffer) {
  FileImage& image = DataFileOf(database, file);
  const size_t want = size_t(records) * length;
  size_t got = 0;
  const uint64_t offset = RecordOffset(image.file, from, length);
  if (image.whole) {
    ReadImage(image, offset, want, buffer);
    return;
  }
  // A read may give fewer bytes than asked for, so the loop goes on until the run is full, the
  // file's size is reached or a read gives nothing.
  while (got < want && offset + got < image.size) {
    const size_t read = ReadAt(image.file, offset + got, buffer + got,
                               size_t(std::min<uint64_t>(want - got, image.size - offset - got)));
    if (read == 0) break;
    got += read;
  }
  // VisitRecords uses one block for run after run, so bytes of the run before would otherwise be
  // unpacked as records. A run of 300 bytes with 250 in the file gets 50 zeros.
  std::memset(buffer + got, 0, want - got);
}

const std::string& NameText(DatabaseImage& image, int32_t ref) {
  static const std::string kNone;
  // `kNone` is static because a reference to it is returned. A bad reference passes silently here;
  // NameReachable is what reports it.
  if (ref == 0 || !NameInFile(image, ref)) return kNone;
  return ReadNameText(image.database, ref);
}

}  // namespace brisvane
