#include "flow/batch.h"

#include <cstdio>
#include <string_view>

#include "console/console.h"
#include "console/runerror.h"
#include "console/text.h"
#include "flow/rinlist.h"
#include "flow/settings_file.h"
#include "paf/dosfs.h"
#include "paf/records.h"
#include "worksheet/worksheet.h"

namespace brisvane {
namespace {

void Complain(const std::string& text) {
  std::fprintf(stderr, "brisvane: %s\n", text.c_str());
}

std::string Describe(const RunError& error) {
  std::string text = "error number " + std::to_string(error.number);
  if (!error.detail.empty()) text += " (" + error.detail + ")";
  return text;
}

// A word of the input as it can be shown in a message: control bytes as ?.
std::string Shown(const std::string& word) {
  std::string shown = word;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return shown;
}

struct BatchOptions {
  std::string output;       // empty: standard output
  bool printer = false;
  std::string rinList;      // empty: none
  std::string directory;
  std::vector<RinListEntry> rins;  // from the command line
};

bool ParseOptions(const std::vector<std::string>& arguments,
                  BatchOptions& options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (arg == "--output" || arg == "--rin-list") {
      if (i + 1 >= arguments.size()) {
        Complain(arg + " needs a file name");
        return false;
      }
      (arg == "--output" ? options.output : options.rinList) = arguments[++i];
    } else if (arg == "--printer") {
      options.printer = true;
    } else if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
      Complain("unknown option " + arg);
      return false;
    } else if (options.directory.empty()) {
      options.directory = arg;
    } else {
      RinListEntry entry;
      entry.text = arg;
      entry.valid = !arg.empty() && ParseNumberLine(arg, entry.rin);
      options.rins.push_back(entry);
    }
  }
  if (options.directory.empty()) {
    Complain("--worksheet needs the database directory");
    return false;
  }
  return true;
}

// A scratch file, deleted at the end.
struct ScratchOutput {
  std::string path;
  ~ScratchOutput() {
    if (path.empty()) return;
    try {
      DeleteFile(path);
    } catch (const RunError&) {
    }
  }
};

// Moves what the scratch file holds to standard output and empties it.
void CopyToStandardOutput(const std::string& path) {
  std::string bytes = ReadWholeFile(path);
  EmptyFile(path);
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    throw RunError{kErrDeviceIO, "standard output"};
  }
}

// The printer port takes a host path; the output file is a DOS path.
std::string OutputHostPath(const std::string& path) {
  try {
    return HostPath(path);
  } catch (const RunError&) {
    return path;
  }
}

}  // namespace

int RunBatch(const std::vector<std::string>& arguments) {
  BatchOptions options;
  if (!ParseOptions(arguments, options)) return 2;

  std::string dir = options.directory;
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  if (!DirectoryExists(dir)) {
    Complain("the directory " + options.directory + " does not exist");
    return 2;
  }
  WorksheetSettings settings;
  try {
    if (!FileExists(dir + "NAME2.DAT")) throw RunError{kErrFileNotFound, ""};
    settings.individualCount = ReadRecordCount(dir, "INDIV2.DAT");
    settings.marriageCount = ReadRecordCount(dir, "MARR2.DAT");
  } catch (const RunError&) {
    Complain("the directory " + options.directory +
             " does not contain a PAF database");
    return 2;
  }

  // The settings file is only read here: an incomplete one is not used,
  // and, unlike in the menus, not deleted either.
  try {
    if (FileExists(dir + "KELDOR.CFG")) LoadSettingsFile(dir, settings);
  } catch (const RunError& error) {
    Complain("cannot read KELDOR.CFG: " + Describe(error));
    return 2;
  }
  // The list is read as the worksheets are written, one RIN at a time, so
  // that it may be a pipe ("-" is standard input) or of any length.
  RinListReader list;
  bool haveList = !options.rinList.empty();
  try {
    if (haveList) {
      list = RinListFrom(options.rinList == "-" ? StandardInputStream()
                                                : OpenStream(options.rinList));
    }
  } catch (const RunError& error) {
    Complain("cannot read " + options.rinList + ": " + Describe(error));
    return 2;
  }
  if (!options.output.empty() && IsDatabaseFile(dir, options.output)) {
    Complain(options.output + " is a file of the PAF database; it is never written");
    return 2;
  }

  settings.databaseDir = PadTo(dir, 60);
  settings.outputTarget = options.printer ? kOutputPrinter : kOutputFile;
  // For standard output each worksheet is written to a scratch file and
  // then copied out, so that the bytes follow whatever the stream held.
  ScratchOutput scratch;
  std::string destination = options.output;
  try {
    if (destination.empty()) destination = scratch.path = CreateScratchFile();
  } catch (const RunError& error) {
    Complain("cannot make a scratch file: " + Describe(error));
    return 2;
  }
  settings.outputFile = destination;

  Console console;  // headless: nothing is shown, no key is asked for
  console.printer.device = OutputHostPath(destination);
  IndividualRecord individual;
  MarriageRecord marriage;
  bool allWritten = true;
  // Writes the worksheet of one entry; false when standard output fails.
  auto writeEntry = [&](const RinListEntry& entry) {
    if (entry.cutShort) {
      Complain("\"" + Shown(entry.text) + "...\" is not a RIN (cut short after " +
               std::to_string(kRinWordLimit) + " characters); skipped");
      allWritten = false;
      return true;
    }
    if (!entry.valid) {
      Complain("\"" + Shown(entry.text) + "\" is not a RIN; skipped");
      allWritten = false;
      return true;
    }
    if (entry.rin < 1 || entry.rin > settings.individualCount) {
      Complain("RIN " + entry.text + " is not in the database (RINs run from 1 to " +
               std::to_string(settings.individualCount) + "); skipped");
      allWritten = false;
      return true;
    }
    try {
      ReadIndividual(dir, entry.rin, individual);
      if (individual.sex == 'D') {
        Complain("RIN " + entry.text + " is a deleted record; skipped");
        allWritten = false;
        return true;
      }
      WriteWorksheet(console, settings, entry.rin, individual, marriage);
    } catch (const RunError& error) {
      PrinterClose(console);
      Complain("RIN " + entry.text + ": " + Describe(error));
      allWritten = false;
    }
    // What was written, also before a failure, goes out as it would stay
    // in an output file, and not into the next worksheet.
    if (scratch.path.empty()) return true;
    try {
      CopyToStandardOutput(scratch.path);
    } catch (const RunError& error) {
      Complain("standard output: " + Describe(error));
      return false;
    }
    return true;
  };
  for (const RinListEntry& entry : options.rins) {
    if (!writeEntry(entry)) return 1;
  }
  if (haveList) {
    RinListEntry entry;
    for (;;) {
      try {
        if (!ReadRinListEntry(list, entry)) break;
      } catch (const RunError& error) {
        Complain("cannot read " + options.rinList + ": " + Describe(error));
        return 1;
      }
      if (entry.empty) continue;  // an empty line writes nothing
      if (!writeEntry(entry)) return 1;
    }
  }
  return allWritten ? 0 : 1;
}

}  // namespace brisvane
