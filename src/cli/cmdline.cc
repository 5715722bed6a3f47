#include "cli/cmdline.h"

#include <cstdio>
#include <string_view>

#include "base/runerror.h"
#include "files/dos_paths.h"

namespace brisvane {
namespace {

// The options and the modes they belong to.
enum ModeMask : unsigned {
  kInMenus = 1,
  kInWorksheet = 2,
  kInGedcom = 4,
  kInCheck = 8,
  kInMissing = 16,
};

// A known option: its name, whether a value follows it, and the modes it
// belongs to.
struct KnownOption {
  const char* name;
  bool takesValue;
  unsigned modes;  // ModeMask bits of the modes that take it
};

constexpr KnownOption kOptions[] = {
    {"--output", true, kInWorksheet | kInGedcom},
    {"--printer", false, kInWorksheet},
    {"--pdf", false, kInWorksheet},
    {"--rin-list", true, kInWorksheet},
    {"--encoding", true, kInWorksheet},
    {"--format", true, kInCheck | kInMissing},
    {"--limit", true, kInMissing},
    {"--rin-list-out", true, kInMissing},
    {"--gedcom-version", true, kInGedcom},
};

// The mode options, by RunMode.
struct ModeOption {
  const char* name;
  RunMode mode;
  unsigned bit;
};

constexpr ModeOption kModes[] = {
    {"--worksheet", RunMode::kWorksheet, kInWorksheet},
    {"--gedcom", RunMode::kGedcom, kInGedcom},
    {"--check", RunMode::kCheck, kInCheck},
    {"--missing", RunMode::kMissing, kInMissing},
};

const ModeOption* FindMode(std::string_view name) {
  for (const ModeOption& known : kModes) {
    if (name == known.name) return &known;
  }
  return nullptr;
}

const KnownOption* FindOption(std::string_view name) {
  for (const KnownOption& known : kOptions) {
    if (name == known.name) return &known;
  }
  return nullptr;
}

unsigned ModeBit(RunMode mode) {
  for (const ModeOption& known : kModes) {
    if (known.mode == mode) return known.bit;
  }
  return kInMenus;
}

const char* ModeOptionName(RunMode mode) {
  for (const ModeOption& known : kModes) {
    if (known.mode == mode) return known.name;
  }
  return "";
}

// The options of the given modes, for a message: "--worksheet or --gedcom".
std::string ModeNames(unsigned modes) {
  std::string names;
  for (const ModeOption& known : kModes) {
    if ((modes & known.bit) == 0) continue;
    if (!names.empty()) names += " or ";
    names += known.name;
  }
  return names;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool ParseEncoding(std::string_view text, OutputEncoding& encoding) {
  std::string lower;
  for (char c : text) lower += LowerAscii(c);
  if (lower == "cp437" || lower == "ibm437" || lower == "437") {
    encoding = OutputEncoding::kCp437;
  } else if (lower == "utf-8" || lower == "utf8") {
    encoding = OutputEncoding::kUtf8;
  } else {
    return false;
  }
  return true;
}

// A value given to an option, kept until the mode is known.
struct GivenOption {
  const KnownOption* known;
  std::string value;
};

CommandLine Refused(std::string error) {
  CommandLine line;
  line.error = std::move(error);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::vector<GivenOption> given;
  std::string firstError;
  bool help = false, version = false, optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      line.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (const ModeOption* mode = FindMode(arg)) {
      if (line.mode != RunMode::kMenus && line.mode != mode->mode && firstError.empty()) {
        firstError = std::string(ModeOptionName(line.mode)) + " and " + arg +
                     " cannot be given together";
      }
      line.mode = mode->mode;
    } else {
      std::string name = arg, value;
      size_t equals = arg.find('=');
      bool inlineValue = arg.rfind("--", 0) == 0 && equals != std::string::npos;
      if (inlineValue) {
        name = arg.substr(0, equals);
        value = arg.substr(equals + 1);
      }
      const KnownOption* known = FindOption(name);
      if (known == nullptr || (inlineValue && !known->takesValue)) {
        if (firstError.empty()) firstError = "unknown option " + arg;
        continue;
      }
      if (known->takesValue && !inlineValue) {
        if (i + 1 >= arguments.size()) {
          if (firstError.empty()) firstError = name + " needs a value";
          continue;
        }
        value = arguments[++i];
      }
      if (known->takesValue && value.empty() && firstError.empty()) {
        firstError = name + " needs a value";
      }
      given.push_back({known, value});
    }
  }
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

  for (const GivenOption& option : given) {
    const std::string name = option.known->name;
    if ((option.known->modes & ModeBit(line.mode)) == 0) {
      return Refused(name + " is an option of " + ModeNames(option.known->modes));
    }
    if (name == "--output") {
      line.output = option.value;
    } else if (name == "--printer") {
      line.printer = true;
    } else if (name == "--pdf") {
      line.pdf = true;
    } else if (name == "--rin-list") {
      line.rinList = option.value;
    } else if (name == "--format") {
      if (option.value != "text" && option.value != "tsv") {
        return Refused("--format takes text or tsv, not " + option.value);
      }
      line.format = option.value;
    } else if (name == "--limit") {
      line.limit = option.value;
    } else if (name == "--rin-list-out") {
      line.rinListOut = option.value;
    } else if (name == "--gedcom-version") {
      if (option.value == "7" || option.value == "7.0") {
        line.gedcom7 = true;
      } else if (option.value == "5.5.1") {
        line.gedcom7 = false;
      } else {
        return Refused("--gedcom-version takes 5.5.1 or 7, not " + option.value);
      }
    } else if (!ParseEncoding(option.value, line.encoding)) {
      return Refused("--encoding takes cp437 or utf-8, not " + option.value);
    }
  }
  if (line.printer && line.pdf) return Refused("--printer and --pdf cannot be given together");
  if (line.mode != RunMode::kMenus) {
    if (line.operands.empty() || line.operands[0].empty()) {
      return Refused(std::string(ModeOptionName(line.mode)) +
                     " needs the database directory");
    }
    if ((line.mode == RunMode::kGedcom || line.mode == RunMode::kCheck) &&
        line.operands.size() > 1) {
      return Refused(std::string(ModeOptionName(line.mode)) + " takes one directory, not " +
                     line.operands[1]);
    }
  }
  return line;
}

std::string UsageMessage(const std::string& error) {
  return "brisvane: " + error +
         " (usage: brisvane [DIRECTORY], brisvane --worksheet [OPTION ...] "
         "DIRECTORY [RIN ...], or brisvane --gedcom [--gedcom-version 7] [--output FILE] "
         "DIRECTORY; "
         "also brisvane --check DIRECTORY and brisvane --missing DIRECTORY [RIN ...]; "
         "see brisvane --help)";
}

const char* HelpText() {
  return "Usage: brisvane [--] [DIRECTORY]\n"
         "       brisvane --worksheet [--output FILE] [--printer | --pdf] [--rin-list FILE]\n"
         "                [--encoding cp437|utf-8] [--] DIRECTORY [RIN ...]\n"
         "       brisvane --gedcom [--gedcom-version 5.5.1|7] [--output FILE]\n"
         "                [--] DIRECTORY\n"
         "       brisvane --check [--format text|tsv] [--] DIRECTORY\n"
         "       brisvane --missing [--format text|tsv] [--limit N] [--rin-list-out FILE]\n"
         "                [--] DIRECTORY [RIN ...]\n"
         "\n"
         "Writes family research worksheets from a PAF 2 database (INDIV2.DAT,\n"
         "MARR2.DAT, NAME2.DAT, NOTES2.DAT) in DIRECTORY. The database is only read.\n"
         "\n"
         "Without --worksheet or --gedcom it runs on the terminal (80x25 or\n"
         "larger) with menus, and asks for the directory when none is given.\n"
         "DIRECTORY may be a DOS-style path such as C:\\PAF\\DATA, with the drives\n"
         "mapped by the environment variables BRISVANE_DRIVE_A .. BRISVANE_DRIVE_Z.\n"
         "\n"
         "With --worksheet it writes one worksheet for each RIN, without menus\n"
         "and without the terminal, for scripts. With --gedcom it writes the\n"
         "whole database as one GEDCOM 5.5.1 file (UTF-8) for another program.\n"
         "With --check it reports every damage of the database and every date\n"
         "that cannot be right, one line each, and a summary line of counts\n"
         "(exit status 0 whole, 1 warnings only, 3 damage). With --missing it\n"
         "lists the individuals (with RINs: those and their families) by the\n"
         "number of facts their worksheets show with underscores, most first.\n"
         "whole database as one GEDCOM file (UTF-8) for another program:\n"
         "GEDCOM 5.5.1, or 7.0 with --gedcom-version 7.\n"
         "\n"
         "  --worksheet        write worksheets without the menus\n"
         "  --gedcom           write the database as one GEDCOM file\n"
         "  --output FILE      append the worksheets (--gedcom: write the file,\n"
         "                     replacing it) to FILE instead of standard output\n"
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
         "  --format tsv       (--check, --missing) one tab-separated row per line\n"
         "  --limit N          (--missing) keep the first N rows\n"
         "  --rin-list-out FILE  (--missing) also write the rows' RINs, in order,\n"
         "                     as a RIN list for --rin-list or \"3.  File input\"\n"
         "  --gedcom-version 7 write GEDCOM 7.0 instead of 5.5.1 (the default,\n"
         "                     --gedcom-version 5.5.1)\n"
         "  --                 end of the options\n"
         "  -h, --help         show this text\n"
         "  --version          show the version\n"
         "A value may also be joined to its option by =, as in --output=sheets.txt.\n"
         "\n"
         "The printer is the device or file named by BRISVANE_PRINTER (default\n"
         "/dev/lp0), or the print queue, which is handed PDF: lp: for the default\n"
         "queue, lp:QUEUE for another (lp-raw: and lp-raw:QUEUE hand it the\n"
         "printer's bytes). BRISVANE_PRINTER_TIMEOUT sets the printer's time limit\n"
         "(seconds, default 60). BRISVANE_TODAY=MM-DD-YYYY fixes the date on the\n"
         "worksheets and on the PDF.\n"
         "\n"
         "Exit status: 0 all done; 1 the fatal error screen of the menus, or a\n"
         "worksheet not written or a damaged database (the rest still written),\n"
         "or --check found warnings only, or --missing skipped a RIN; 3 --check\n"
         "found damage;\n"
         "Exit status: 0 all done (with --gedcom, warnings about a damaged\n"
         "database included); 1 the fatal error screen of the menus, a worksheet\n"
         "not written, or data that --gedcom could not export (the rest still\n"
         "written);\n"
         "2 a wrong command line or BRISVANE_TODAY, a directory that holds no\n"
         "database, or a file that cannot be read (with --gedcom, or written);\n"
         "130 Ctrl+C in the menus.\n"
         "See brisvane(1).\n";
}

void Complain(const std::string& text) {
  std::fprintf(stderr, "brisvane: %s\n", text.c_str());
}

void ComplainAll(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += "brisvane: " + text + "\n";
  std::fwrite(all.data(), 1, all.size(), stderr);
}

bool CommandLineDirectory(const std::string& named, std::string& dir) {
  dir = named;
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  if (DirectoryExists(dir)) return true;
  try {
    CheckDirectory(dir);
    Complain(named + ": not a directory that can be read");
  } catch (const RunError& error) {
    Complain(FailureText(error));
  }
  return false;
}

bool CommandLineDatabase(const std::string& named, std::string& dir) {
  if (!CommandLineDirectory(named, dir)) return false;
  if (FileExists(dir + "NAME2.DAT") && FileExists(dir + "INDIV2.DAT") &&
      FileExists(dir + "MARR2.DAT")) {
    return true;
  }
  Complain(named + ": does not contain a PAF database");
  return false;
}

}  // namespace brisvane
