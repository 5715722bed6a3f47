// A text file as a worksheet's destination, opened for appending: lines end
// in CR LF; there is no paging, no margin and no printer code. The lines
// are gathered in memory and written in one piece when the output is
// flushed or closed, or, once they pass the bound, at the end of the line
// or block that passes it. Lines and blocks are built in place in the
// gathered bytes. On a console that is seen, the screen tells which file
// is written and shows the worksheet's title.
#pragma once

#include <cstddef>
#include <functional>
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

// A worksheet being written to a file, or to the caller's kept bytes.
struct FileOutput {
  Console& console;             // for the progress on the screen
  DosFile file;                 // the open output file, unless kept
  std::string text;             // the file's whole lines, not yet written
  KeptBytes* kept = nullptr;    // the caller's, when it keeps the bytes
  std::string* bytes = &text;   // where lines go: `text`, or the kept bytes
  bool utf8 = false;            // `text` is written as UTF-8 (the settings)
  size_t bound = kOutputBound;  // the gathered bytes go out past this
  // The line being put together goes straight into the bytes; it is left
  // out when the output is flushed before it ends.
  bool lineOpen = false;
  size_t lineStart = 0;         // where its bytes begin
  int column = 1;               // 1-based column of its next byte
  // The block being built (see BeginBlock): at the start of a line its
  // lines go straight into the bytes, after an open line into `block`.
  bool blockOpen = false;
  bool blockInPlace = false;
  size_t blockStart = 0;        // in place: where its bytes begin
  size_t blockUsed = 0;         // in place: its lines so far
  LineBlock block;
  // The screen shows the file's name and the title (a seen console only).
  bool showsProgress = false;
  ColourPair normal;
  ColourPair message;

  explicit FileOutput(Console& c) : console(c) {}
  FileOutput(const FileOutput&) = delete;  // `bytes` may point into it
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
std::string& StartLine(FileOutput& out);
void FinishLine(FileOutput& out);
void SendCodes(FileOutput& out, std::string_view bytes);
void PageBreak(FileOutput& out);
void PutBlock(FileOutput& out, std::span<const std::string_view> lines);
void BeginBlock(FileOutput& out);
std::string& NextBlockLine(FileOutput& out);
void EndBlock(FileOutput& out);
void CountLines(FileOutput& out, int n);

// The indent of a child's event lines, inline so that the writer appends
// it as the constant it is.
inline std::string_view ChildEventIndent(const FileOutput&) { return "  "; }

}  // namespace brisvane
