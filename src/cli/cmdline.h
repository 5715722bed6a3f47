// The command line. Three modes: the menus on the terminal (the default),
// worksheets without menus (--worksheet) and the GEDCOM export (--gedcom);
// the mode option may stand anywhere, and so may every other option.
//
//   brisvane [DIRECTORY]
//   brisvane --worksheet [--output FILE] [--printer | --pdf] [--rin-list FILE]
//            [--encoding cp437|utf-8] DIRECTORY [RIN ...]
//   brisvane --gedcom [--gedcom-version 5.5.1|7] [--output FILE] DIRECTORY
//   brisvane --check [--format text|tsv] DIRECTORY
//   brisvane --missing [--format text|tsv] [--limit N] [--rin-list-out FILE]
//            DIRECTORY [RIN ...]
//   brisvane --end-of-line RIN [--format text|tsv] [--rin-list-out FILE]
//            DIRECTORY
//   brisvane --help | --version
//
// --ancestors RIN[:N] and --descendants RIN[:N] choose the people of
// --worksheet, --gedcom, --check and --missing.
//
// The line is read by the C library's getopt_long, as GNU tools read
// theirs: a long option may be cut to any prefix that names it alone
// ("--work" for --worksheet); "--" ends the options: every argument after it
// is an operand, so that a directory or RIN that begins with "-" can still
// be named. Any other argument that begins with "-" and is not an option of
// the mode, or a prefix of two options, is a usage error. An option that
// takes a value takes the next argument, or the text after "="
// ("--output=FILE").
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "gedread/ged_open.h"
#include "paf/people_set.h"
#include "cli/option_table.h"

namespace brisvane {

// What the command line asks for.
enum class RunMode { kMenus, kWorksheet, kGedcom, kCheck, kMissing, kEndOfLine, kHelp, kVersion };

// The character set worksheets are written in by the batch mode.
enum class OutputEncoding { kCp437, kUtf8 };

// A parsed command line. When `error` is not empty the line is refused:
// `error` says why in a few words (without the program's name), and the
// caller prints it with the usage line and ends with status 2.
struct CommandLine {
  RunMode mode = RunMode::kMenus;
  std::string output;                   // --output FILE; empty: none
  bool printer = false;                 // --printer
  bool pdf = false;                     // --pdf
  std::string rinList;                  // --rin-list FILE; empty: none
  OutputEncoding encoding = OutputEncoding::kCp437;  // --encoding
  std::string format;                   // --format (text or tsv); empty: text
  std::string limit;                    // --limit N, as given; empty: none
  std::string rinListOut;               // --rin-list-out FILE; empty: none
  bool gedcom7 = false;                 // --gedcom-version 7 (or 7.0)
  std::vector<SetRequest> sets;         // --ancestors, --descendants, in order
  bool countLiving = false;             // --count-living
  std::string place;                    // --place TEXT; empty: every place
  std::string accepted;                 // --accepted FILE; empty: none
  bool privateLiving = false;           // --private-living
  bool blank = false;                   // --blank
  std::string endOfLine;                // --end-of-line RIN, as given
  std::vector<std::string> operands;    // the directory, then the RINs
  std::string error;
};

// The names of a parsed command line in code page 437, as the program holds
// every name: the directory (in the menus, every operand, since they are
// joined into one), --output, --rin-list and --accepted, each taken from UTF-8 with a
// character the code page cannot show as '?' (which still finds it on
// disk). The RINs stay as they were given.
void NamesInCodePage(CommandLine& line);

// Parses the arguments after the program's name against the option table.
// --help and --version win over everything else before "--", errors
// included. The options are applied in the order given, after the mode is
// known; the last of an option given twice wins.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             std::span<const OptionRow> options = ProgramOptions());

// The usage error for a refused command line, as GNU tools give it: the
// line "brisvane: <error>" (the error shown as PrintableText shows it),
// then "Try 'brisvane --help' for more information.", each with its line
// end.
std::string UsageMessage(const std::string& error);

// The text of --help: both modes and every option.
const char* HelpText();

// Whether the output named `output`, or standard output when `output` is
// empty, is a file of the database at `location` (one of the four data
// files of its directory, or one of their names; the GEDCOM file), which
// is never written; when it is, says so on standard error. The modes call
// it before any output.
bool OutputIsDatabaseFile(const DatabaseLocation& location, const std::string& output);

// Whether standard error is a file of the database at `location` (as
// OutputIsDatabaseFile judges an output). When it is, nothing more goes to
// it: /dev/null takes its place, and the refusal is said on standard
// output (unless that is a file of the database too). The run then ends
// with status 2, before anything else is said.
bool StandardErrorIsDatabaseFile(const DatabaseLocation& location);

// The database directory named on the command line, in `dir` with a
// closing separator. False, with the reason said on standard error, when it
// is not a directory that can be read.
bool CommandLineDirectory(const DriveMap& drives, const std::string& named, std::string& dir);

// CommandLineDirectory for a directory that must hold a database: false,
// with "NAMED: does not contain a PAF database" on standard error, also
// when INDIV2.DAT, MARR2.DAT or NAME2.DAT is not there.
bool CommandLineDatabase(const DriveMap& drives, const std::string& named, std::string& dir);

// The database named on the command line: a GEDCOM file (any file that
// exists), or a directory as CommandLineDatabase checks it (as
// CommandLineDirectory when `directoryOnly`, for the batch, which checks
// its files itself). False, with the reason said, when it is neither, and
// when standard error is a file of it (StandardErrorIsDatabaseFile).
// `drives` is what the drive letters name; the location keeps it.
bool CommandLineLocation(const DriveMap& drives, const std::string& named,
                         DatabaseLocation& location, bool directoryOnly = false);

// The operation's database at `location`: a directory's, or the GEDCOM
// file's, read and made into one (its reading into `reading` when that is
// given). False, with "NAMED: " and the reason on standard error, for a
// GEDCOM file that cannot be read, is no GEDCOM or holds too many
// individuals.
bool OpenCommandLineDatabase(const std::string& named, const DatabaseLocation& location,
                             Database& database, GedcomReading* reading = nullptr);

}  // namespace brisvane
