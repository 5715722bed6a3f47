#include "cli/batch.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "base/cp437.h"
#include "base/runerror.h"
#include "base/text.h"
#include "cli/batch_print.h"
#include "cli/batch_run.h"
#include "console/terminal_text.h"
#include "files/byte_stream.h"
#include "files/dos_file.h"
#include "files/file_image.h"
#include "files/dos_paths.h"
#include "files/replacement.h"
#include "worksheet/rinlist.h"
#include "worksheet/settings_file.h"
#include "paf/dates.h"
#include "paf/people_set.h"

namespace brisvane {
namespace {

BatchOptions OptionsOf(const CommandLine& line) {
  BatchOptions options;
  options.output = line.output;
  options.printer = line.printer;
  options.pdf = line.pdf;
  options.rinList = line.rinList;
  options.directory = line.operands.at(0);
  options.blank = line.blank;
  if (line.blank) {
    RinListEntry entry;
    entry.text = "of the blank worksheet";
    options.rins.push_back(entry);
  }
  for (size_t i = 1; i < line.operands.size(); ++i) {
    RinListEntry entry;
    entry.text = line.operands[i];
    entry.valid = !entry.text.empty() && ParseNumberLine(entry.text, entry.rin);
    options.rins.push_back(entry);
  }
  return options;
}

// Adds the RINs of `sets` to `rins`; false, with the reason said, for a
// set of nobody or a database that cannot be read.
bool AddSetRins(Database& database, const std::vector<SetRequest>& sets,
                std::vector<RinListEntry>& rins) {
  std::vector<int32_t> refused;
  PeopleSet set;
  try {
    set = ChoosePeopleOf(database, sets, refused);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return false;
  }
  for (int32_t rin : refused) {
    Complain("RIN " + std::to_string(rin) + ": deleted or not in the database; no set of it");
  }
  for (int32_t rin : set.order) {
    RinListEntry entry;
    entry.text = std::to_string(rin);
    entry.rin = rin;
    entry.valid = true;
    rins.push_back(entry);
  }
  return refused.empty();
}

}  // namespace

int RunBatch(const CommandLine& line, const Environment& environment) {
  BatchOptions options = OptionsOf(line);
  // A print queue takes the printer's bytes of the whole run as one job.
  const std::string queue = NamesPrintQueue(options.output) ? options.output : "";
  if (!queue.empty()) {
    options.output.clear();
    options.printer = true;
    options.pdf = false;
  }
  // Standard output on a terminal, or an output that names one, takes the
  // locale's character set, and no byte of a name, a note or a printer
  // code acts on it.
  const bool toTerminal = queue.empty() && (options.output.empty() ? StandardOutputIsTerminal()
                                                                   : NamesTerminal(options.output));
  if (options.pdf && toTerminal) {
    std::fputs(UsageMessage(options.output.empty()
                                ? "--pdf writes no PDF to a terminal: give --output FILE"
                                : "--pdf writes no PDF to a terminal: --output " +
                                      ShownName(options.output) + " is one")
                   .c_str(),
               stderr);
    return 2;
  }

  DatabaseLocation location;
  if (!CommandLineLocation(options.directory, location, true)) return 2;
  const std::string& dir = location.dir;
  // The whole run is one access to the database: each file is opened once.
  Database database;
  if (!OpenCommandLineDatabase(options.directory, location, database)) return 2;
  WorksheetSettings settings;
  try {
    if (!database.memory && !FileExists(dir + "NAME2.DAT")) throw RunError{kErrFileNotFound, ""};
    settings.individualCount = ReadRecordCount(database, kIndividualsFile);
    settings.marriageCount = ReadRecordCount(database, kMarriagesFile);
  } catch (const RunError& error) {
    // A file that is missing or too short for its header: no database. A
    // file that is there but cannot be read is reported as it is.
    bool absent = error.number == kErrFileNotFound || error.number == kErrPathNotFound ||
                  error.number == kErrInputPastEnd;
    Complain(absent ? ShownName(options.directory) + ": does not contain a PAF database"
                    : FailureText(error));
    return 2;
  }

  // The people of the sets come after the RINs given, each once.
  if (!line.sets.empty() && !AddSetRins(database, line.sets, options.rins)) return 2;

  // The settings file is only read here: an incomplete one is not used,
  // and, unlike in the menus, not deleted either. One that is a file of the
  // database is refused, as its save in the menus is.
  if (OutputIsDatabaseFile(location, location.gedcomFile.empty()
                                         ? options.directory + "/KELDOR.CFG"
                                         : dir + "KELDOR.CFG")) {
    return 2;
  }
  try {
    if (FileExists(dir + "KELDOR.CFG")) LoadSettingsFile(dir, settings);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  // The list is read as the worksheets are written ("-" is standard
  // input), so that it may be of any length.
  RinListReader list;
  const bool haveList = !options.rinList.empty();
  const std::string listName = options.rinList == "-" ? "standard input" : options.rinList;
  try {
    if (haveList) {
      list = RinListFrom(options.rinList == "-" ? StandardInputStream()
                                                : OpenStream(options.rinList));
    }
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  if (OutputIsDatabaseFile(location, options.output)) return 2;

  if (!options.output.empty()) {
    // A name the output cannot go to (a directory, a missing directory, a
    // place that cannot be written) ends the run before any worksheet, as
    // the export's does: the PDF replaces its file once whole, the other
    // outputs append to theirs.
    try {
      const WriteGate gate = DatabaseWriteGate(location.dir, location.gedcomFile);
      if (options.pdf) {
        CheckReplaceable(gate, options.output);
      } else {
        CheckAppendable(gate, options.output);
      }
    } catch (const RunError& error) {
      Complain(FailureText(error));
      return 2;
    }
  }

  settings.outputTarget = options.printer || options.pdf ? OutputTarget::kPrinter : OutputTarget::kFile;
  settings.outputFile = options.output;
  settings.fixedToday = environment.today;

  // The PDF takes the worksheets' own bytes (it never goes to a terminal).
  std::string (*encode)(std::string_view) = nullptr;
  if (toTerminal) {
    encode = TerminalTextEncoder(LocaleIsUtf8());
  } else if (line.encoding == OutputEncoding::kUtf8 && !options.pdf && queue.rfind("lp:", 0) != 0) {
    encode = &Cp437TextToUtf8;
  }
  // The printer's bytes come out of the port already in their encoding.
  BatchRun run(options, settings, database, options.printer ? nullptr : encode);
  run.output.memory = !queue.empty();
  if (options.printer) {
    run.console.printer.utf8 = encode == &Cp437TextToUtf8;
    if (toTerminal) run.console.printer.terminalText = encode;
  }
  for (const RinListEntry& entry : options.rins) {
    if (!WriteEntry(run, entry)) return 1;
  }
  if (haveList) {
    RinListEntry entry;
    for (;;) {
      // A list from a pipe or a FIFO may keep the next RIN waiting: what is
      // written so far goes out before a read that may wait.
      if (!list.stream.regularFile && Buffered(list.stream).empty() && !WritePending(run)) {
        return 1;
      }
      try {
        if (!ReadRinListEntry(list, entry)) break;
      } catch (const RunError& error) {
        RunComplains(run, FailureText(error));
        return 1;
      }
      if (entry.notText) {  // a NUL byte: the list ends, unread
        RunComplains(run, ShownName(listName) + ": not a text file of RINs");
        return run.wroteSheet ? 1 : 2;
      }
      if (entry.empty) continue;  // an empty line writes nothing
      if (!WriteEntry(run, entry)) return 1;
    }
  }
  if (!WritePending(run) || !CloseBatchPdf(run.output)) return 1;
  if (!queue.empty() &&
      !PrintBatchJob(queue, environment.printerTimeout, run.output.file, settings,
                     run.console.printer.utf8)) {
    return 1;
  }
  return run.allWritten ? 0 : 1;
}

}  // namespace brisvane
