// The printer as the environment names it: BRISVANE_PRINTER (a device or
// file path, default /dev/lp0; "lp:" and "lp:QUEUE" for PDF jobs to the
// default queue or to QUEUE, "lp-raw:" and "lp-raw:QUEUE" for raw jobs) and
// BRISVANE_PRINTER_TIMEOUT (the time limit in seconds, 1 or more). The
// program reads and checks both once at the start (cli/environment.h) and
// makes its port from them here.
#pragma once

#include <string>

#include "console/printer.h"

namespace brisvane {

// The printer's settings of the environment.
struct PrinterEnvironment {
  std::string printer;  // BRISVANE_PRINTER; empty: the default device
  int timeout = 0;      // BRISVANE_PRINTER_TIMEOUT in seconds; 0: the default
};

// The printer port the values name; a time limit below 1 leaves the
// default.
PrinterPort PrinterPortFor(const PrinterEnvironment& environment);

}  // namespace brisvane
