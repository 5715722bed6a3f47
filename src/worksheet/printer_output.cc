#include "worksheet/printer_output.h"

#include <algorithm>

#include "console/printer.h"
#include "worksheet/print_job.h"

namespace brisvane {
namespace {

// The codes of a printer code table, or none when compressed printing is
// off.
std::string CodeBytes(bool compressed, const uint8_t (&codes)[5], int count) {
  return compressed ? PrinterCodes(codes, count) : std::string();
}

// The page break rule: `lines` more lines on the page reach the page limit.
bool PageBreakDue(const PrinterOutput& out, int lines) {
  return out.lineCounter + lines >= out.pageLimit;
}

// The bytes of a page break: a form feed and its line end, then the top
// margin's empty lines of the new page.
std::string PageBreakBytes(const PrinterOutput& out) {
  std::string bytes = "\f\r\n";
  for (int i = 0; i < out.topMargin; ++i) bytes += "\r\n";
  return bytes;
}

// A block's lines, after a page break when the block would reach the
// page limit; the counter grows by the block's size.
template <typename Lines>
void PutBlockOf(PrinterOutput& out, const Lines& lines) {
  const int size = static_cast<int>(lines.size());
  if (PageBreakDue(out, size)) PageBreak(out);
  for (const auto& line : lines) PutLine(out, line);
  out.lineCounter += size;
}

// `count` empty lines: at once into the port's job when it takes lines so.
void PutEmptyLines(PrinterOutput& out, int count) {
  if (count <= 0) return;
  if (std::string* job = PrinterJobForLines(out.console)) {
    for (int i = 0; i < count; ++i) job->append("\r\n", 2);
    return;
  }
  for (int i = 0; i < count; ++i) PrinterLine(out.console, "");
}

}  // namespace

PrinterOutput::~PrinterOutput() {
  if (open) PrinterClose(console);
}

void OpenPrinterOutput(PrinterOutput& out, const WorksheetSettings& settings) {
  out.leftMargin = settings.leftMargin;
  out.topMargin = settings.topMargin;
  out.pageLimit = settings.paperHeight - settings.bottomMargin;
  out.lineCounter = 0;
  const int width = settings.paperWidth - settings.rightMargin;
  out.lineWidth = width > 80 ? width : 80;
  out.startCodes = CodeBytes(settings.compressed, settings.startCodes, settings.startCodeCount);
  out.endCodes = CodeBytes(settings.compressed, settings.endCodes, settings.endCodeCount);
  out.blockLineStarts.reserve(16);  // room for a block's lines, made once
  PrinterOpen(out.console);
  out.open = true;
}

void BeginWorksheet(PrinterOutput& out, std::string_view centredTitle, std::string_view) {
  PutEmptyLines(out, out.topMargin);
  PrinterSetWidth(out.console, out.lineWidth);
  PutLine(out, centredTitle);
  PutLine(out, "");
  if (!out.startCodes.empty()) SendCodes(out, out.startCodes);
}

void EndHead(PrinterOutput& out, int headLines) {
  out.lineCounter = std::max(0, out.topMargin) + headLines;
}

void EndWorksheet(PrinterOutput& out) {
  if (!out.endCodes.empty()) SendCodes(out, out.endCodes);
  SendCodes(out, "\f\r\n");
}

void FlushOutput(PrinterOutput& out) {
  // A block built in place that is not ended leaves nothing.
  if (out.blockJob != nullptr) out.blockJob->resize(out.blockStart);
  out.blockJob = nullptr;
  out.blockOpen = false;
}

void CloseOutput(PrinterOutput& out) {
  if (!out.open) return;
  PrinterEndJob(out.console);
  out.open = false;
}

int OutputColumn(const PrinterOutput& out) { return out.console.printer.column + 1; }

void PutText(PrinterOutput& out, std::string_view text) { PrinterSend(out.console, text); }

void TabTo(PrinterOutput& out, int column) { TabWithBlanks(out, column); }

void EndLine(PrinterOutput& out) { PrinterSend(out.console, "\r\n"); }

void MarginTab(PrinterOutput& out) {
  if (out.leftMargin > 0) TabTo(out, out.leftMargin);
}

void PutLineWithMargin(PrinterOutput& out, std::string_view text) {
  if (text.empty() || out.leftMargin <= 0) {
    PrinterLine(out.console, text);
    return;
  }
  std::string& line = out.marginLine;
  line.clear();
  int now = OutputColumn(out);
  if (now > out.leftMargin) {
    line = "\r\n";
    now = 1;
  }
  if (now < out.leftMargin) line.append(static_cast<size_t>(out.leftMargin - now), ' ');
  line += text;
  PrinterLine(out.console, line);
}

void SendCodes(PrinterOutput& out, std::string_view bytes) {
  PrinterSendCodes(out.console, bytes);
}

void PageBreak(PrinterOutput& out) {
  PrinterSend(out.console, PageBreakBytes(out));
  out.lineCounter = out.topMargin;
}

void PutBlock(PrinterOutput& out, std::span<const std::string_view> lines) {
  PutBlockOf(out, lines);
}

void BeginBlock(PrinterOutput& out) {
  out.blockOpen = true;
  // Without a left margin the lines go straight into the job, when the port
  // takes them so.
  out.blockJob = out.leftMargin > 0 ? nullptr : PrinterJobForLines(out.console);
  if (out.blockJob == nullptr) {
    StartBlock(out.block);
    return;
  }
  out.blockStart = out.blockJob->size();
  out.blockLineStarts.clear();
  out.blockTooWide = false;
}

void PutBuiltLine(PrinterOutput& out, std::string_view line) {
  if (!out.blockOpen) {
    PutLine(out, line);
  } else {
    AddBlockLine(out.block) = line;
  }
}

void EndBlock(PrinterOutput& out) {
  out.blockOpen = false;
  std::string* job = out.blockJob;
  if (job == nullptr) {
    PutBlockOf(out, BlockLines(out.block));
    return;
  }
  out.blockJob = nullptr;
  const int size = static_cast<int>(out.blockLineStarts.size());
  if (!out.blockTooWide) {
    // The lines stay where they are; a page break that is due goes in
    // before them (PageBreak's bytes), and they are on the new page.
    if (PageBreakDue(out, size)) {
      job->insert(out.blockStart, PageBreakBytes(out));
      out.lineCounter = out.topMargin;
    }
    PrinterLinesAppended(out.console, out.blockStart);
    out.lineCounter += size;
    return;
  }
  // A line wider than the line width: taken out again and put line by line,
  // after a page break where one is due.
  const std::string bytes = job->substr(out.blockStart);
  job->resize(out.blockStart);
  LineBlock& block = out.block;
  StartBlock(block);
  for (size_t i = 0; i < out.blockLineStarts.size(); ++i) {
    const size_t from = out.blockLineStarts[i] - out.blockStart;
    const size_t to = i + 1 < out.blockLineStarts.size()
                          ? out.blockLineStarts[i + 1] - out.blockStart
                          : bytes.size();
    AddBlockLine(block).assign(bytes, from, to - from - 2);  // without its CR LF
  }
  PutBlockOf(out, BlockLines(block));
}

void CountLines(PrinterOutput& out, int n) {
  out.lineCounter += n;
  if (PageBreakDue(out, 0)) PageBreak(out);
}

}  // namespace brisvane
