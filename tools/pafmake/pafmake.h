// The database maker: writes a PAF 2 database (INDIV2.DAT, MARR2.DAT,
// NAME2.DAT, NOTES2.DAT) from a plain description, for the bundled sample
// and for test fixtures. The description format is written up in
// doc/formats.md; in short:
//
//   individual 1
//     given Anna Maria
//     surname Ekström
//     sex F
//     birth ABT 5 Jan 1890 @ Dayton, , Ohio
//     note First line of the notes
//   marriage 1
//     husband 2
//     wife 1
//     married 3 Jun 1911 @ Dayton
//     children 4 5 6
//
// Every link is derived: each child's parents' marriage and next sibling
// from the children order, each person's first marriage and the husband's
// and wife's next-marriage chains from the order in which the marriages
// are listed. Raw overrides ("set", "count", "extra", "note-next") then
// build damaged databases.
#pragma once

#include <string>
#include <string_view>

#include "pafmake/descriptionerror.h"

namespace brisvane {

// The bytes of the four files.
struct DatabaseFiles {
  std::string individuals;  // INDIV2.DAT
  std::string marriages;    // MARR2.DAT
  std::string names;        // NAME2.DAT
  std::string notes;        // NOTES2.DAT
};

// Builds the four files in memory. Throws DescriptionError for a bad
// description (a fact that cannot be read, a marriage naming someone who is
// not described, a child in two families, ...).
DatabaseFiles BuildDatabase(std::string_view description);

// Builds the files and writes them into `hostDirectory`, which is created
// when it does not exist. Throws DescriptionError, or std::runtime_error
// when a file cannot be written.
void MakeDatabase(std::string_view description, const std::string& hostDirectory);

// A database in a fresh temporary directory, removed with everything in it
// when the value goes out of scope.
struct TempDatabase {
  std::string dir;  // the directory, ending with "/": a database directory
  TempDatabase() = default;
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;
  TempDatabase(TempDatabase&& other) noexcept;
  TempDatabase& operator=(TempDatabase&& other) noexcept;
  ~TempDatabase();
};

// Makes the database of `description` in a new directory under $TMPDIR (or
// /tmp). Throws as MakeDatabase.
TempDatabase MakeTempDatabase(std::string_view description);

}  // namespace brisvane
