// The command line. Three modes: the menus on the terminal (the default),
// worksheets without menus (--worksheet) and the GEDCOM export (--gedcom);
// the mode option may stand anywhere, and so may every other option.
//
//   brisvane [DIRECTORY]
//   brisvane --worksheet [--output FILE] [--printer] [--rin-list FILE]
//            [--encoding cp437|utf-8] DIRECTORY [RIN ...]
//   brisvane --gedcom [--output FILE] DIRECTORY
//   brisvane --help | --version
//
// "--" ends the options: every argument after it is an operand, so that a
// directory or RIN that begins with "-" can still be named. Any other
// argument that begins with "-" and is not an option of the mode is a
// usage error. An option that takes a value takes the next argument, or
// the text after "=" ("--output=FILE").
#pragma once

#include <string>
#include <vector>

namespace brisvane {

// What the command line asks for.
enum class RunMode { kMenus, kWorksheet, kGedcom, kHelp, kVersion };

// The character set worksheets are written in by the batch mode.
enum class OutputEncoding { kCp437, kUtf8 };

// A parsed command line. When `error` is not empty the line is refused:
// `error` says why in a few words (without the program's name), and the
// caller prints it with the usage line and ends with status 2.
struct CommandLine {
  RunMode mode = RunMode::kMenus;
  std::string output;                   // --output FILE; empty: none
  bool printer = false;                 // --printer
  std::string rinList;                  // --rin-list FILE; empty: none
  OutputEncoding encoding = OutputEncoding::kCp437;  // --encoding
  std::vector<std::string> operands;    // the directory, then the RINs
  std::string error;
};

// The names of a parsed command line in code page 437, as the program holds
// every name: the directory (in the menus, every operand, since they are
// joined into one), --output and --rin-list, each taken from UTF-8 with a
// character the code page cannot show as '?' (which still finds it on
// disk). The RINs stay as they were given.
void NamesInCodePage(CommandLine& line);

// A name held in code page 437 as a message shows it (UTF-8).
std::string ShownName(const std::string& name);

// Parses the arguments after the program's name. --help and --version win
// over everything else before "--", errors included.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The one-line usage message for a refused command line:
// "brisvane: <error> (usage: ...; see brisvane --help)".
std::string UsageMessage(const std::string& error);

// The text of --help: both modes and every option.
const char* HelpText();

// Writes "brisvane: TEXT" and a line end on standard error: the form of
// every message of the modes without menus.
void Complain(const std::string& text);

// The database directory named on the command line, in `dir` with a
// closing separator. False, with the reason said on standard error, when it
// is not a directory that can be read.
bool CommandLineDirectory(const std::string& named, std::string& dir);

}  // namespace brisvane
