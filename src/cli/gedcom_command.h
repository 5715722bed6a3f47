// The export from the command line:
//   brisvane --gedcom [--gedcom-version 5.5.1|7] [--output FILE] DIRECTORY
// writes the whole database in DIRECTORY as one GEDCOM file to FILE
// (replaced whole; never one of the database's own files) or to standard
// output. The database is only read; no terminal is touched.
#pragma once

#include "base/environment.h"
#include "cli/cmdline.h"

namespace brisvane {

// Runs the export for a command line in the GEDCOM mode (its one operand
// the directory, `output` the file or empty, `gedcom7` the form).
// Every problem of the data is reported once on standard error, as
// "brisvane: " and the problem, all in one write. Returns the exit status:
// 0 when the database was written whole, warnings or none; 1 when data
// could not be exported (a loss, see ProblemCost; the file is still written
// whole); 2 for a directory that holds no database, a database that cannot
// be read, or an output that cannot be written. The text is written a piece
// at a time as it is made; a file is replaced only once it is whole, so on
// a failure the old file stays, while standard output keeps what was
// written before a read failure part way. The header carries the date of
// the environment's `today` (the clock's when it is empty).
int RunGedcom(const CommandLine& line, const Environment& environment);

}  // namespace brisvane
