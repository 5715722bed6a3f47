/*
 * Turns the program's arguments into a CommandLine and then into an opened database, or into a
 * message saying why not. Two tables drive the parsing: kModes here and the option rows handed in
 * by the caller, joined into one getopt_long table whose codes lead back to their rows. Parsing
 * gathers first and judges afterwards, so the mode option may stand anywhere on the line. The
 * later functions resolve the directory or GEDCOM file and say themselves what is wrong, so false
 * from them means the reason was already dealt with. CommandLineLocation has to fill the location
 * before OpenCommandLineDatabase reads it.
 */
#include "cli/cmdline.h"

#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <string_view>

#include "base/cp437.h"
#include "base/runerror.h"
#include "base/text.h"
#include "cli/messages.h"
#include "files/dos_file.h"
#include "files/dos_paths.h"
#include "files/write_gate.h"
#include "paf/records.h"

namespace brisvane {
namespace {

// A mode of the program and the option that asks for it.
struct ModeRow {
  const char* name;     // the option, without "--"
  RunMode mode;
  // Tested against an option row's `modes` to decide whether that option may be given with this
  // mode.
  unsigned bit;         // its ModeMask bit
  bool oneDirectory;    // takes the directory alone, no RIN after it
  bool takesValue;      // the mode option takes a value (kept in `endOfLine`)
};

// A row's place is its getopt code less kFirstModeCode, so rows may be added or moved freely as
// long as the codes are worked out from this table. The order also shows in messages, which name
// the modes in table order.
constexpr ModeRow kModes[] = {
    {"worksheet", RunMode::kWorksheet, kInWorksheet, false, false},
    {"gedcom", RunMode::kGedcom, kInGedcom, true, false},
    {"check", RunMode::kCheck, kInCheck, true, false},
    {"missing", RunMode::kMissing, kInMissing, false, false},
    {"end-of-line", RunMode::kEndOfLine, kInEndOfLine, true, true},
};

const ModeRow* ModeOf(RunMode mode) {
  for (const ModeRow& row : kModes) {
    if (row.mode == mode) return &row;
  }
  // Modes that no option of the table asks for end here, kHelp and kVersion among them; callers
  // have to be ready for nullptr.
  return nullptr;
}

// A mode without a row counts as the menus, so an option whose `modes` holds kInMenus is accepted
// when no mode option is given.
unsigned ModeBit(RunMode mode) {
  const ModeRow* row = ModeOf(mode);
  return row != nullptr ? row->bit : kInMenus;
}

// The options of the given modes, for a message: "--worksheet or --gedcom".
std::string ModeNames(unsigned modes) {
  std::string names;
  for (const ModeRow& row : kModes) {
    if ((modes & row.bit) == 0) continue;
    names += (names.empty() ? "--" : " or --") + std::string(row.name);
  }
  return names;
}

// The codes getopt_long answers: 'h' for -h, then one for --help, one for
// --version, one for each mode and one for each row of the option table
// (codes of long options only from kHelpCode on, so that a refused one is
// told from a refused short option by its code).
constexpr int kHelpCode = 256;
constexpr int kVersionCode = 257;
constexpr int kFirstModeCode = 258;
// With the five modes above, the modes take 258 to 262 and the option rows start at 263: option
// row 3 answers 266. The same split reads optopt when a value is missing, so an `--end-of-line`
// that ends the line gives 262, below 263, and is looked up as kModes[4].
constexpr int kFirstOptionCode = kFirstModeCode + int(std::size(kModes));

// getopt_long's table for the program's options.
std::vector<option> LongOptions(std::span<const OptionRow> options) {
  // The null flag pointer in each entry makes getopt_long return the entry's code instead of
  // storing it. The entries keep the rows' name pointers, so the names must outlive the table.
  std::vector<option> table;
  table.push_back({"help", no_argument, nullptr, kHelpCode});
  table.push_back({"version", no_argument, nullptr, kVersionCode});
  for (size_t i = 0; i < std::size(kModes); ++i) {
    table.push_back({kModes[i].name, kModes[i].takesValue ? required_argument : no_argument,
                     nullptr, kFirstModeCode + int(i)});
  }
  for (size_t i = 0; i < options.size(); ++i) {
    table.push_back({options[i].name, options[i].takesValue ? required_argument : no_argument,
                     nullptr, kFirstOptionCode + int(i)});
  }
  // getopt_long finds the end of the table by this zero row; without it the library would read
  // past the vector.
  table.push_back({nullptr, 0, nullptr, 0});
  return table;
}

// Why getopt_long refused the argument `typed` (a long option that it does
// not know, is the prefix of several, or was given a value it does not take).
std::string LongOptionError(const std::string& typed, const std::vector<option>& table) {
  // The name is cut before any '='. In "--out=x" the '=' is at 5, so 3 characters are taken:
  // "out". Without '=' the count wraps to a huge number and substr stops at the end of the text.
  // `typed` must have at least its two dashes, or substr throws.
  const std::string name = typed.substr(2, typed.find('=', 2) - 2);
  std::string matches;
  int count = 0;
  for (const option& known : table) {
    // The closing row has no name to compare, and an empty name, as in "--=x", would be the
    // beginning of every option and be called ambiguous.
    if (known.name == nullptr || name.empty()) continue;
    if (std::string_view(known.name).substr(0, name.size()) == name) {
      matches += (count++ == 0 ? "--" : ", --") + std::string(known.name);
    }
  }
  if (count > 1) return "ambiguous option --" + name + " (" + matches + ")";
  // A single match also ends here: it is an option given a value it does not take, and the message
  // shows the argument whole, value included, as in "unknown option --help=x".
  return "unknown option " + typed;
}

// A value given to an option, kept until the mode is known.
struct GivenOption {
  // Points into the option table of the caller, which has to stay in place until the values are
  // applied.
  const OptionRow* row;
  std::string value;
};

// Starts from a fresh CommandLine, so a refused line carries its error and nothing of what was
// read before it.
CommandLine Refused(std::string error) {
  CommandLine line;
  line.error = std::move(error);
  return line;
}

}  // namespace

// Reads the whole line before judging it, then answers in this order: help, version, the first
// error met while reading, the options in the order they were given, and last the rules between
// options and operands. A refusal is returned in `error`, not thrown. The library's parsing state
// is global, so two calls must not overlap.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             std::span<const OptionRow> options) {
  CommandLine line;
  const ModeRow* firstMode = nullptr;
  std::vector<GivenOption> given;
  std::string firstError;
  // Reading goes on after an error, so that a later --help is still seen; the first error is the
  // one reported.
  auto refuse = [&](std::string error) {
    if (firstError.empty()) firstError = std::move(error);
  };
  bool help = false, version = false;

