// What the program takes from its environment: read once, when it starts
// (cli/environment.h), checked there, and handed down to whoever needs it.
// Nothing below cli/ reads the environment itself (the terminal's TERM and
// locale aside, and the drive map, which the DOS paths read).
#pragma once

#include <string>

namespace brisvane {

// The environment's settings, each as checked at the start.
struct Environment {
  // BRISVANE_TODAY: a real date written MM-DD-YYYY that the worksheets,
  // the PDF and the GEDCOM header carry; empty: the clock's date.
  std::string today;
  // BRISVANE_PRINTER as given: the printer's device or file, "lp:QUEUE" or
  // "lp-raw:QUEUE"; empty: the default device.
  std::string printer;
  // BRISVANE_PRINTER_TIMEOUT: the printer's time limit in seconds; 0: the
  // default.
  int printerTimeout = 0;
  // BRISVANE_ENCODING=utf-8: the menus' file destination writes UTF-8 in
  // place of code page 437.
  bool fileUtf8 = false;
};

}  // namespace brisvane
