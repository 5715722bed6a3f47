#include "cli/batch.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "base/cp437.h"
#include "base/runerror.h"
#include "base/text.h"
#include "base/worker_thread.h"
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

// The entries a window holds at the most and at first, the fewest for
// which parts of it are built ahead, and the most builders.
constexpr size_t kWindowEntries = 512;
constexpr size_t kFirstWindowEntries = 64;
constexpr size_t kFewestAhead = 16;
constexpr unsigned kMostBuilders = 2;

// The most bytes of INDIV2.DAT or MARR2.DAT that a long run reads whole:
// more than either holds in a database of 65,535 records.
constexpr uint64_t kWholeFileBytes = 8 << 20;

// Readies the run for a long list, at the first window that is large
// enough: INDIV2.DAT and MARR2.DAT, which the worksheets read at random,
// are read whole once (when they are no larger than kWholeFileBytes), and
// the builders are made: one for each processor beyond the first that the
// process may run on, up to kMostBuilders; none for a PDF (laid out in
// order, as cairo allows) or with one processor.
void PrepareLongRun(BatchRun& run, size_t entries) {
  if (run.longRun || entries < kFewestAhead) return;
  run.longRun = true;
  // The builders read the files the run has open: all four are opened now
  // (a missing one stays missing, and the run meets it as before).
  for (DatabaseFile file : {kIndividualsFile, kMarriagesFile, kNamesFile, kNotesFile}) {
    try {
      FileImage& image = DataFileOf(run.database, file);
      if (file == kIndividualsFile || file == kMarriagesFile) {
        LoadWholeImage(image, kWholeFileBytes);
      }
    } catch (const RunError&) {
      // Met again by the worksheet that needs the file.
    }
  }
  const unsigned count = std::min(run.processors - 1, kMostBuilders);
  if (count == 0 || run.options.pdf) return;
  if (run.scratch.today.empty()) run.scratch.today = TodayText(run.settings.fixedToday);
  SheetForm form;
  form.printer = run.options.printer;
  form.printerUtf8 = run.console.printer.utf8;
  form.printerTerminal = run.console.printer.terminalText;
  form.encode = run.encode;
  for (unsigned i = 0; i < count; ++i) {
    try {
      run.builders.push_back(
          std::make_unique<SheetBuilder>(run.settings, form, run.database, run.scratch.today));
    } catch (const RunError&) {
      break;  // no descriptor to duplicate: the run goes on with fewer builders
    } catch (const std::bad_alloc&) {
      break;  // nor without the memory for one
    }
  }
  run.ahead.resize(run.builders.size());
  run.next.resize(run.builders.size());
}

// The entries of a window of `entries` that the run writes itself with
// `builders` builders: as many as each builder's part.
size_t OwnEntries(size_t entries, size_t builders) {
  return builders == 0 ? entries : entries / (builders + 1);
}

// The entries of each builder's part, at the most (the last may have fewer).
size_t BuilderEntries(size_t entries, size_t builders) {
  return (entries - OwnEntries(entries, builders) + builders - 1) / builders;
}

// Hands each builder its part of `window` (the parts after the run's own)
// and returns the number of builders it went to.
size_t StartParts(BatchRun& run, const std::vector<RinListEntry>& window) {
  PrepareLongRun(run, window.size());
  const size_t builders = run.builders.size();
  const size_t own = OwnEntries(window.size(), builders);
  const size_t part = builders == 0 ? 0 : BuilderEntries(window.size(), builders);
  for (size_t b = 0; b < builders; ++b) {
    const size_t from = std::min(window.size(), own + b * part);
    const size_t to = b + 1 == builders ? window.size() : std::min(window.size(), from + part);
    std::vector<SheetAhead>& sheets = run.next[b].sheets;
    sheets.resize(to - from);
    for (size_t i = from; i < to; ++i) {
      const RinListEntry& entry = window[i];
      sheets[i - from].rin = entry.valid && !entry.cutShort ? entry.rin : 0;
    }
    BuildAhead(*run.builders[b], run.next[b]);
  }
  return builders;
}

// Writes the run's own part of `window`, handed to `builders` builders.
bool WriteOwnPart(BatchRun& run, const std::vector<RinListEntry>& window, size_t builders) {
  const size_t own = OwnEntries(window.size(), builders);
  for (size_t i = 0; i < own; ++i) {
    if (!WriteEntry(run, window[i])) return false;
  }
  return true;
}

// Puts the builders' parts of `window` (taken into `ahead`) in their place
// after the run's own part; what was not built is written as the run
// writes it.
bool PutParts(BatchRun& run, const std::vector<RinListEntry>& window, size_t builders) {
  size_t at = OwnEntries(window.size(), builders);
  for (size_t b = 0; b < builders; ++b) {
    SheetsAhead& job = run.ahead[b];
    // The output opens with the first worksheet the run writes itself.
    const bool allBuilt = std::all_of(job.sheets.begin(), job.sheets.end(),
                                      [](const SheetAhead& sheet) { return sheet.built; });
    if (allBuilt && run.output.open) {
      // As it was built: not copied again.
      if (!SendBuiltPart(run, &window[at], job)) return false;
      at += job.sheets.size();
      continue;
    }
    for (const SheetAhead& sheet : job.sheets) {
      const RinListEntry& entry = window[at++];
      const bool ok = sheet.built && run.output.open ? PutBuilt(run, entry, job, sheet)
                                                      : WriteEntry(run, entry);
      if (!ok) return false;
    }
  }
  return true;
}