  // getopt_long reads a C argument vector, which it may change; it keeps
  // its place in the C library's own variables, set back here for each
  // line. "-" first: every operand comes back in its place (code 1), so
  // that operands keep their order whatever the environment asks of the
  // library; ":" next: a missing value is told apart, and the library
  // prints no message of its own.
  std::vector<std::string> copies;
  copies.reserve(arguments.size() + 1);
  copies.push_back("brisvane");
  copies.insert(copies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers are taken once all copies are in place. Growing `copies` after this could move
  // the strings and leave argv dangling.
  for (std::string& copy : copies) argv.push_back(copy.data());
  argv.push_back(nullptr);
  const int argc = int(copies.size());
  const std::vector<option> table = LongOptions(options);
  // In the GNU library 0, unlike 1, also resets the hidden scanning state and makes it read the
  // leading "-" of the option string afresh; scanning still begins after the program's name.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int code = getopt_long(argc, argv.data(), "-:h", table.data(), nullptr);
    if (code == -1) break;
    if (code == 1) {
      // "-" alone is neither an option nor, before "--", an operand.
      if (std::string_view(optarg) == "-") refuse("unknown option -");
      line.operands.emplace_back(optarg);
    } else if (code == 'h' || code == kHelpCode) {
      help = true;
    } else if (code == kVersionCode) {
      version = true;
    } else if (code >= kFirstModeCode && code < kFirstOptionCode) {
      const ModeRow& mode = kModes[code - kFirstModeCode];
      // The rows are compared by address, so repeating one mode is accepted and a repeated
      // `--end-of-line` keeps its last value. Two different modes are refused, and the message
      // names the first one given.
      if (firstMode != nullptr && firstMode != &mode) {
        refuse("--" + std::string(firstMode->name) + " and --" + mode.name +
               " cannot be given together");
      }
      if (firstMode == nullptr) firstMode = &mode;
      line.mode = mode.mode;
      if (mode.takesValue) line.endOfLine = optarg != nullptr ? optarg : "";
    } else if (code >= kFirstOptionCode) {
      const OptionRow& row = options[size_t(code - kFirstOptionCode)];
      const std::string value = optarg != nullptr ? optarg : "";
      // A joined form such as "--output=" arrives as an empty text rather than as a missing value,
      // so it is refused here, and `apply` does not see an empty value for an option that takes
      // one.
      if (row.takesValue && value.empty()) refuse("--" + std::string(row.name) + " needs a value");
      given.push_back({&row, value});
    } else if (code == ':') {
      // optopt: the option whose value is missing (only long ones take one).
      refuse("--" +
             std::string(optopt < kFirstOptionCode
                             ? kModes[size_t(optopt - kFirstModeCode)].name
                             : options[size_t(optopt - kFirstOptionCode)].name) +
             " needs a value");
    } else if (optopt == 0 || optopt >= kHelpCode) {
      // A long option that is unknown, ambiguous, or given a value it does
      // not take: the argument is the one just passed.
      refuse(LongOptionError(argv[size_t(optind - 1)], table));
    } else {
      // Below kHelpCode optopt is the character itself: "-x" gives 120 and the message "unknown
      // option -x".
      refuse("unknown option -" + std::string(1, char(optopt)));
    }
  }
  // Operands before "--" came through code 1, so what is left here stood after it. These are taken
  // as they are, which is how a name beginning with "-" can be given.
  for (int i = optind; i < argc; ++i) line.operands.emplace_back(argv[size_t(i)]);
  // Help comes before version and before any error, so a line with a wrong option and --help still
  // shows the help. The fresh CommandLine drops whatever else was read.
  if (help) {
    CommandLine shown;
    shown.mode = RunMode::kHelp;
    return shown;
  }
  if (version) {
    CommandLine shown;
    shown.mode = RunMode::kVersion;
    return shown;
  }
  if (!firstError.empty()) return Refused(firstError);

