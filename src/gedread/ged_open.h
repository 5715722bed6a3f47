// A database location that names a GEDCOM file rather than a directory:
// the file read whole (only read, never written) and made into a database
// for each operation, its directory standing for the database directory
// (the settings file and the RIN lists lie beside the file).
#pragma once

#include <string>
#include <string_view>

#include "gedread/ged_database.h"
#include "paf/database.h"

namespace brisvane {

// A database location split: `dir` the directory (ending with a
// backslash, or empty for the current one), `gedcomFile` the GEDCOM file's
// path when the location names a file, else empty.
struct DatabaseLocation {
  std::string dir;
  std::string gedcomFile;
};

// The location of `named` (a DOS path as typed): a file that exists is a
// GEDCOM file in its directory; anything else is a directory, a closing
// backslash added. Never fails.
DatabaseLocation LocationOf(std::string_view named);

// Reads the GEDCOM file at `dosPath` whole and makes its database. A file
// that cannot be read throws RunError as the file layer does; a file that
// is no GEDCOM, or holds too many individuals, comes back refused.
GedcomDatabase ReadGedcomFile(std::string_view dosPath);

// The operation's database at `location`: a directory's (OpenDatabase),
// or the GEDCOM file's, read anew. A GEDCOM file that is refused throws
// RunError 53 with the reason.
Database OpenDatabaseAt(const DatabaseLocation& location);

// The text of a refusal for messages: "FILE: no GEDCOM file (it does not
// begin with a HEAD record)" or "FILE: it holds N individuals; ...".
std::string RefusalText(const GedcomDatabase& database, std::string_view name);

}  // namespace brisvane