// Where the run's worksheets come from, a window at a time: the command
// line's RINs, then the list when it is a regular file (a pipe's is read
// one RIN at a time, as it comes). What ended the list is kept, for the
// run to meet after the worksheets before it.
struct WindowSource {
  size_t entries = kFirstWindowEntries;  // the next window's, at the most
  const std::vector<RinListEntry>* rins = nullptr;
  size_t nextRin = 0;
  RinListReader* list = nullptr;
  bool listEnded = false;
  std::optional<RunError> failure;  // a failed read
  bool notText = false;             // a NUL byte
};

// The next window; false when there is none.
bool NextWindow(WindowSource& source, std::vector<RinListEntry>& window) {
  window.clear();
  while (window.size() < source.entries && source.nextRin < source.rins->size()) {
    window.push_back((*source.rins)[source.nextRin++]);
  }
  RinListEntry entry;
  while (window.size() < source.entries && source.list != nullptr && !source.listEnded) {
    try {
      source.listEnded = !ReadRinListEntry(*source.list, entry);
    } catch (const RunError& error) {
      source.failure = error;
      source.listEnded = true;
    }
    if (source.listEnded) break;
    if (entry.notText) {
      source.notText = source.listEnded = true;
      break;
    }
    if (!entry.empty) window.push_back(std::move(entry));  // an empty line writes nothing
  }
  return !window.empty();
}

// The entries of the next window, from the worksheets the builders built of
// the last: as many as keep a part at about half of kPartBytes, so that
// large worksheets make small windows and no builder stops short of its
// part's end (leaving the rest to the run).
size_t NextWindowEntries(const BatchRun& run, size_t builders, size_t entries) {
  size_t bytes = 0, sheets = 0;
  for (size_t b = 0; b < builders; ++b) {
    for (const SheetAhead& sheet : run.ahead[b].sheets) {
      if (!sheet.built) continue;
      bytes += sheet.end - sheet.begin;
      ++sheets;
    }
  }
  if (sheets == 0 || bytes == 0) return entries;
  const size_t perPart = std::max<size_t>(1, kPartBytes / 2 * sheets / bytes);
  return std::clamp(perPart * (builders + 1), kFewestAhead, kWindowEntries);
}

// Writes the worksheets of every window in order. While the run writes
// its own part of a window, the builders build theirs; while it puts those
// in place, they go on to the next window. False when the run must end.
bool WriteWindows(BatchRun& run, WindowSource& source) {
  std::vector<RinListEntry> window, following;
  if (!NextWindow(source, window)) return true;
  size_t builders = StartParts(run, window);
  for (;;) {
    if (!WriteOwnPart(run, window, builders)) return false;
    for (size_t b = 0; b < builders; ++b) TakeBuilt(*run.builders[b], run.ahead[b]);
    source.entries = NextWindowEntries(run, builders, source.entries);
    const bool more = NextWindow(source, following);
    const size_t followingBuilders = more ? StartParts(run, following) : 0;
    if (!PutParts(run, window, builders)) return false;
    if (!more) return true;
    std::swap(window, following);
    builders = followingBuilders;
  }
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

  std::string dir;
  if (!CommandLineDirectory(options.directory, dir)) return 2;
  // The whole run is one access to the database: each file is opened once.
  Database database = OpenDatabase(dir);
  WorksheetSettings settings;
  try {
    if (!FileExists(dir + "NAME2.DAT")) throw RunError{kErrFileNotFound, ""};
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
  if (OutputIsDatabaseFile(dir, options.directory + "/KELDOR.CFG")) return 2;
  try {
    if (FileExists(dir + "KELDOR.CFG")) LoadSettingsFile(dir, settings);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  // The list is read as the worksheets are written, a window of RINs at a
  // time from a file and one RIN at a time from a pipe ("-" is standard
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
  if (OutputIsDatabaseFile(dir, options.output)) return 2;

  if (options.pdf && !options.output.empty()) {
    // The PDF replaces its file once whole: a name that cannot be replaced
    // (a directory, a missing directory) ends the run before any worksheet,
    // as the export's does.
    try {
      CheckReplaceable(DatabaseWriteGate(dir), options.output);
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
  WindowSource source;
  source.rins = &options.rins;
  if (haveList && list.stream.regularFile) source.list = &list;
  if (!WriteWindows(run, source)) return 1;
  if (source.failure) {
    RunComplains(run, FailureText(*source.failure));
    return 1;
  }
  const std::string notText = ShownName(listName) + ": not a text file of RINs";
  if (source.notText) {
    RunComplains(run, notText);
    return run.wroteSheet ? 1 : 2;
  }
  if (haveList && !list.stream.regularFile) {
    RinListEntry entry;
    for (;;) {
      // A list from a pipe or a FIFO may keep the next RIN waiting: what is
      // written so far goes out first.
      if (!SendPending(run)) return 1;
      try {
        if (!ReadRinListEntry(list, entry)) break;
      } catch (const RunError& error) {
        RunComplains(run, FailureText(error));
        return 1;
      }
      if (entry.notText) {  // a NUL byte: the list ends, unread
        RunComplains(run, notText);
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
