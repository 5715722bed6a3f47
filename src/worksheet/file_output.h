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
#include "files/write_gate.h"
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
  DosFile file;                 // the open output file, unless kept or the list's
  DosFile* to = &file;          // where the file's bytes are written
  std::string text;             // the file's whole lines, not yet written
  KeptBytes* kept = nullptr;    // the caller's, when it keeps the bytes
  std::string* bytes = &text;   // where whole lines go: `text`, or the kept bytes
  LineBuffer ownLines;
  LineBuffer* lines = &ownLines;  // where lines are built: `ownLines`, or the kept ones
  bool utf8 = false;            // `text` is written as UTF-8 (the settings)
  // The file is a terminal (/dev/tty): `text` is written as a terminal's
  // text, in its locale's character set, as the batch writes to one.
  std::string (*terminalText)(std::string_view) = nullptr;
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

  explicit FileOutput(Console& c) : console(c) {}
  FileOutput(const FileOutput&) = delete;  // `bytes` and `lines` may point into it
  FileOutput& operator=(const FileOutput&) = delete;
};

// Opens `outputFile` of the settings (trailing blanks removed, created when
// missing) for appending through `gate` (files/write_gate.h: a guarded file
// 70, a directory 75, a missing directory 76, a FIFO without a reader 68),
// or with `kept` takes the caller's bytes and their bound and opens
// nothing; with `listFile` writes to that file, opened so unless it is
// open (see OpenOutput). `gate` may be null only when nothing is to be
// opened (the bytes kept, or the list's file open). On a seen console the screen is cleared and shows
// "Writing to file: " and the name (its first 60 characters), in the message
// colours.
void OpenFileOutput(FileOutput& out, const WorksheetSettings& settings, const WriteGate* gate,
                    KeptBytes* kept, DosFile* listFile = nullptr);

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
char* LineRoom(FileOutput& out);  // inline, below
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

// Makes room in `lines` for `length` more bytes: it doubles, at least.
void GrowLines(LineBuffer& lines, size_t length);

// The most bytes the built lines hold at the end of a line or block; more
// go to the gathered bytes then, so that a large worksheet is not held
// twice.
constexpr size_t kLinesHeld = 64 * 1024;

// Whether the built lines are to go to the gathered bytes (and these out,
// past the bound) at the end of a line or block; EndOfLines does that.
inline bool LinesToMove(const FileOutput& out) {
  return out.lines->size >= kLinesHeld || out.bytes->size() + out.lines->size >= out.bound;
}
void EndOfLines(FileOutput& out);

// LineDone's line when a block is built aside, after an open line.
void PutBlockLineAside(FileOutput& out, const char* end);

// LineRoom and LineDone inline, as every line of a worksheet in a file
// takes them: the line is built straight in the buffer of lines.
inline char* LineRoom(FileOutput& out) {
  if (out.blockOpen && !out.blockInPlace) return out.builtLine;
  LineBuffer& lines = *out.lines;
  if (!out.blockOpen && !out.lineOpen) {
    out.lineOpen = true;
    out.lineStart = lines.size;
  }
  if (lines.room - lines.size < kLineRoom + 2) GrowLines(lines, kLineRoom + 2);
  return lines.bytes.get() + lines.size;
}
inline void LineDone(FileOutput& out, const char* end) {
  if (out.blockOpen && !out.blockInPlace) {
    PutBlockLineAside(out, end);
    return;
  }
  // In place: the line's bytes are there, with room for its line end.
  LineBuffer& lines = *out.lines;
  lines.size = size_t(end - lines.bytes.get());
  lines.bytes[lines.size++] = '\r';
  lines.bytes[lines.size++] = '\n';
  if (out.blockOpen) return;
  out.lineOpen = false;
  out.column = 1;
  if (LinesToMove(out)) EndOfLines(out);
}

}  // namespace brisvane