  // The mode is settled only now, so an option written before its mode option is judged like one
  // written after it. The first option that does not fit, or whose `apply` fails, ends the
  // parsing.
  for (const GivenOption& option : given) {
    if ((option.row->modes & ModeBit(line.mode)) == 0) {
      return Refused("--" + std::string(option.row->name) + " is an option of " +
                     ModeNames(option.row->modes));
    }
    std::string error;
    if (!option.row->apply(line, option.value, error)) return Refused(error);
  }
  // The rules from here on compare fields that the options' `apply` fills in, so they have to
  // follow the loop above.
  if (line.printer && line.pdf) return Refused("--printer and --pdf cannot be given together");
  // One operand is the directory; a second would be a RIN, and a RIN list or a set would name RINs
  // as well.
  if (line.blank && (line.operands.size() > 1 || !line.rinList.empty() || !line.sets.empty())) {
    return Refused("--blank writes the blank worksheet alone, for no RIN");
  }
  // The menus have no row and skip these checks, so there the directory may be left out.
  if (const ModeRow* mode = ModeOf(line.mode)) {
    if (line.operands.empty() || line.operands[0].empty()) {
      return Refused("--" + std::string(mode->name) + " needs the database directory");
    }
    if (mode->oneDirectory && line.operands.size() > 1) {
      return Refused("--" + std::string(mode->name) + " takes one directory, not " +
                     line.operands[1]);
    }
  }
  return line;
}

// The error can quote what was typed, so it goes through PrintableText before it is shown.
std::string UsageMessage(const std::string& error) {
  return "brisvane: " + PrintableText(error) +
         "\nTry 'brisvane --help' for more information.\n";
}

