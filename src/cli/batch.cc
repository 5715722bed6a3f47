#include "cli/batch.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/terminal_text.h"
#include "base/cp437.h"
#include "base/runerror.h"
#include "base/text.h"
#include "flow/rinlist.h"
#include "flow/settings_file.h"
#include "paf/database.h"
#include "files/byte_stream.h"
#include "files/dos_file.h"
#include "files/dos_paths.h"
#include "files/file_image.h"
#include "paf/records.h"
#include "pdf/pdf.h"
#include "worksheet/print_job.h"
#include "worksheet/worksheet.h"
#include "files/replacement.h"

namespace brisvane {
namespace {

// The record length of each data file, by DatabaseFile.
constexpr size_t kRecordLengths[4] = {kIndividualRecordLength, kMarriageRecordLength,
                                      kNameRecordLength, kNoteRecordLength};

// The warnings, once for each data file, that a worksheet read a record
// past the file's end (which read as zeros).
std::vector<std::string> ShortFileWarnings(Database& database, std::array<bool, 4>& warned) {
  std::vector<std::string> warnings;
  for (size_t f = 0; f < 4; ++f) {
    const std::optional<FileImage>& image = database.files[f];
    if (warned[f] || !image || !image->readPastEnd) continue;
    warned[f] = true;
    auto file = static_cast<DatabaseFile>(f);
    int64_t held = int64_t(image->size / kRecordLengths[f]) - 1;
    if (held < 0) held = 0;
    int32_t counted = 0;
    try {
      counted = ReadRecordCount(database, file);
    } catch (const RunError&) {
    }
    std::string text = image->file.path + ": holds " + std::to_string(held) + " records";
    if (held < counted) {
      text += ", fewer than the " + std::to_string(counted) + " its header counts";
    } else {
      text += ", and a reference lies past the last";
    }
    warnings.push_back(text + "; what lies past its end is read as empty");
  }
  return warnings;
}

struct BatchOptions {
  std::string output;       // empty: standard output
  bool printer = false;
  bool pdf = false;         // one PDF of the printer's bytes
  std::string rinList;      // empty: none
  std::string directory;
  std::vector<RinListEntry> rins;  // from the command line
};

BatchOptions OptionsOf(const CommandLine& line) {
  BatchOptions options;
  options.output = line.output;
  options.printer = line.printer;
  options.pdf = line.pdf;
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

// The size above which the gathered worksheets are written out.
constexpr size_t kOutputPiece = 256 * 1024;

// The run's output, opened for the first worksheet and closed when the run
// ends: the output file or standard output, which takes the gathered
// worksheets' bytes (the file's or the printer's) in pieces of about
// kOutputPiece; or, for a PDF, the document, which writes each page as it
// is finished to standard output or to the file that replaces FILE once the
// document is whole.
struct BatchOutput {
  std::string path;  // empty: standard output
  bool pdf = false;
  DosFile file;      // the gathered bytes, or the PDF on standard output
  Replacement replacement;  // the PDF into a file
  PdfDocument document;
  bool open = false;
};

// Opens the output unless it is open; failures are RunErrors.
void OpenBatchOutput(BatchOutput& output, const WorksheetSettings& settings) {
  if (output.open) return;
  if (!output.pdf) {
    output.file = output.path.empty() ? OpenStandardOutput() : OpenForAppending(output.path);
  } else {
    DosFile* to = &output.file;
    if (output.path.empty()) {
      output.file = OpenStandardOutput();
    } else {
      BeginReplacement(output.replacement, output.path);
      to = &output.replacement.file;
    }
    BeginPdf(output.document, PrinterPdfLayout(settings),
             [to](std::string_view bytes) { WriteAll(*to, bytes); });
  }
  output.open = true;
}

// Ends the PDF and puts the file in place; false, with the reason said,
// when that fails.
bool CloseBatchPdf(BatchOutput& output) {
  if (!output.pdf || !output.open) return true;
  try {
    EndPdf(output.document);
    if (!output.path.empty()) CommitReplacement(output.replacement);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return false;
  }
  return true;
}

// One batch run's writing: the headless console, the output, the data
// files' short-file warnings, and the file destination's bytes (in the
// output's encoding), gathered over several worksheets and written in large
// pieces; always written out before a message, so that messages and
// worksheets keep their order where both go to one place. Each worksheet's
// RIN is kept with the offset where its bytes end, so that a failed write
// names the worksheets it cut. A worksheet larger than the output's bound
// goes out in pieces as it is built (see SpillSheet).
struct BatchRun {
  const BatchOptions& options;
  const WorksheetSettings& settings;
  Database& database;
  // The file destination's bytes as they go out: Cp437TextToUtf8 for
  // --encoding utf-8, the terminal's form for a terminal; nullptr: as built.
  std::string (*encode)(std::string_view) = nullptr;
  Console console;  // headless: nothing is shown, no key is asked for
  BatchOutput output;
  bool printerBytes = false;  // the printer's bytes (--printer, --pdf)
  std::array<bool, 4> warned{};  // data files warned of as short
  IndividualRecord individual;
  MarriageRecord marriage;
  KeptBytes kept;
  std::vector<std::pair<std::string, size_t>> pendingEnds;
  WorksheetScratch scratch;
  bool allWritten = true;
  bool wroteSheet = false;   // a worksheet has been written whole
  bool writeFailed = false;  // the last write of the pending bytes failed
  // The worksheet being written: the entry, where its bytes begin in the
  // pending bytes (in the worksheet's code page from there on), and whether
  // a failed write cut it (its later bytes are dropped, as the rest of a
  // worksheet whose write fails is) or ended the run.
  const RinListEntry* sheetEntry = nullptr;
  size_t sheetStart = 0;
  bool sheetCut = false;
  bool runEnded = false;
  // The printer's port appends the worksheet to the gathered bytes
  // themselves: they are its job while the worksheet is written.
  bool jobHoldsPending = false;

  BatchRun(const BatchOptions& o, const WorksheetSettings& s, Database& d,
           std::string (*e)(std::string_view))
      : options(o), settings(s), database(d), encode(e) {
    output.path = o.output;
    output.pdf = o.pdf;
    printerBytes = o.printer || o.pdf;
    // The printer's bytes are kept for the run, as the file's are.
    console.printer.kept = printerBytes;
  }
  BatchRun(const BatchRun&) = delete;
  BatchRun& operator=(const BatchRun&) = delete;
};

// Writes the pending bytes; false when the run must end (its standard
// output failed). A failed write into a file names each worksheet it cut.
bool WritePending(BatchRun& run) {
  std::string& pending = run.kept.bytes;
  if (pending.empty()) return true;
  size_t written = 0;
  try {
    WriteAll(run.output.file, pending, &written);  // as it is, not copied
  } catch (const RunError& error) {
    pending.clear();
    run.writeFailed = true;
    if (run.options.output.empty()) {  // the run ends with its output
      Complain(FailureText(error));
      return false;
    }
    for (const auto& [rin, end] : run.pendingEnds) {
      if (end > written) Complain("RIN " + PrintableText(rin) + ": " + FailureText(error));
    }
    run.pendingEnds.clear();
    run.allWritten = false;
    return true;
  }
  pending.clear();
  run.pendingEnds.clear();
  return true;
}

// A message after what is written so far; false when the run must end.
bool RunComplains(BatchRun& run, const std::string& text) {
  if (!WritePending(run)) return false;
  Complain(text);
  run.allWritten = false;
  return true;
}

// The worksheet's bytes from `sheetStart` on, in the output's encoding,
// and their end kept with its RIN.
void EncodeSheet(BatchRun& run) {
  std::string& pending = run.kept.bytes;
  if (run.encode == &Cp437TextToUtf8) {
    Cp437TextToUtf8InPlace(pending, run.sheetStart);
  } else if (run.encode != nullptr && pending.size() > run.sheetStart) {
    pending.replace(run.sheetStart, std::string::npos,
                    run.encode(std::string_view(pending).substr(run.sheetStart)));
  }
  if (pending.size() > run.sheetStart) {
    run.pendingEnds.emplace_back(run.sheetEntry->text, pending.size());
  }
}

// A worksheet that passes the bound: its whole lines so far go out with
// the worksheets before it, as they would at its end.
void SpillSheet(BatchRun& run) {
  if (!run.sheetCut) {
    EncodeSheet(run);
    run.writeFailed = false;
    run.runEnded = !WritePending(run);
    run.sheetCut = run.writeFailed;
  }
  run.kept.bytes.clear();  // written, or dropped with the cut worksheet
  run.sheetStart = 0;
}

// The printer's bytes of the worksheet: the gathered bytes themselves,
// which the port's job held while it was written (see WriteEntry), or laid
// out in the PDF (whose pages go out as they are finished); false, with the
// reason said, when the PDF's output failed and the run must end.
bool TakePrinterBytes(BatchRun& run) {
  std::string& job = run.console.printer.job;
  if (run.jobHoldsPending) {
    std::swap(job, run.kept.bytes);
    run.jobHoldsPending = false;
    return true;
  }
  if (!run.printerBytes || job.empty()) return true;
  try {
    AddPrinterBytes(run.output.document, job);
  } catch (const RunError& error) {
    job.clear();
    Complain(FailureText(error));
    return false;
  }
  job.clear();
  return true;
}

// Writes the worksheet of one entry; false when the run must end (its
// standard output failed).
bool WriteEntry(BatchRun& run, const RinListEntry& entry) {
  std::string& pending = run.kept.bytes;
  if (entry.cutShort) {
    return RunComplains(run, "\"" + PrintableText(entry.text) +
                                 "...\": not a RIN (cut short after " +
                                 std::to_string(kRinWordLimit) + " characters); skipped");
  }
  if (!entry.valid) {
    return RunComplains(run, "\"" + PrintableText(entry.text) + "\": not a RIN; skipped");
  }
  if (entry.rin < 1 || entry.rin > run.settings.individualCount) {
    return RunComplains(run, "RIN " + PrintableText(entry.text) +
                                 ": not in the database (RINs run from 1 to " +
                                 std::to_string(run.settings.individualCount) + "); skipped");
  }
  std::optional<RunError> failure;
  run.sheetEntry = &entry;
  run.sheetStart = pending.size();
  run.sheetCut = false;
  try {
    ReadIndividual(run.database, entry.rin, run.individual);
    if (run.individual.sex == 'D') {
      return RunComplains(run, "RIN " + PrintableText(entry.text) + ": a deleted record; skipped");
    }
    OpenBatchOutput(run.output, run.settings);
    if (run.printerBytes && !run.options.pdf) {
      std::swap(run.console.printer.job, pending);  // the job is empty here
      run.jobHoldsPending = true;
    }
    // What is built before a failure, too, goes out as it would stay in
    // an output file.
    WriteWorksheet(run.console, run.database, run.settings, entry.rin, run.individual,
                   run.marriage, {7, 1}, {14, 4}, run.printerBytes ? nullptr : &run.kept,
                   &run.scratch);
  } catch (const RunError& error) {
    failure = error;
  }
  if (run.runEnded || !TakePrinterBytes(run)) return false;
  if (run.sheetCut) {
    pending.resize(run.sheetStart);
  } else {
    EncodeSheet(run);
  }
  if (failure) {
    PrinterClose(run.console);
    if (!RunComplains(run, "RIN " + PrintableText(entry.text) + ": " + FailureText(*failure))) {
      return false;
    }
  } else if (pending.size() >= kOutputPiece && !WritePending(run)) {
    return false;
  } else if (!run.sheetCut) {
    run.wroteSheet = true;
  }
  for (const std::string& warning : ShortFileWarnings(run.database, run.warned)) {
    if (!RunComplains(run, warning)) return false;
  }
  return true;
}

}  // namespace

int RunBatch(const CommandLine& line) {
  BatchOptions options = OptionsOf(line);
  if (options.pdf && options.output.empty() && StandardOutputIsTerminal()) {
    std::fprintf(stderr, "%s\n",
                 UsageMessage("--pdf writes no PDF to a terminal: give --output FILE").c_str());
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

  // The settings file is only read here: an incomplete one is not used,
  // and, unlike in the menus, not deleted either.
  try {
    if (FileExists(dir + "KELDOR.CFG")) LoadSettingsFile(dir, settings);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  // The list is read as the worksheets are written, one RIN at a time, so
  // that it may be a pipe ("-" is standard input) or of any length.
  RinListReader list;
  const bool haveList = !options.rinList.empty();
  try {
    if (haveList) {
      list = RinListFrom(options.rinList == "-" ? StandardInputStream()
                                                : OpenStream(options.rinList));
    }
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  if (!options.output.empty() && IsDatabaseFile(dir, options.output)) {
    Complain(ShownName(options.output) +
             ": is a file of the PAF database, which is never written");
    return 2;
  }

  if (options.pdf && !options.output.empty()) {
    // The PDF replaces its file once whole: a name that cannot be replaced
    // (a directory, a missing directory) ends the run before any worksheet,
    // as the export's does.
    try {
      CheckReplaceable(options.output);
    } catch (const RunError& error) {
      Complain(FailureText(error));
      return 2;
    }
  }

  settings.outputTarget = options.printer || options.pdf ? kOutputPrinter : kOutputFile;
  settings.outputFile = options.output;

  // Standard output on a terminal takes the locale's character set, and
  // no byte of a name, a note or a printer code acts on it. The PDF takes
  // the worksheets' own bytes (it never goes to a terminal).
  const bool toTerminal = !options.pdf && options.output.empty() && StandardOutputIsTerminal();
  std::string (*encode)(std::string_view) = nullptr;
  if (toTerminal) {
    encode = TerminalTextEncoder(LocaleIsUtf8());
  } else if (line.encoding == OutputEncoding::kUtf8 && !options.pdf) {
    encode = &Cp437TextToUtf8;
  }
  // The printer's bytes come out of the port already in their encoding.
  BatchRun run(options, settings, database, options.printer ? nullptr : encode);
  run.console.unseen = true;
  if (options.printer) {
    run.console.printer.utf8 = encode == &Cp437TextToUtf8;
    if (toTerminal) run.console.printer.terminalText = encode;
  }
  run.kept.bytes.reserve(2 * kOutputPiece);  // a piece and the worksheet that fills it
  run.kept.spill = [&run](std::string&) { SpillSheet(run); };
  for (const RinListEntry& entry : options.rins) {
    if (!WriteEntry(run, entry)) return 1;
  }
  if (haveList) {
    RinListEntry entry;
    for (;;) {
      // A list from a pipe or a FIFO may keep the next RIN waiting: what is
      // written so far goes out first.
      if (!list.stream.regularFile && !WritePending(run)) return 1;
      try {
        if (!ReadRinListEntry(list, entry)) break;
      } catch (const RunError& error) {
        RunComplains(run, FailureText(error));
        return 1;
      }
      if (entry.notText) {  // a NUL byte: the list ends, unread
        const std::string name = options.rinList == "-" ? "standard input" : options.rinList;
        RunComplains(run, PrintableText(name) + ": not a text file of RINs");
        return run.wroteSheet ? 1 : 2;
      }
      if (entry.empty) continue;  // an empty line writes nothing
      if (!WriteEntry(run, entry)) return 1;
    }
  }
  if (!WritePending(run) || !CloseBatchPdf(run.output)) return 1;
  return run.allWritten ? 0 : 1;
}

}  // namespace brisvane
