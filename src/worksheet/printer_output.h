// The printer as a worksheet's destination, through the console's printer
// port: lines end in CR LF and get the left margin when they have text;
// a line counter, from the top of the page and top margin included, is
// kept against the page limit (the paper's height less the bottom margin),
// and blocks that would reach the limit start a new page. The worksheet
// begins with the top margin, the line width and the title and, with
// compressed printing, the start codes; it ends with the end codes and a
// form feed.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "worksheet/line_steps.h"
#include "worksheet/settings.h"

namespace brisvane {

// A worksheet being printed. `lineCounter` counts the lines on the current
// page against `pageLimit`; the codes are empty when compressed printing is
// off. While `open` the port is open for this worksheet; it is closed when
// the record goes, if CloseOutput has not ended its output.
struct PrinterOutput {
  Console& console;
  bool open = false;
  int leftMargin = 0;
  int topMargin = 0;
  int pageLimit = 0;
  int lineCounter = 0;
  int lineWidth = 80;       // the port's line width for the worksheet
  std::string startCodes;   // after the title
  std::string endCodes;     // before the closing form feed
  char builtLine[kLineRoom + 2];  // the line of LineRoom, and room for its line end
  std::string marginLine;   // a line of PutLine with its left margin
  bool blockOpen = false;
  LineBlock block;          // the block of BeginBlock, unless in place
  // A block built in place, straight in the port's job (see
  // PrinterJobForLines): where it and each of its lines begin there, and
  // whether a line is longer than the line width.
  std::string* blockJob = nullptr;
  size_t blockStart = 0;
  std::vector<size_t> blockLineStarts;
  bool blockTooWide = false;

  explicit PrinterOutput(Console& c) : console(c) {}
  PrinterOutput(const PrinterOutput&) = delete;
  PrinterOutput& operator=(const PrinterOutput&) = delete;
  ~PrinterOutput();
};

// Takes the layout and the codes from the settings and opens the printer
// port (failures go through the printer trap).
void OpenPrinterOutput(PrinterOutput& out, const WorksheetSettings& settings);

// The operations of a destination, as output.h describes them for every
// destination.
void BeginWorksheet(PrinterOutput& out, std::string_view centredTitle, std::string_view title);
void EndHead(PrinterOutput& out, int headLines);
void EndWorksheet(PrinterOutput& out);
void FlushOutput(PrinterOutput& out);
void CloseOutput(PrinterOutput& out);
int OutputColumn(const PrinterOutput& out);
void PutText(PrinterOutput& out, std::string_view text);
void TabTo(PrinterOutput& out, int column);
void EndLine(PrinterOutput& out);
void MarginTab(PrinterOutput& out);
void PutLine(PrinterOutput& out, std::string_view text);  // inline, below
char* LineRoom(PrinterOutput& out);  // inline, below
void LineDone(PrinterOutput& out, const char* end);  // inline, below
void SendCodes(PrinterOutput& out, std::string_view bytes);
void PageBreak(PrinterOutput& out);
void PutBlock(PrinterOutput& out, std::span<const std::string_view> lines);
void BeginBlock(PrinterOutput& out);
void EndBlock(PrinterOutput& out);
void CountLines(PrinterOutput& out, int n);

// The indent of a child's event lines, inline so that the writer appends
// it as the constant it is.
inline std::string_view ChildEventIndent(const PrinterOutput&) { return "    "; }

// PutLine for a line with a left margin, or to a port that does not keep
// its bytes.
void PutLineWithMargin(PrinterOutput& out, std::string_view text);

// PutLine inline: a line without a margin straight into the kept bytes.
inline void PutLine(PrinterOutput& out, std::string_view text) {
  if ((text.empty() || out.leftMargin <= 0) && PrinterLineIntoKeptJob(out.console.printer, text)) {
    return;
  }
  PutLineWithMargin(out, text);
}

// LineDone's line when it is not a line of a block built in place.
void PutBuiltLine(PrinterOutput& out, std::string_view line);

// LineRoom and LineDone inline, as nearly every line of a worksheet takes
// them: a line of a block built in place goes straight into the port's job
// with its line end, its start kept, noting whether it is longer than the
// line width.
inline char* LineRoom(PrinterOutput& out) { return out.builtLine; }
inline void LineDone(PrinterOutput& out, const char* end) {
  const size_t length = size_t(end - out.builtLine);
  if (!out.blockOpen || out.blockJob == nullptr) {
    PutBuiltLine(out, std::string_view(out.builtLine, length));
    return;
  }
  std::string& job = *out.blockJob;
  const int width = out.console.printer.lineWidth;
  if (width > 0 && length > size_t(width)) out.blockTooWide = true;
  out.blockLineStarts.push_back(job.size());
  out.builtLine[length] = '\r';
  out.builtLine[length + 1] = '\n';
  job.append(out.builtLine, length + 2);
}

}  // namespace brisvane