// A single literal with static lifetime, which the caller must not free. The adjoining pieces are
// joined with nothing between them, so each line carries its own "\n". Nothing ties the text to
// kModes or to the option table: a new or renamed option has to be written here too, in the usage
// lines and in the list.
const char* HelpText() {
  return "Usage: brisvane [--] [DIRECTORY]\n"
         "       brisvane --worksheet [--output FILE] [--printer | --pdf] [--rin-list FILE]\n"
         "                [--encoding cp437|utf-8] [SET ...] [--] DIRECTORY [RIN ...]\n"
         "       brisvane --worksheet --blank [--output FILE] [--printer | --pdf]\n"
         "                [--] DIRECTORY\n"
         "       brisvane --gedcom [--gedcom-version 5.5.1|7] [--output FILE]\n"
         "                [--private-living] [SET ...] [--] DIRECTORY\n"
         "       brisvane --check [--format text|tsv] [--accepted FILE] [SET ...]\n"
         "                [--] DIRECTORY\n"
         "       brisvane --missing [--format text|tsv] [--limit N] [--rin-list-out FILE]\n"
         "                [--count-living] [--place TEXT] [SET ...]\n"
         "                [--] DIRECTORY [RIN ...]\n"
         "       brisvane --end-of-line RIN [--format text|tsv] [--rin-list-out FILE]\n"
         "                [--] DIRECTORY\n"
         "  where SET is --ancestors RIN[:N] or --descendants RIN[:N]\n"
         "\n"
         "Writes family research worksheets from a PAF 2 database (INDIV2.DAT,\n"
         "MARR2.DAT, NAME2.DAT, NOTES2.DAT) in DIRECTORY. The database is only read.\n"
         "\n"
         "Without --worksheet, --gedcom, --check, --missing or --end-of-line it runs\n"
         "on the terminal (80x25 or larger) with menus, and asks for the\n"
         "directory when none is given.\n"
         "DIRECTORY may be a DOS-style path such as C:\\PAF\\DATA, with the drives\n"
         "mapped by the environment variables BRISVANE_DRIVE_A .. BRISVANE_DRIVE_Z.\n"
         "DIRECTORY may also name a GEDCOM file (5.5.1, 5.5 or 7.0), which is then\n"
         "read as the database and never written.\n"
         "\n"
         "With --worksheet it writes one worksheet for each RIN, without menus\n"
         "and without the terminal, for scripts. With --gedcom it writes the\n"
         "whole database as one GEDCOM file (UTF-8) for another program:\n"
         "GEDCOM 5.5.1, or 7.0 with --gedcom-version 7.\n"
         "With --check it reports every damage of the database and every date\n"
         "that cannot be right, one line each, and a summary line of counts.\n"
         "With --missing it lists the individuals (with RINs: those and their\n"
         "families) by the number of facts their worksheets show with\n"
         "underscores, most first, with the years and the place to look in; the\n"
         "presumed living (no death or burial, born less than 100 years ago) are\n"
         "not counted for their death and burial. With --end-of-line it lists the\n"
         "ancestors of RIN whose parents are not recorded.\n"
         "\n"
         "  --worksheet        write worksheets without the menus\n"
         "  --gedcom           write the database as one GEDCOM file\n"
         "  --output FILE      append the worksheets (--pdf, --gedcom: write the\n"
         "                     file, replacing it) to FILE instead of standard output\n"
         "                     (--output - is standard output; --worksheet\n"
         "                     --output lp:, lp:QUEUE, lp-raw:QUEUE: the run as one\n"
         "                     print queue job)\n"
         "  --printer          write the printer's byte stream (margins, codes,\n"
         "                     form feeds) instead of the file's\n"
         "  --pdf              write one PDF of all the worksheets, laid out as the\n"
         "                     printer prints them (--output FILE: replaced once\n"
         "                     whole; standard output only when not a terminal)\n"
         "  --rin-list FILE    also write one for each RIN listed in FILE, read\n"
         "                     as they are written (- reads standard input)\n"
         "  --encoding utf-8   write UTF-8 instead of code page 437 (the default,\n"
         "                     --encoding cp437)\n"
         "  --check            check the database for damage and implausible dates\n"
         "  --missing          list what the worksheets still leave to research\n"
         "  --format tsv       (--check, --missing, --end-of-line) one tab-separated\n"
         "                     row per line\n"
         "  --limit N          (--missing) keep the first N rows\n"
         "  --rin-list-out FILE  (--missing, --end-of-line) also write the rows' RINs,\n"
         "                     in order, as a RIN list for --rin-list or \"3.  File input\"\n"
         "  --end-of-line RIN  list the ends of RIN's lines of ancestors\n"
         "  --ancestors RIN[:N]  (--worksheet, --gedcom, --check, --missing) only RIN\n"
         "                     and its ancestors, N generations (all without :N)\n"
         "  --descendants RIN[:N]  the same for RIN and its descendants\n"
         "  --count-living     (--missing) count the death and burial blanks of the\n"
         "                     presumed living too\n"
         "  --place TEXT       (--missing) keep the rows with a gap in a place that\n"
         "                     contains TEXT\n"
         "  --accepted FILE    (--check) leave out the warnings FILE lists, one a\n"
         "                     line as --format tsv writes them (RIN and kind)\n"
         "  --private-living   (--gedcom) write the presumed living as \"Living\",\n"
         "                     with no dates, places or notes\n"
         "  --blank            (--worksheet) write the blank worksheet, to fill in\n"
         "                     by hand\n"
         "  --gedcom-version 7 write GEDCOM 7.0 instead of 5.5.1 (the default,\n"
         "                     --gedcom-version 5.5.1)\n"
         "  --                 end of the options\n"
         "  -h, --help         show this text\n"
         "  --version          show the version\n"
         "A value may also be joined to its option by =, as in --output=sheets.txt,\n"
         "and a long option cut short to a beginning that names it alone (--work).\n"
         "\n"
         "The printer is the device or file named by BRISVANE_PRINTER (default\n"
         "/dev/lp0), or the print queue, which is handed PDF: lp: for the default\n"
         "queue, lp:QUEUE for another (lp-raw: and lp-raw:QUEUE hand it the\n"
         "printer's bytes). BRISVANE_PRINTER_TIMEOUT sets the printer's time limit\n"
         "(seconds, default 60). BRISVANE_TODAY=MM-DD-YYYY fixes the date on the\n"
         "worksheets and on the PDF, and the day the presumed living are counted\n"
         "from. BRISVANE_ENCODING=utf-8 writes the menus' output file in UTF-8\n"
         "(default cp437). To a terminal, worksheets are\n"
         "written in the locale's encoding.\n"
         "\n"
         "Exit status: 0 all done (with --gedcom, warnings about a damaged\n"
         "database included); 1 the fatal error screen of the menus, a worksheet\n"
         "not written, data that --gedcom could not export (the rest still\n"
         "written), --check found warnings only, or --missing skipped a RIN;\n"
         "2 a wrong command line, BRISVANE_TODAY, BRISVANE_ENCODING or\n"
         "BRISVANE_PRINTER_TIMEOUT, a set of a RIN that is no individual, an\n"
         "--accepted file that cannot be read, menus without a terminal, a\n"
         "directory that holds no database, a file that cannot be read, an\n"
         "output that is a file of the database, or an output that cannot be\n"
         "written (of --worksheet: found before its first worksheet);\n"
         "3 --check found damage; 130 Ctrl+C in the menus.\n"
         "See brisvane(1).\n";
}

