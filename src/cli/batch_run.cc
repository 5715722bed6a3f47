#include "cli/batch_run.h"

#include <optional>

#include "base/cp437.h"
#include "base/runerror.h"
#include "base/text.h"
#include "cli/cmdline.h"
#include "files/dos_paths.h"
#include "worksheet/blank_worksheet.h"
#include "files/file_image.h"
#include "files/memory_file.h"
#include "worksheet/print_job.h"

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

// Opens the output unless it is open; failures are RunErrors.
void OpenBatchOutput(BatchOutput& output, const WorksheetSettings& settings) {
  if (output.open) return;
  if (!output.pdf) {
    output.file = output.memory           ? OpenMemoryFile("print job")
                  : output.path.empty() ? OpenStandardOutput()
                                        : OpenForAppending(output.gate, output.path);
  } else {
    DosFile* to = &output.file;
    if (output.path.empty()) {
      output.file = OpenStandardOutput();
    } else {
      BeginReplacement(output.replacement, output.gate, output.path);
      to = &output.replacement.file;
    }
    BeginPdf(output.document, PrinterPdfLayout(settings),
             [to](std::string_view bytes) { WriteAll(*to, bytes); });
  }
  output.open = true;
  output.apartFromMessages = !output.pdf && !output.memory && !output.path.empty() &&
                             !MayShareStandardError(output.file);
}

// Counts the worksheets of `ends` that end past `written` bytes among those
// the output could not take.
void CountUnwritten(UnwrittenSheets& unwritten, const SheetEnds& ends, size_t written) {
  for (const auto& [rin, end] : ends) {
    if (end <= written) continue;
    if (unwritten.count++ == 0) unwritten.first = rin;
    unwritten.last = rin;
  }
}

// Says, once, which worksheets the output could not take.
void SayUnwritten(UnwrittenSheets& unwritten) {
  if (unwritten.count == 0) return;
  const std::string range = unwritten.count == 1
                                ? "RIN " + unwritten.first
                                : "RIN " + unwritten.first + " to RIN " + unwritten.last;
  Complain(std::to_string(unwritten.count) +
           (unwritten.count == 1 ? " worksheet" : " worksheets") + " not written (" + range +
           "): " + FailureText(unwritten.error));
  unwritten.count = 0;
}

// A failed write of a piece whose worksheets end at `ends`, of which
// `written` bytes went out; false when the run must end (its standard output
// failed). The output is given up: what follows is counted, not written.
bool WriteFailed(BatchRun& run, const RunError& error, size_t written,
                 SheetEnds& ends) {
  run.writeFailed = true;
  if (run.unwritten.count == 0 && !run.outputFailed) run.unwritten.error = error;
  run.outputFailed = true;
  CountUnwritten(run.unwritten, ends, written);
  ends.clear();
  run.allWritten = false;
  if (run.options.output.empty()) {  // the run ends with its output
    SayUnwritten(run.unwritten);
    return false;
  }
  return true;
}

// Opens the run's output for the worksheet of `entry`; false when it
// cannot be had: the output is given up at its first failure (as at a
// failed write), and this worksheet and those after it are counted as not
// written. `goOn` is false when the run must end (its standard output
// failed).
bool OpenRunOutput(BatchRun& run, const RinListEntry& entry, bool& goOn) {
  SheetEnds ends{{entry.text, 1}};
  if (!run.outputFailed) {
    try {
      OpenBatchOutput(run.output, run.settings);
      return true;
    } catch (const RunError& error) {
      goOn = WriteFailed(run, error, 0, ends);
      return false;
    }
  }
  CountUnwritten(run.unwritten, ends, 0);
  return false;
}

