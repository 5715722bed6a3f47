// What the program takes from its environment: read once, when it starts
// (cli/environment.h), checked there, and handed down to whoever needs it.
// Nothing below cli/ reads the environment itself (the terminal's TERM and
// locale aside).
#pragma once

#include <array>
#include <string>

namespace brisvane {

// The DOS drives A: to Z: as host directories (BRISVANE_DRIVE_A ..
// BRISVANE_DRIVE_Z), by letter from A; an empty directory is an unmapped
// drive. The DOS path functions (files/dos_paths.h) take it.
struct DriveMap {
  std::array<std::string, 26> directories;
};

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
  // BRISVANE_DRIVE_A .. BRISVANE_DRIVE_Z, each as given.
  DriveMap drives;
};

}  // namespace brisvane