void NamesInCodePage(CommandLine& line) {
  for (size_t i = 0; i < line.operands.size(); ++i) {
    // With a mode option only the first operand is a path; in the menus each operand is converted.
    if (i > 0 && line.mode != RunMode::kMenus) break;  // the RINs
    line.operands[i] = HostNameToDos(line.operands[i]);
  }
  line.output = HostNameToDos(line.output);
  line.rinList = HostNameToDos(line.rinList);
  line.accepted = HostNameToDos(line.accepted);
}

// True means that the run must not write there, and the reason has already been said. An empty
// `output` stands for standard output, which is checked by its descriptor, so that a shell
// redirection onto one of the database's files is found as well.
bool OutputIsDatabaseFile(const DatabaseLocation& location, const std::string& output) {
  const WriteGate gate = DatabaseWriteGate(location.drives, location.dir, location.gedcomFile);
  const bool guarded =
      output.empty() ? IsGuardedDescriptor(gate, STDOUT_FILENO) : IsGuarded(gate, output);
  if (guarded) Complain((output.empty() ? "standard output" : ShownName(output)) + ": " + gate.reason);
  return guarded;
}

// Leaves in `dir` the name with a separator at its end, so that file names can be appended
// directly: "C:\PAF" becomes "C:\PAF\", while a name ending in "/" stays as it is. `dir` is set
// even when the answer is false. `named` must not be empty, since its last character is read;
// ParseCommandLine refuses an empty directory for the modes of kModes.
bool CommandLineDirectory(const DriveMap& drives, const std::string& named, std::string& dir) {
  dir = named;
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  if (DirectoryExists(drives, dir)) return true;
  // DirectoryExists gives only yes or no. CheckDirectory is called for the RunError that it may
  // throw, which holds the reason; if it throws none, the general message is used.
  try {
    CheckDirectory(drives, dir);
    Complain(ShownName(named) + ": not a directory that can be read");
  } catch (const RunError& error) {
    Complain(FailureText(error));
  }
  return false;
}

