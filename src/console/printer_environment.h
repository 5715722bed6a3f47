// The printer as the environment names it: BRISVANE_PRINTER (a device or
// file path, default /dev/lp0; "lp:" and "lp:QUEUE" for PDF jobs to the
// default queue or to QUEUE, "lp-raw:" and "lp-raw:QUEUE" for raw jobs) and
// BRISVANE_PRINTER_TIMEOUT (the time limit in seconds, 1 or more).
#pragma once

#include <string>

#include "console/printer.h"

namespace brisvane {

// The printer's variables of the environment, as they are set; empty when
// not set (or set empty).
struct PrinterEnvironment {
  std::string printer;  // BRISVANE_PRINTER
  std::string timeout;  // BRISVANE_PRINTER_TIMEOUT
};

// Reads the printer's variables: the one place the printer port reads the
// environment.
PrinterEnvironment ReadPrinterEnvironment();

// The printer port the values name. A time limit that is not a number of 1
// or more leaves the default.
PrinterPort PrinterPortFor(const PrinterEnvironment& environment);

// PrinterPortFor(ReadPrinterEnvironment()).
PrinterPort PrinterPortFromEnvironment();

}  // namespace brisvane
