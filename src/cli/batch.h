// Worksheets without the menus, for scripts and batches:
//   brisvane --worksheet [--output FILE] [--printer] [--rin-list FILE]
//            DIRECTORY [RIN ...]
// writes, for each RIN, exactly the bytes that the file destination would
// append (or, with --printer, the printer byte stream) to FILE, appended, or
// to standard output. No terminal is touched.
#pragma once

#include "base/environment.h"
#include "cli/cmdline.h"

namespace brisvane {

// Runs the batch mode for a command line in the worksheet mode (its first
// operand the directory, the others RINs). Messages go to standard error.
// Returns the exit status: 0 when every worksheet was written, 1 when a RIN
// was skipped or a worksheet failed, 2 for a usage error or a directory that
// is not a database. The worksheets carry the date of the environment's
// `today` (the clock's when it is empty).
int RunBatch(const CommandLine& line, const Environment& environment);

}  // namespace brisvane
