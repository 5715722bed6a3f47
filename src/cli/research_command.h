// The three research modes from the command line, none of which touches
// the terminal or writes the database:
//   brisvane --check [--format text|tsv] [--accepted FILE] [SET ...] DIRECTORY
// reports the damage and the implausible dates of the database
// (research/check.h) on standard output, less the accepted warnings
// (research/accepted.h);
//   brisvane --missing [--format text|tsv] [--limit N] [--rin-list-out FILE]
//            [--count-living] [--place TEXT] [SET ...] DIRECTORY [RIN ...]
// lists the individuals by the gaps of their worksheets (research/missing.h),
// and writes their RINs as a RIN list to FILE when asked; and
//   brisvane --end-of-line RIN [--format text|tsv] [--rin-list-out FILE]
//            DIRECTORY
// lists the ends of RIN's lines (research/end_of_line.h). A SET is
// --ancestors or --descendants (paf/people_set.h).
#pragma once

#include "base/environment.h"
#include "cli/cmdline.h"

namespace brisvane {

// Runs the check for a command line in the check mode. Returns the exit
// status: 0 whole and plausible, 1 warnings only, 3 damage, 2 for a
// directory that holds no database, a file that cannot be read or an
// output that cannot be written.
int RunCheck(const CommandLine& line);

// Runs the research list for a command line in the missing mode. Returns
// the exit status: 0 written, 1 a given RIN skipped (deleted or not in the
// database), 2 for a wrong RIN or --limit, a directory that holds no
// database, a file that cannot be read, or an output (the RIN list too)
// that cannot be written or is a file of the database.
int RunMissing(const CommandLine& line, const Environment& environment);

// Runs the ends of lines for a command line in the end-of-line mode
//   brisvane --end-of-line RIN [--format text|tsv] [--rin-list-out FILE]
//            DIRECTORY
// (research/end_of_line.h). Returns the exit status: 0 written, 2 for a
// wrong RIN, a RIN that is no individual of the database, a directory that
// holds no database, a file that cannot be read, or an output that cannot
// be written.
int RunEndOfLine(const CommandLine& line);

}  // namespace brisvane
