/*
 * Opens the four data files of a database, from a directory or from bytes in memory, and counts
 * their records. The Open functions just fill in a Database; a file's image is made when
 * DataFileOf first finds its slot empty and calls OpenDataFile. A set `memory` pointer decides
 * between the two kinds throughout.
 */
#include "paf/database.h"

#include <algorithm>

#include "base/runerror.h"
#include "files/dos_paths.h"
#include "paf/records.h"

namespace brisvane {

std::string_view DatabaseFileName(DatabaseFile file) {
  // In the order of DatabaseFile, whose values index it.
  static constexpr std::string_view kNames[] = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT",
                                                "NOTES2.DAT"};
  return kNames[file];
}

Database OpenDatabase(std::string_view databaseDir) {
  Database database;
  database.dir = databaseDir;
  return database;
}

Database OpenMemoryDatabase(std::string_view dir, std::shared_ptr<const MemoryFiles> memory) {
  Database database = OpenDatabase(dir);
  database.memory = std::move(memory);
  return database;
}

Database ReopenDatabase(const Database& database) {
  // Open images, name texts and the resolved path are left behind. A null `memory` gives a
  // directory's database again.
  return OpenMemoryDatabase(database.dir, database.memory);
}

FileImage& OpenDataFile(Database& database, DatabaseFile file) {
  std::optional<FileImage>& slot = database.files[file];
  if (database.memory) {
    const MemoryFiles& memory = *database.memory;
    slot = MemoryImage(memory.name + ": " + std::string(DatabaseFileName(file)),
                       memory.bytes[file], memory.sizes[file]);
    return *slot;
  }
  {
    const std::string& dir = database.dir;
    std::string_view name = DatabaseFileName(file);
    std::string hostPath;
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) {
      // Resolved once and then shared by the data files; the flag is set after HostPath has
      // returned.
      if (!database.resolved) {
        database.hostDir = HostPath(dir);
        database.resolved = true;
      }
      hostPath = HostPathIn(database.hostDir, name);
    } else {
      // With "C:\PAF\AB" the file looked for is "C:\PAF\ABINDIV2.DAT".
      hostPath = HostPath(dir + std::string(name));  // the name continues the text
    }
    // If the opening throws, the slot is still empty, so the next DataFileOf tries again.
    slot = ImageOf(OpenHostForReading(hostPath));
  }
  // The format's limit: a header and 65,535 records (6 MB of INDIV2.DAT,
  // 16 MB of NOTES2.DAT at the most). A run that fills the cache with
  // records at random reads the rest of such a file too: read whole.
  static constexpr size_t kRecordLengths[] = {kIndividualRecordLength, kMarriageRecordLength,
                                              kNameRecordLength, kNoteRecordLength};
  slot->wholeAtMost = uint64_t(65536) * kRecordLengths[file];
  return *slot;
}

bool HasDataFile(const Database& database, DatabaseFile file) {
  return database.memory != nullptr ||
         FileExists(database.dir + std::string(DatabaseFileName(file)));
}

std::string_view SourceFileOf(const Database& database) {
  return database.memory ? std::string_view(database.memory->name) : std::string_view();
}

int64_t RecordsIn(Database& database, DatabaseFile file, size_t length) {
  const uint64_t size = DataFileOf(database, file).size;
  // Rounds up: 250 bytes in records of 100 count as 3, and an empty file as 0. `length` must not
  // be zero.
  return int64_t(std::min<uint64_t>((size + length - 1) / length, uint64_t(kHighestRecord) + 1));
}

}  // namespace brisvane
