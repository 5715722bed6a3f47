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

struct BatchOptions {
  std::string output;       // empty: standard output
  bool printer = false;
  std::string rinList;      // empty: none
  std::string directory;
  std::vector<RinListEntry> rins;  // from the command line, then the list
};

BatchOptions OptionsOf(const CommandLine& line) {
  BatchOptions options;
  options.output = line.output;
  options.printer = line.printer;
  options.rinList = line.rinList;
  options.directory = line.operands.at(0);
  for (size_t i = 1; i < line.operands.size(); ++i) {
    RinListEntry entry;
    entry.text = line.operands[i];
    entry.valid = !entry.text.empty() && ParseNumberLine(entry.text, entry.rin);
    options.rins.push_back(entry);
  }
  return options;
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

int RunBatch(const CommandLine& line) {
  BatchOptions options = OptionsOf(line);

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
    if (FileExists(dir + "KELDOR.CFG")) {
      WorksheetSettings read = settings;
      if (ApplySettingsText(ReadWholeFile(dir + "KELDOR.CFG"), read)) {
        settings = read;
      }
    }
  } catch (const RunError& error) {
    Complain("cannot read KELDOR.CFG: " + Describe(error));
    return 2;
  }
  try {
    if (!options.rinList.empty()) {
      std::string text = ReadWholeFile(options.rinList);
      for (const RinListEntry& entry : ParseRinList(text)) {
        if (!entry.empty) options.rins.push_back(entry);  // an empty line writes nothing
      }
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
  for (const RinListEntry& entry : options.rins) {
    if (!entry.valid) {
      Complain("\"" + entry.text + "\" is not a RIN; skipped");
      allWritten = false;
      continue;
    }
    if (entry.rin < 1 || entry.rin > settings.individualCount) {
      Complain("RIN " + entry.text + " is not in the database (RINs run from 1 to " +
               std::to_string(settings.individualCount) + "); skipped");
      allWritten = false;
      continue;
    }
    try {
      ReadIndividual(dir, entry.rin, individual);
      if (individual.sex == 'D') {
        Complain("RIN " + entry.text + " is a deleted record; skipped");
        allWritten = false;
        continue;
      }
      WriteWorksheet(console, settings, entry.rin, individual, marriage);
    } catch (const RunError& error) {
      PrinterClose(console);
      Complain("RIN " + entry.text + ": " + Describe(error));
      allWritten = false;
    }
    // What was written, also before a failure, goes out as it would stay
    // in an output file, and not into the next worksheet.
    if (scratch.path.empty()) continue;
    try {
      CopyToStandardOutput(scratch.path);
    } catch (const RunError& error) {
      Complain("standard output: " + Describe(error));
      return 1;
    }
  }
  return allWritten ? 0 : 1;
}

}  // namespace brisvane
