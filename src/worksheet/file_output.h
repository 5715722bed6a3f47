// A text file as a worksheet's destination, opened for appending: lines end
// in CR LF; there is no paging, no margin and no printer code. The lines
// are gathered in memory and written in one piece when the output is
// flushed or closed, or, once they pass the bound, at the end of the line
// or block that passes it. Lines and blocks are built in place, with a
// cursor, in a buffer of the output's own, and go to the gathered bytes
// whole (when they pass the bound, and when the output is flushed). On a
// console that is seen, the screen tells which file is written and shows
// the worksheet's title.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "files/dos_file.h"
#include "worksheet/line_steps.h"
#include "worksheet/settings.h"

namespace brisvane {

// The size of the gathered file lines above which the whole lines gathered
// so far are written out before the worksheet ends; a sound worksheet is far
// smaller and goes out in one write.
constexpr size_t kOutputBound = size_t(1) << 20;

// Bytes put together with a cursor: the first `size` of `room` bytes at
// `bytes` are in use. It grows by doubling, when a line would not fit.
struct LineBuffer {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  size_t room = 0;
};

// The file destination's bytes when the caller keeps them and writes them
// itself. The output appends to `bytes`; when they hold `bound` bytes or
// more at the end of a line or block (all of them whole lines then), it
// calls `spill`, which takes them out of `bytes` (written or dropped): what
// is left in `bytes` afterwards is kept. Without `spill` they are all kept.
struct KeptBytes {
  std::string bytes;
  size_t bound = kOutputBound;
  std::function<void(std::string& bytes)> spill;
  LineBuffer lines;  // where the output builds its lines, kept from sheet to sheet
};

// A worksheet being written to a file, or to the caller's kept bytes.
struct FileOutput {
  Console& console;             // for the progress on the screen
  DosFile file;                 // the open output file, unless kept
  std::string text;             // the file's whole lines, not yet written
  KeptBytes* kept = nullptr;    // the caller's, when it keeps the bytes
  std::string* bytes = &text;   // where whole lines go: `text`, or the kept bytes
  LineBuffer ownLines;
  LineBuffer* lines = &ownLines;  // where lines are built: `ownLines`, or the kept ones
  bool utf8 = false;            // `text` is written as UTF-8 (the settings)
  size_t bound = kOutputBound;  // the gathered bytes go out past this
  // The line being put together in `lines`; it is left out when the output
  // is flushed before it ends.
  bool lineOpen = false;
  size_t lineStart = 0;         // where its bytes begin
  int column = 1;               // 1-based column of its next byte
  // The block being built (see BeginBlock): at the start of a line its
  // lines go straight into `lines`, after an open line into `block`.
  bool blockOpen = false;
  bool blockInPlace = false;
  size_t blockStart = 0;        // in place: where its bytes begin
  LineBlock block;
  char builtLine[kLineRoom];    // a block's line after an open line
  // The screen shows the file's name and the title (a seen console only).
  bool showsProgress = false;
  ColourPair normal;
  ColourPair message;

  explicit FileOutput(Console& c) : console(c) {}
  FileOutput(const FileOutput&) = delete;  // `bytes` and `lines` may point into it
  FileOutput& operator=(const FileOutput&) = delete;
};

// Opens `outputFile` of the settings (trailing blanks removed, created when
// missing) for appending, or with `kept` takes the caller's bytes and their
// bound and opens nothing. On a seen console the screen is cleared and
// shows "Writing to file: " and the name, in the `message` colours.
void OpenFileOutput(FileOutput& out, const WorksheetSettings& settings, KeptBytes* kept,
                    ColourPair normal, ColourPair message);

// The operations of a destination, as output.h describes them for every
// destination.
void BeginWorksheet(FileOutput& out, std::string_view centredTitle, std::string_view title);
void EndHead(FileOutput& out, int headLines);
void EndWorksheet(FileOutput& out);
void FlushOutput(FileOutput& out);
void CloseOutput(FileOutput& out);
int OutputColumn(const FileOutput& out);
void PutText(FileOutput& out, std::string_view text);
void TabTo(FileOutput& out, int column);
void EndLine(FileOutput& out);
void MarginTab(FileOutput& out);
void PutLine(FileOutput& out, std::string_view text);
char* LineRoom(FileOutput& out);
void LineDone(FileOutput& out, const char* end);
void SendCodes(FileOutput& out, std::string_view bytes);
void PageBreak(FileOutput& out);
void PutBlock(FileOutput& out, std::span<const std::string_view> lines);
void BeginBlock(FileOutput& out);
void EndBlock(FileOutput& out);
void CountLines(FileOutput& out, int n);

// The indent of a child's event lines, inline so that the writer appends
// it as the constant it is.
inline std::string_view ChildEventIndent(const FileOutput&) { return "  "; }

}  // namespace brisvane
