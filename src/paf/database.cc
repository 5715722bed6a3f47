#include "paf/database.h"

#include <algorithm>

#include "base/runerror.h"
#include "files/dos_paths.h"

namespace brisvane {

std::string_view DatabaseFileName(DatabaseFile file) {
  static constexpr std::string_view kNames[] = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT",
                                                "NOTES2.DAT"};
  return kNames[file];
}

Database OpenDatabase(std::string_view databaseDir) {
  Database database;
  database.dir = databaseDir;
  return database;
}

Database SharedDatabase(const Database& database, size_t mostPieces) {
  Database copy;
  copy.dir = database.dir;
  copy.hostDir = database.hostDir;
  copy.resolved = database.resolved;
  copy.shared = true;
  for (size_t f = 0; f < database.files.size(); ++f) {
    if (database.files[f]) copy.files[f] = SharedImage(*database.files[f], mostPieces);
  }
  return copy;
}

FileImage& OpenDataFile(Database& database, DatabaseFile file) {
  std::optional<FileImage>& slot = database.files[file];
  if (database.shared) {
    throw RunError{kErrFileNotFound, std::string(DatabaseFileName(file)) + ": not open"};
  }
  {
    const std::string& dir = database.dir;
    std::string_view name = DatabaseFileName(file);
    std::string hostPath;
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) {
      if (!database.resolved) {
        database.hostDir = HostPath(dir);
        database.resolved = true;
      }
      hostPath = HostPathIn(database.hostDir, name);
    } else {
      hostPath = HostPath(dir + std::string(name));  // the name continues the text
    }
    slot = ImageOf(OpenHostForReading(hostPath));
  }
  return *slot;
}

int64_t RecordsIn(Database& database, DatabaseFile file, size_t length) {
  const uint64_t size = DataFileOf(database, file).size;
  return int64_t(std::min<uint64_t>((size + length - 1) / length, uint64_t(kHighestRecord) + 1));
}

}  // namespace brisvane