// Three files make a directory a database here. NOTES2.DAT is not asked for, so a directory
// without it is accepted.
bool CommandLineDatabase(const DriveMap& drives, const std::string& named, std::string& dir) {
  if (!CommandLineDirectory(drives, named, dir)) return false;
  if (FileExists(drives, dir + "NAME2.DAT") && FileExists(drives, dir + "INDIV2.DAT") &&
      FileExists(drives, dir + "MARR2.DAT")) {
    return true;
  }
  Complain(ShownName(named) + ": does not contain a PAF database");
  return false;
}

// Standard error is detached before anything is said, so that the message does not go into the
// database's file. The message then goes out by ShowText, but only if standard output is not
// guarded too; when both are, the answer is true with nothing said.
bool StandardErrorIsDatabaseFile(const DatabaseLocation& location) {
  const WriteGate gate = DatabaseWriteGate(location.drives, location.dir, location.gedcomFile);
  if (!IsGuardedDescriptor(gate, STDERR_FILENO)) return false;
  DetachStandardError();
  if (!IsGuardedDescriptor(gate, STDOUT_FILENO)) {
    ShowText("brisvane: standard error: " + gate.reason + "\n");
  }
  return true;
}

// `directoryOnly` accepts a readable directory without looking for the PAF files in it. A GEDCOM
// file needs neither check, as LocationOf has already recognized it.
bool CommandLineLocation(const DriveMap& drives, const std::string& named,
                         DatabaseLocation& location, bool directoryOnly) {
  location = LocationOf(drives, named);
  const bool found = !location.gedcomFile.empty() ||
                     (directoryOnly ? CommandLineDirectory(drives, named, location.dir)
                                    : CommandLineDatabase(drives, named, location.dir));
  // This check comes last because its gate is built from the location's directory, which the calls
  // above fill in.
  return found && !StandardErrorIsDatabaseFile(location);
}

// `named` serves only the messages; what is opened comes from `location`. `reading` may be null,
// and it is left untouched for a PAF directory. When the answer is false, `database` has not been
// assigned.
bool OpenCommandLineDatabase(const std::string& named, const DatabaseLocation& location,
                             Database& database, GedcomReading* reading) {
  if (location.gedcomFile.empty()) {
    // Outside the try below: a RunError thrown while a PAF directory is opened passes on to the
    // caller, while one from a GEDCOM file is said here and becomes false.
    database = OpenDatabase(location.drives, location.dir);
    return true;
  }
  try {
    GedcomDatabase gedcom = ReadGedcomFile(location.drives, location.gedcomFile);
    // A refusal is a result and not an exception, so it has to be tested before the files are
    // moved out of `gedcom`.
    if (gedcom.refusal != GedcomRefusal::kNone) {
      Complain(RefusalText(gedcom, ShownName(named)));
      return false;
    }
    database = OpenMemoryDatabase(location.drives, location.dir, std::move(gedcom.files));
    if (reading != nullptr) *reading = std::move(gedcom.reading);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return false;
  }
  return true;
}

}  // namespace brisvane
