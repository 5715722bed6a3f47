// The output of a worksheet to its destination: the screen, the printer or
// a text file (screen_output.h, printer_output.h, file_output.h). Each
// destination is one record with the same operations; the output holds the
// one the settings name, chosen once when the worksheet starts, and every
// operation below is handed to it (inline, through std::visit, so that the
// writer's call goes straight to the record's operation). An operation that means nothing on a
// destination does nothing there (the printer codes and the page breaks
// elsewhere than on the printer, for one). Lines on the printer and in the
// file end in CR LF.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "console/console.h"
#include "worksheet/file_output.h"
#include "worksheet/printer_output.h"
#include "worksheet/screen_output.h"
#include "worksheet/settings.h"

namespace brisvane {

// Where a worksheet goes: one record of a destination.
using Destination = std::variant<ScreenOutput, PrinterOutput, FileOutput>;

// One worksheet's output while it is written: the screen until OpenOutput
// chooses. The printer's port is closed when the output goes, if
// CloseOutput has not ended it.
struct LineOutput {
  Console& console;
  Destination destination;

  explicit LineOutput(Console& c)
      : console(c), destination(std::in_place_type<ScreenOutput>, c) {}
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;
};

// Chooses the destination of the settings' `outputTarget` (the screen for
// any value but the printer's and the file's) and opens it: the output
// file (`outputFile`, trailing blanks removed, created when missing) for
// appending, or the printer port. For the file, a console that is seen is
// cleared and shows "Writing to file: " and the file's name in the message
// colours. Open failures are RunErrors (the printer's go through its trap);
// an output file or printer device that is a file of the database in
// `databaseDir` (the operation's, ending with a backslash) is RunError 70,
// and is not opened; a printer whose bytes the batch mode keeps was checked
// once for the whole run.
// With `keptBytes` the file destination's whole lines are appended to its
// bytes instead (and handed to its `spill` past its bound), and no file is
// opened. With `listFile` the output file is the operation's (a RIN list's):
// checked and opened by the first worksheet that writes to it, left open
// after each, so that the name is looked up and checked once for the list;
// every write still goes to the end of the file as it is then.
// `sourceFile`, the GEDCOM file a database was made from, is never written
// either.
void OpenOutput(LineOutput& out, const WorksheetSettings& settings, std::string_view databaseDir,
                KeptBytes* keptBytes = nullptr, DosFile* listFile = nullptr,
                std::string_view sourceFile = {});

// Begins the worksheet with its title, `centredTitle` being `title` with
// the blanks that centre it. Screen: the screen is cleared first. Printer:
// the top margin's empty lines, the line width, the title and an empty
// line, then the start codes of compressed printing. File: on a seen
// console the title is also shown on the screen, centred on row 15.
inline void BeginWorksheet(LineOutput& out, std::string_view centredTitle,
                           std::string_view title) {
  std::visit([&](auto& d) { BeginWorksheet(d, centredTitle, title); }, out.destination);
}

// Printer only: the head of the worksheet, `headLines` lines after the top
// margin, is on the page; the line counter becomes the (not negative) top
// margin plus `headLines`.
inline void EndHead(LineOutput& out, int headLines) {
  std::visit([&](auto& d) { EndHead(d, headLines); }, out.destination);
}

// Ends the worksheet's text. Printer: the end codes of compressed printing,
// then a form feed and a line end, as codes. Nothing elsewhere.
inline void EndWorksheet(LineOutput& out) {
  std::visit([](auto& d) { EndWorksheet(d); }, out.destination);
}

// Writes the file lines gathered so far to the output file, in one write
// (a line or block still being built is left out and dropped). Nothing on
// other destinations; when the caller keeps the bytes they stay there. A
// write that fails drops the bytes too (none is sent twice) and throws.
// While lines are put, the same write happens on its own at the end of a
// line or block once the gathered lines hold `bound` bytes or more.
inline void FlushOutput(LineOutput& out) {
  std::visit([](auto& d) { FlushOutput(d); }, out.destination);
}

// Flushes, then closes the file, or ends the printer's output (a print
// queue job is handed over here). The screen needs nothing.
inline void CloseOutput(LineOutput& out) {
  std::visit([](auto& d) { CloseOutput(d); }, out.destination);
}

// The indent of a child's event lines: 2 blanks in the file, 4 elsewhere.
inline std::string_view ChildEventIndent(const LineOutput& out) {
  return std::visit([](const auto& d) { return ChildEventIndent(d); }, out.destination);
}

// The 1-based column at which the next character of the current line goes.
inline int OutputColumn(const LineOutput& out) {
  return std::visit([](const auto& d) { return OutputColumn(d); }, out.destination);
}

// Writes text on the current line, without a line end.
inline void PutText(LineOutput& out, std::string_view text) {
  std::visit([&](auto& d) { PutText(d, text); }, out.destination);
}

// Tab to column n: blanks up to column n when the line is before it; a line
// end and blanks up to column n on the new line when it is beyond; nothing
// at n.
inline void TabTo(LineOutput& out, int column) {
  std::visit([&](auto& d) { TabTo(d, column); }, out.destination);
}

// Ends the current line.
inline void EndLine(LineOutput& out) {
  std::visit([](auto& d) { EndLine(d); }, out.destination);
}

// On the printer, when the left margin is above 0, a tab to the margin
// column; nothing elsewhere.
inline void MarginTab(LineOutput& out) {
  std::visit([](auto& d) { MarginTab(d); }, out.destination);
}

// Writes one whole line. On the printer a line that has text gets the left
// margin first, and the line is sent as one piece (sent again whole after a
// printer failure). Nothing is counted.
inline void PutLine(LineOutput& out, std::string_view text) {
  std::visit([&](auto& d) { PutLine(d, text); }, out.destination);
}

// One whole line built in place with a cursor: LineRoom gives where its
// bytes go, with room for kLineRoom of them (line_steps.h; in the file its
// own buffer, so that nothing is copied again); LineDone, given the end of
// the bytes written, puts the line as PutLine puts it (after the text of
// PutText, when a line of it is open), or, between BeginBlock and EndBlock,
// as the block's next line. Nothing else goes to the output in between. A
// line that is not done leaves nothing in the output.
inline char* LineRoom(LineOutput& out) {
  return std::visit([](auto& d) { return LineRoom(d); }, out.destination);
}
inline void LineDone(LineOutput& out, const char* end) {
  std::visit([&](auto& d) { LineDone(d, end); }, out.destination);
}

// Printer only: raw bytes (printer codes, form feeds), no line end, no
// margin, taking no column. Nothing on other destinations.
inline void SendCodes(LineOutput& out, std::string_view bytes) {
  std::visit([&](auto& d) { SendCodes(d, bytes); }, out.destination);
}

// Printer only: a form feed and a line end, then `topMargin` empty lines;
// the line counter becomes `topMargin`.
inline void PageBreak(LineOutput& out) {
  std::visit([](auto& d) { PageBreak(d); }, out.destination);
}

// Writes a block of lines kept on one page: on the printer a page break
// comes first when the line counter plus the block's size is at least the
// page limit, and the size is added after the block. In the file each line
// is a line of its own for the bound.
inline void PutBlock(LineOutput& out, std::span<const std::string_view> lines) {
  std::visit([&](auto& d) { PutBlock(d, lines); }, out.destination);
}
inline void PutBlock(LineOutput& out, std::initializer_list<std::string_view> lines) {
  PutBlock(out, std::span<const std::string_view>(lines.begin(), lines.size()));
}

// A block built in place, line by line, then put as PutBlock puts it:
// BeginBlock; each line with LineRoom and LineDone; EndBlock puts the
// block. A block that is not ended leaves nothing in the output.
inline void BeginBlock(LineOutput& out) {
  std::visit([](auto& d) { BeginBlock(d); }, out.destination);
}
inline void EndBlock(LineOutput& out) {
  std::visit([](auto& d) { EndBlock(d); }, out.destination);
}

// Printer only: adds n written lines to the counter, then a page break when
// the counter has reached the page limit.
inline void CountLines(LineOutput& out, int n) {
  std::visit([&](auto& d) { CountLines(d, n); }, out.destination);
}

}  // namespace brisvane
