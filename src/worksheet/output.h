// The line output of a worksheet to its destination: the screen (through
// the screen model; it scrolls, there is no paging), the printer (left
// margin, line counter, page limit, page breaks) or a text file opened for
// appending. Lines on the printer and in the file end in CR LF. The file's
// lines are gathered in memory and written in one piece when the output is
// flushed or closed, or, once they pass kOutputBound, at the end of the line
// or block that passes it.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "files/dos_file.h"
#include "worksheet/settings.h"

namespace brisvane {

// The size of the gathered file lines above which the whole lines gathered
// so far are written out before the worksheet ends; a sound worksheet is far
// smaller and goes out in one write.
constexpr size_t kOutputBound = size_t(1) << 20;

// The file destination's bytes when the caller keeps them and writes them
// itself. The output appends to `bytes`; when they hold `bound` bytes or
// more at the end of a line or block (all of them whole lines then), it
// calls `spill`, which takes them out of `bytes` (written or dropped): what
// is left in `bytes` afterwards is kept. Without `spill` they are all kept.
struct KeptBytes {
  std::string bytes;
  size_t bound = kOutputBound;
  std::function<void(std::string& bytes)> spill;
};

// One worksheet's output while it is written. The printer fields are used
// for the printer only: `lineCounter` counts the lines on the current page,
// top margin included, against `pageLimit` (paper height less the bottom
// margin).
struct LineOutput {
  Console& console;
  int target = kOutputScreen;  // an OutputTarget
  DosFile file;                // the open output file (file destination)
  std::string fileText;        // the file's whole lines, not yet written
  KeptBytes* keptBytes = nullptr;  // the caller's, when it keeps the bytes
  bool fileUtf8 = false;       // fileText is written as UTF-8 (settings)
  size_t bound = kOutputBound;  // file: fileText written out past this
  // The file line being put together goes straight into the bytes; it is
  // left out when the output is flushed before it ends.
  bool lineOpen = false;
  size_t lineStart = 0;        // where its bytes begin
  int fileColumn = 1;          // 1-based column of its next byte
  std::string builtLine;       // elsewhere: the line of StartLine
  bool printerOpen = false;
  int leftMargin = 0;
  int topMargin = 0;
  int pageLimit = 0;
  int lineCounter = 0;
  // The block being built (see BeginBlock).
  bool blockOpen = false;
  bool blockInPlace = false;  // file: its lines go straight into the bytes
  size_t blockStart = 0;   // then where its bytes begin
  size_t blockUsed = 0;    // its lines so far
  std::vector<std::string> blockLines;  // elsewhere: the lines

  explicit LineOutput(Console& c) : console(c) {}
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;
  ~LineOutput();  // closes the printer when it is still open
};

// Takes the destination and the printer layout from the settings and opens
// the destination: the output file (`outputFile`, trailing blanks removed,
// created when missing) for appending, or the printer port. Nothing is
// written. Open failures are RunErrors (the printer's go through its trap);
// an output file or printer device that is a file of the database in
// `databaseDir` (the operation's, ending with a backslash) is RunError 70,
// and is not opened.
// With `keptBytes` the file destination's whole lines are appended to its
// bytes instead (and handed to its `spill` past its bound), and no file is
// opened.
void OpenOutput(LineOutput& out, const WorksheetSettings& settings, std::string_view databaseDir,
                KeptBytes* keptBytes = nullptr);

// Writes the file lines gathered so far to the output file, in one write
// (a line or block still being built is left out and dropped). Nothing on
// other destinations; when the caller keeps the bytes they stay there. A
// write that fails drops the bytes too (none is sent twice) and throws.
// While lines are put, the same write happens on its own at the end of a
// line or block once the gathered lines hold `bound` bytes or more.
void FlushOutput(LineOutput& out);

// Flushes, then closes the file, or ends the printer's output (a print
// queue job is handed over here). The screen needs nothing.
void CloseOutput(LineOutput& out);

// The 1-based column at which the next character of the current line goes.
int OutputColumn(const LineOutput& out);

// Writes text on the current line, without a line end.
void PutText(LineOutput& out, std::string_view text);

// Tab to column n: blanks up to column n when the line is before it; a line
// end and blanks up to column n on the new line when it is beyond; nothing
// at n.
void TabTo(LineOutput& out, int column);

// Ends the current line.
void EndLine(LineOutput& out);

// On the printer, when the left margin is above 0, a tab to the margin
// column; nothing elsewhere.
void MarginTab(LineOutput& out);

// Writes one whole line. On the printer a line that has text gets the left
// margin first, and the line is sent as one piece (sent again whole after a
// printer failure). Nothing is counted.
void PutLine(LineOutput& out, std::string_view text);

// One whole line built in place, then put as PutLine puts it: StartLine
// gives the string to append the line's text to (for the file its bytes
// themselves, so that nothing is copied again), FinishLine puts it. Only
// appending is allowed, and nothing else goes to the output meanwhile. A
// line that is not finished leaves nothing in the output.
std::string& StartLine(LineOutput& out);
void FinishLine(LineOutput& out);

// Printer only: raw bytes (printer codes, form feeds), no line end, no
// margin, taking no column. Nothing on other destinations.
void SendCodes(LineOutput& out, std::string_view bytes);

// Printer only: a form feed and a line end, then `topMargin` empty lines;
// the line counter becomes `topMargin`.
void PageBreak(LineOutput& out);

// Writes a block of lines kept on one page: on the printer a page break
// comes first when the line counter plus the block's size is at least the
// page limit, and the size is added after the block.
void PutBlock(LineOutput& out, std::span<const std::string> lines);
void PutBlock(LineOutput& out, std::initializer_list<std::string_view> lines);

// A block built in place, line by line, then put as PutBlock puts it:
// BeginBlock; for each line NextBlockLine, which gives the string to append
// that line's text to (for the file its bytes themselves, so that nothing is
// copied again); EndBlock puts the block. A line is done with once the next
// one is asked for: its string may then be another line's or gone. A block
// that is not ended leaves nothing in the output.
void BeginBlock(LineOutput& out);
std::string& NextBlockLine(LineOutput& out);
void EndBlock(LineOutput& out);

// Printer only: adds n written lines to the counter, then a page break when
// the counter has reached the page limit.
void CountLines(LineOutput& out, int n);

}  // namespace brisvane
