// The option table of the modes: one row for each option, saying which
// modes take it and how it goes into the CommandLine (cli/cmdline.h).
#pragma once

#include <span>
#include <string>

namespace brisvane {

struct CommandLine;

// The modes an option belongs to, as bits of OptionRow::modes.
enum ModeMask : unsigned {
  kInMenus = 1,
  kInWorksheet = 2,
  kInGedcom = 4,
  kInCheck = 8,
  kInMissing = 16,
  kInEndOfLine = 32,
};

// One option of a mode, a row of the option table: its long name (without
// "--"), whether a value follows it, the modes that take it, and the
// function that puts it into the CommandLine (`value` is "" for an option
// without one); `apply` answers false, with `error` saying why, for a value
// it refuses. An option is added with one row in ProgramOptions' table (and
// its field in CommandLine, its line in HelpText).
struct OptionRow {
  const char* name;
  bool takesValue;
  unsigned modes;  // ModeMask bits
  bool (*apply)(CommandLine& line, const std::string& value, std::string& error);
};

// The options of the modes (--help, --version and the mode options
// themselves are not rows of it).
std::span<const OptionRow> ProgramOptions();

}  // namespace brisvane
