// The database of one operation (a worksheet with its confirmation, a
// search with the worksheet it leads to, a RIN list, a directory check, a
// batch run, an export): its directory resolved once, and each of the four
// data files found and opened once, when it is first needed, and read
// through a FileImage (a cache of fixed size: the pages one worksheet needs
// at first, whole pieces for a pass or a batch, the whole file once the
// cache is full; see files/file_image.h);
// everything is closed when the operation's Database
// goes. Nothing is kept between
// operations, so each sees the files as they are when it runs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/dos_file.h"
#include "files/file_image.h"

namespace brisvane {

// The data files of a database, by index.
enum DatabaseFile : size_t {
  kIndividualsFile = 0,  // INDIV2.DAT
  kMarriagesFile = 1,    // MARR2.DAT
  kNamesFile = 2,        // NAME2.DAT
  kNotesFile = 3,        // NOTES2.DAT
};

// The file name of a data file, in capitals.
std::string_view DatabaseFileName(DatabaseFile file);

// A NAME2.DAT text as ReadNameText gives it, and in capitals as surnames are
// written on the worksheet (Cp437Capital: accented letters too; the name
// tree's comparisons fold a to z only, and never use it), each in a field of the stored text's full
// width (zeros after the text), so that it can be copied whole without a look
// at its length first.
struct NameField {
  static constexpr size_t kWidth = 17;
  char bytes[kWidth] = {};
  char upper[kWidth] = {};
  uint8_t length = 0;
  bool read = false;  // in the database's list: read in this operation
};

// The four data files of a database made in memory (from a GEDCOM file):
// their bytes as the files would hold them, never written once made, and
// the name the messages give the database (the file it was made from).
struct MemoryFiles {
  std::array<std::shared_ptr<const uint8_t[]>, 4> bytes;  // by DatabaseFile
  std::array<uint64_t, 4> sizes{};
  std::string name;
};

// An open database. Movable, not copyable; every reader takes it by
// reference. The entry point of an operation (see the top of this file) is
// the one place where a directory becomes a Database.
struct Database {
  std::string dir;        // the database directory as given (ends with a backslash)
  std::string hostDir;    // its host path, once resolved
  bool resolved = false;
  std::array<std::optional<FileImage>, 4> files;  // by DatabaseFile, once open
  // NAME2.DAT texts as ReadNameText gives them, by node number (up to
  // 65535), once read; a node above is read each time into `otherName`.
  std::vector<NameField> nameFields;
  NameField otherName;
  std::string nameText;  // the text ReadNameText gave last
  // The files made in memory, when the database is not a directory's:
  // then no file is ever opened.
  std::shared_ptr<const MemoryFiles> memory;
};

// A database for `databaseDir` (which ends with a backslash). Nothing is
// looked up or opened yet, so this never fails.
Database OpenDatabase(std::string_view databaseDir);

// A database whose files are `memory`'s; `dir` is the directory that
// stands for it (where its settings and RIN lists are), ending with a
// backslash.
Database OpenMemoryDatabase(std::string_view dir, std::shared_ptr<const MemoryFiles> memory);

// A database of the same files, opened again for an operation of its own
// (a directory's opens its files anew; one made in memory shares them).
Database ReopenDatabase(const Database& database);

// The image of a data file, opening it on first use. Failures throw as
// OpenForReading (a missing file 53, a missing directory 76, an unmapped
// drive 68, ...); a file that failed to open is looked for again next time.
// OpenDataFile is its first use, which opens the file.
FileImage& OpenDataFile(Database& database, DatabaseFile file);
inline FileImage& DataFileOf(Database& database, DatabaseFile file) {
  std::optional<FileImage>& image = database.files[file];
  return image ? *image : OpenDataFile(database, file);
}

// Whether the database has the data file: a directory's when the file is
// there, one made in memory always. Never throws.
bool HasDataFile(const Database& database, DatabaseFile file);

// The file a database made in memory was made from (its MemoryFiles'
// name); empty for a directory's.
std::string_view SourceFileOf(const Database& database);

// The highest record number of a data file that the database can use: every
// reference to a record (a RIN, a marriage, a name node, a notes record) is
// a 16-bit word. What a file holds past it is never read.
constexpr int32_t kHighestRecord = 65535;

// The number of `length`-byte records the data file holds, a partial last
// one included (opening it on first use), up to record kHighestRecord: at
// most kHighestRecord + 1, with the header.
int64_t RecordsIn(Database& database, DatabaseFile file, size_t length);

}  // namespace brisvane
