// One batch run's writing (see cli/batch.h): its output, the worksheets
// gathered and written out in large pieces, and the messages in their place
// among them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "files/dos_file.h"
#include "files/replacement.h"
#include "worksheet/rinlist.h"
#include "paf/database.h"
#include "paf/records.h"
#include "pdf/pdf.h"
#include "worksheet/file_output.h"
#include "worksheet/settings.h"
#include "worksheet/worksheet.h"

namespace brisvane {

// What the command line asks of the run.
struct BatchOptions {
  std::string output;       // empty: standard output
  bool printer = false;
  bool pdf = false;         // one PDF of the printer's bytes
  std::string rinList;      // empty: none
  std::string directory;
  std::vector<RinListEntry> rins;  // from the command line
  bool blank = false;       // the blank form (worksheet/blank_worksheet.h), once
};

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
  WriteGate gate;    // the database's (files/write_gate.h), which the file goes through
  bool pdf = false;
  DosFile file;      // the gathered bytes, or the PDF on standard output
  Replacement replacement;  // the PDF into a file
  PdfDocument document;
  bool memory = false;      // gathered in memory, for a print queue job
  bool open = false;
  // The output is a file named by the run (whose failed write does not end
  // it) and not where the messages go: a message need not wait for the
  // bytes gathered before it to be written.
  bool apartFromMessages = false;
};

struct BatchRun;

// The worksheets a failed output could not take: once its write fails (a
// full disk, a size limit, a closed pipe), nothing more is written to it,
// and the run says so once, at its end: how many, the first and the last
// RIN, and why.
struct UnwrittenSheets {
  size_t count = 0;
  std::string first, last;  // the RINs as given
  RunError error;           // the first failure
};

// The worksheets of gathered bytes: each one's RIN as it was given, and the
// offset in the bytes just past its worksheet, in order.
using SheetEnds = std::vector<std::pair<std::string, size_t>>;

// Writes out the worksheet built so far that passed the output's bound
// (the kept bytes' spill).
void SpillSheet(BatchRun& run);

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
  KeptBytes kept;
  SheetEnds pendingEnds;
  WorksheetScratch scratch;
  bool allWritten = true;
  UnwrittenSheets unwritten;  // said when the run ends (see ~BatchRun)
  bool wroteSheet = false;   // a worksheet has been written whole
  bool writeFailed = false;  // the last write of the pending bytes failed
  bool outputFailed = false;  // a write failed: the output is given up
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
    output.gate = DatabaseWriteGate(d);
    output.pdf = o.pdf;
    printerBytes = o.printer || o.pdf;
    // The printer's bytes are kept for the run, as the file's are.
    if (printerBytes) console.printer.kind = PrinterKept{};
    console.unseen = true;
    kept.bytes.reserve(2 * kOutputPiece);  // a piece and the worksheet that fills it
    kept.spill = [this](std::string&) { SpillSheet(*this); };
  }
  BatchRun(const BatchRun&) = delete;
  BatchRun& operator=(const BatchRun&) = delete;
  ~BatchRun();  // says what was not written, once
};

// Writes the pending bytes; false when the run must end.
bool WritePending(BatchRun& run);

// A message after what is written so far; false when the run must end.
bool RunComplains(BatchRun& run, const std::string& text);

// Writes the worksheet of one entry, or says why it is skipped; false when
// the run must end (its standard output failed).
bool WriteEntry(BatchRun& run, const RinListEntry& entry);

// Ends the PDF and puts the file in place; false, with the reason said,
// when that fails.
bool CloseBatchPdf(BatchOutput& output);

}  // namespace brisvane