// The worksheet's bytes from `sheetStart` on, in the output's encoding,
// and their end kept with its RIN.
void EncodeSheet(BatchRun& run) {
  std::string& pending = run.kept.bytes;
  if (run.encode == &Cp437TextToUtf8) {
    Cp437TextToUtf8InPlace(pending, run.sheetStart);  // without a copy
  } else if (run.encode != nullptr && pending.size() > run.sheetStart) {
    pending.replace(run.sheetStart, std::string::npos,
                    run.encode(std::string_view(pending).substr(run.sheetStart)));
  }
  if (pending.size() > run.sheetStart) {
    run.pendingEnds.emplace_back(run.sheetEntry->text, pending.size());
  }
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

}  // namespace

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

BatchRun::~BatchRun() { SayUnwritten(unwritten); }

// Writes the pending bytes; false when the run must end.
bool WritePending(BatchRun& run) {
  std::string& pending = run.kept.bytes;
  if (pending.empty()) return true;
  if (run.outputFailed) {  // given up: counted, not written
    CountUnwritten(run.unwritten, run.pendingEnds, 0);
    run.pendingEnds.clear();
    pending.clear();
    run.writeFailed = true;
    return true;
  }
  size_t written = 0;
  try {
    WriteAll(run.output.file, pending, &written);  // as it is, not copied
  } catch (const RunError& error) {
    pending.clear();
    return WriteFailed(run, error, written, run.pendingEnds);
  }
  pending.clear();
  run.pendingEnds.clear();
  return true;
}

// A message after what is written so far (where the two may meet); false
// when the run must end.
bool RunComplains(BatchRun& run, const std::string& text) {
  if (!run.output.apartFromMessages && !WritePending(run)) return false;
  Complain(text);
  run.allWritten = false;
  return true;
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

// Writes the worksheet of one entry; false when the run must end (its
// standard output failed).
bool WriteEntry(BatchRun& run, const RinListEntry& entry) {
  std::string& pending = run.kept.bytes;
  const bool blank = run.options.blank;  // the blank form: no RIN to check
  if (!blank && entry.cutShort) {
    return RunComplains(run, "\"" + entry.text +
                                 "...\": not a RIN (cut short after " +
                                 std::to_string(kRinWordLimit) + " characters); skipped");
  }
  if (!blank && !entry.valid) {
    return RunComplains(run, "\"" + entry.text + "\": not a RIN; skipped");
  }
  if (!blank && (entry.rin < 1 || entry.rin > run.settings.individualCount)) {
    return RunComplains(run, "RIN " + entry.text +
                                 ": not in the database (RINs run from 1 to " +
                                 std::to_string(run.settings.individualCount) + "); skipped");
  }
  std::optional<RunError> failure;
  run.sheetEntry = &entry;
  run.sheetStart = pending.size();
  run.sheetCut = false;
  try {
    if (!blank) ReadIndividual(run.database, entry.rin, run.individual);
    if (!blank && run.individual.sex == 'D') {
      return RunComplains(run, "RIN " + entry.text + ": a deleted record; skipped");
    }
    bool goOn = true;
    if (!run.output.open && !OpenRunOutput(run, entry, goOn)) return goOn;
    if (run.printerBytes && !run.options.pdf) {
      std::swap(run.console.printer.job, pending);  // the job is empty here
      run.jobHoldsPending = true;
    }
    // What is built before a failure, too, goes out as it would stay in
    // an output file.
    const SheetDestination destination{run.console, run.printerBytes ? nullptr : &run.kept};
    failure = (blank ? WriteBlankWorksheet(run.database, run.settings, destination)
                     : WriteWorksheet(run.database, run.settings, destination, entry.rin,
                                      run.scratch))
                  .failure;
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
    if (!RunComplains(run, "RIN " + entry.text + ": " + FailureText(*failure))) {
      return false;
    }
  } else {
    if (!run.sheetCut) run.wroteSheet = true;
    if (pending.size() >= kOutputPiece && !WritePending(run)) return false;
  }
  for (const std::string& warning : ShortFileWarnings(run.database, run.warned)) {
    if (!RunComplains(run, warning)) return false;
  }
  return true;
}

}  // namespace brisvane
