// The export from the command line:
//   brisvane --gedcom [--output FILE] DIRECTORY
// writes the whole database in DIRECTORY as one GEDCOM file to FILE
// (replaced whole; never one of the database's own files) or to standard
// output. The database is only read; no terminal is touched.
#pragma once

#include <string>
#include <vector>

namespace brisvane {

// Runs the export with the arguments after "--gedcom". Every problem of
// the data is reported once on standard error, as "brisvane: " and the
// problem. Returns the exit status: 0 when the database was written without
// a problem, 1 when problems were reported (the file is still written
// whole), 2 for a wrong command line, a directory that holds no database,
// or an output that cannot be written.
int RunGedcom(const std::vector<std::string>& arguments);

}  // namespace brisvane
