#include "flow/batch.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/runerror.h"
#include "console/text.h"
#include "flow/rinlist.h"
#include "flow/settings_file.h"
#include "paf/database.h"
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

// The run's output, opened for the first worksheet and closed when the run
// ends: the output file or standard output, which takes each worksheet's
// bytes in one write; for the printer's bytes the printer port holds the
// descriptor instead.
// The size above which the gathered worksheets are written out.
constexpr size_t kOutputPiece = 256 * 1024;

struct BatchOutput {
  Console& console;
  std::string path;  // empty: standard output
  bool printer = false;
  DosFile file;      // the file destination's bytes
  bool open = false;

  BatchOutput(Console& c, std::string p, bool printerBytes)
      : console(c), path(std::move(p)), printer(printerBytes) {}
  BatchOutput(const BatchOutput&) = delete;
  BatchOutput& operator=(const BatchOutput&) = delete;
  ~BatchOutput() {
    console.printer.held = false;
    PrinterClose(console);
  }
};

// Opens the output unless it is open; failures are RunErrors.
void OpenBatchOutput(BatchOutput& output) {
  if (output.open) return;
  PrinterPort& port = output.console.printer;
  if (output.printer && output.path.empty()) {
    DosFile out = OpenStandardOutput();
    port.device = out.path;
    port.fd = out.fd;
    out.fd = -1;
    port.held = true;
  } else if (output.printer) {
    PrinterOpen(output.console);
    port.held = true;
  } else {
    output.file = output.path.empty() ? OpenStandardOutput() : OpenForAppending(output.path);
  }
  output.open = true;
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
  // The whole run is one access to the database: each file is opened once.
  Database database = OpenDatabase(dir);
  WorksheetSettings settings;
  try {
    if (!FileExists(dir + "NAME2.DAT")) throw RunError{kErrFileNotFound, ""};
    settings.individualCount = ReadRecordCount(database, kIndividualsFile);
    settings.marriageCount = ReadRecordCount(database, kMarriagesFile);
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
  settings.outputFile = options.output;

  Console console;  // headless: nothing is shown, no key is asked for
  console.printer.device = OutputHostPath(options.output);
  BatchOutput output(console, options.output, options.printer);
  IndividualRecord individual;
  MarriageRecord marriage;
  // The file destination's bytes, gathered over several worksheets and
  // written in large pieces; always written out before a message, so that
  // messages and worksheets keep their order where both go to one place.
  std::string pending;
  pending.reserve(2 * kOutputPiece);  // a piece and the worksheet that fills it
  WorksheetScratch scratch;
  bool allWritten = true;
  auto writePending = [&]() -> bool {
    if (pending.empty()) return true;
    try {
      WriteAll(output.file, pending);
    } catch (const RunError& error) {
      pending.clear();
      if (options.output.empty()) {
        Complain("standard output: " + Describe(RunError{kErrDeviceIO, "standard output"}));
        return false;
      }
      Complain("cannot write " + options.output + ": " + Describe(error));
      allWritten = false;
      return true;
    }
    pending.clear();
    return true;
  };
  auto complain = [&](const std::string& text) -> bool {
    if (!writePending()) return false;
    Complain(text);
    allWritten = false;
    return true;
  };
  for (const RinListEntry& entry : options.rins) {
    if (!entry.valid) {
      if (!complain("\"" + entry.text + "\" is not a RIN; skipped")) return 1;
      continue;
    }
    if (entry.rin < 1 || entry.rin > settings.individualCount) {
      if (!complain("RIN " + entry.text + " is not in the database (RINs run from 1 to " +
                    std::to_string(settings.individualCount) + "); skipped")) {
        return 1;
      }
      continue;
    }
    std::optional<RunError> failure;
    try {
      ReadIndividual(database, entry.rin, individual);
      if (individual.sex == 'D') {
        if (!complain("RIN " + entry.text + " is a deleted record; skipped")) return 1;
        continue;
      }
      OpenBatchOutput(output);
      // What is built before a failure, too, goes out as it would stay in
      // an output file.
      WriteWorksheet(console, database, settings, entry.rin, individual, marriage, {7, 1},
                     {14, 4}, options.printer ? nullptr : &pending, &scratch);
    } catch (const RunError& error) {
      failure = error;
    }
    if (failure) {
      PrinterClose(console);
      if (!complain("RIN " + entry.text + ": " + Describe(*failure))) return 1;
    } else if (pending.size() >= kOutputPiece && !writePending()) {
      return 1;
    }
  }
  if (!writePending()) return 1;
  return allWritten ? 0 : 1;
}

}  // namespace brisvane
