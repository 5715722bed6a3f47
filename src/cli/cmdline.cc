#include "cli/cmdline.h"

#include <cstdio>
#include <string_view>

#include "base/cp437.h"
#include "base/runerror.h"
#include "files/dos_paths.h"

namespace brisvane {
namespace {

// The options and the modes they belong to.
enum ModeMask : unsigned {
  kInMenus = 1,
  kInWorksheet = 2,
  kInGedcom = 4,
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
    {"--rin-list", true, kInWorksheet},
    {"--encoding", true, kInWorksheet},
};

const KnownOption* FindOption(std::string_view name) {
  for (const KnownOption& known : kOptions) {
    if (name == known.name) return &known;
  }
  return nullptr;
}

unsigned ModeBit(RunMode mode) {
  switch (mode) {
    case RunMode::kWorksheet: return kInWorksheet;
    case RunMode::kGedcom: return kInGedcom;
    default: return kInMenus;
  }
}

const char* ModeOptionName(RunMode mode) {
  return mode == RunMode::kGedcom ? "--gedcom" : "--worksheet";
}

// The options of the given modes, for a message: "--worksheet or --gedcom".
std::string ModeNames(unsigned modes) {
  std::string names;
  if (modes & kInWorksheet) names = "--worksheet";
  if (modes & kInGedcom) names += names.empty() ? "--gedcom" : " or --gedcom";
  return names;
}

bool ParseEncoding(std::string_view text, OutputEncoding& encoding) {
  bool utf8 = false;
  if (!EncodingNamed(text, utf8)) return false;
  encoding = utf8 ? OutputEncoding::kUtf8 : OutputEncoding::kCp437;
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
    } else if (arg == "--worksheet" || arg == "--gedcom") {
      RunMode mode = arg == "--gedcom" ? RunMode::kGedcom : RunMode::kWorksheet;
      if (line.mode != RunMode::kMenus && line.mode != mode && firstError.empty()) {
        firstError = "--worksheet and --gedcom cannot be given together";
      }
      line.mode = mode;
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
    } else if (name == "--rin-list") {
      line.rinList = option.value;
    } else if (!ParseEncoding(option.value, line.encoding)) {
      return Refused("--encoding takes cp437 or utf-8, not " + option.value);
    }
  }
  if (line.mode != RunMode::kMenus) {
    if (line.operands.empty() || line.operands[0].empty()) {
      return Refused(std::string(ModeOptionName(line.mode)) +
                     " needs the database directory");
    }
    if (line.mode == RunMode::kGedcom && line.operands.size() > 1) {
      return Refused("--gedcom takes one directory, not " + line.operands[1]);
    }
  }
  return line;
}

std::string UsageMessage(const std::string& error) {
  return "brisvane: " + error +
         " (usage: brisvane [DIRECTORY], brisvane --worksheet [OPTION ...] "
         "DIRECTORY [RIN ...], or brisvane --gedcom [--output FILE] DIRECTORY; "
         "see brisvane --help)";
}

const char* HelpText() {
  return "Usage: brisvane [--] [DIRECTORY]\n"
         "       brisvane --worksheet [--output FILE] [--printer] [--rin-list FILE]\n"
         "                [--encoding cp437|utf-8] [--] DIRECTORY [RIN ...]\n"
         "       brisvane --gedcom [--output FILE] [--] DIRECTORY\n"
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
         "\n"
         "  --worksheet        write worksheets without the menus\n"
         "  --gedcom           write the database as one GEDCOM file\n"
         "  --output FILE      append the worksheets (--gedcom: write the file,\n"
         "                     replacing it) to FILE instead of standard output\n"
         "  --printer          write the printer's byte stream (margins, codes,\n"
         "                     form feeds) instead of the file's\n"
         "  --rin-list FILE    also write one for each RIN listed in FILE, read\n"
         "                     as they are written (- reads standard input)\n"
         "  --encoding utf-8   write UTF-8 instead of code page 437 (the default,\n"
         "                     --encoding cp437)\n"
         "  --                 end of the options\n"
         "  -h, --help         show this text\n"
         "  --version          show the version\n"
         "A value may also be joined to its option by =, as in --output=sheets.txt.\n"
         "\n"
         "The printer is the device or file named by BRISVANE_PRINTER (default\n"
         "/dev/lp0), or the print queue: lp: for the default queue, lp:QUEUE for\n"
         "another. BRISVANE_TODAY=MM-DD-YYYY fixes the date on the worksheets.\n"
         "BRISVANE_ENCODING=utf-8 writes the menus' output file in UTF-8 (default\n"
         "cp437). To a terminal, worksheets are written in the locale's encoding.\n"
         "\n"
         "Exit status: 0 all done; 1 the fatal error screen of the menus, or a\n"
         "worksheet not written or a damaged database (the rest still written);\n"
         "2 a wrong command line, BRISVANE_TODAY or BRISVANE_ENCODING, a directory\n"
         "that holds no database, or a file that cannot be read (with --gedcom,\n"
         "or written);\n"
         "130 Ctrl+C in the menus.\n"
         "See brisvane(1).\n";
}

void NamesInCodePage(CommandLine& line) {
  for (size_t i = 0; i < line.operands.size(); ++i) {
    if (i > 0 && line.mode != RunMode::kMenus) break;  // the RINs
    line.operands[i] = HostNameToDos(line.operands[i]);
  }
  line.output = HostNameToDos(line.output);
  line.rinList = HostNameToDos(line.rinList);
}

std::string ShownName(const std::string& name) { return DosNameToHost(name); }

void Complain(const std::string& text) {
  std::fprintf(stderr, "brisvane: %s\n", text.c_str());
}

bool CommandLineDirectory(const std::string& named, std::string& dir) {
  dir = named;
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  if (DirectoryExists(dir)) return true;
  try {
    CheckDirectory(dir);
    Complain(ShownName(named) + ": not a directory that can be read");
  } catch (const RunError& error) {
    Complain(FailureText(error));
  }
  return false;
}

}  // namespace brisvane
