#include "worksheet/file_output.h"

#include <algorithm>
#include <cstring>

#include "base/cp437.h"
#include "base/runerror.h"
#include "base/text.h"
#include "console/terminal_text.h"

namespace brisvane {

void GrowLines(LineBuffer& lines, size_t length) {
  const size_t room = std::max({lines.room * 2, lines.size + length, size_t(4096)});
  std::unique_ptr<char[]> bytes(new char[room]);
  if (lines.size > 0) std::memcpy(bytes.get(), lines.bytes.get(), lines.size);
  lines.bytes = std::move(bytes);
  lines.room = room;
}

namespace {

// The most characters of the output file's name that the screen shows
// after "Writing to file: " (the rest of a longer name is not shown; the
// file written is the one named, whole).
constexpr size_t kShownFileName = 60;

// Room for `length` more bytes at the end of the buffer, where they go.
inline char* RoomIn(LineBuffer& lines, size_t length) {
  if (lines.room - lines.size < length) GrowLines(lines, length);
  return lines.bytes.get() + lines.size;
}

// A line end at the end of the buffer.
void PutLineEnd(LineBuffer& lines) {
  char* at = RoomIn(lines, 2);
  at[0] = '\r';
  at[1] = '\n';
  lines.size += 2;
}

// The bytes of `text` and a line end, at the end of the buffer.
void PutWithLineEnd(LineBuffer& lines, std::string_view text) {
  char* at = RoomIn(lines, text.size() + 2);
  if (!text.empty()) std::memcpy(at, text.data(), text.size());  // an empty view's data may be null
  at += text.size();
  *at++ = '\r';
  *at++ = '\n';
  lines.size = size_t(at - lines.bytes.get());
}

// The built lines, all whole, moved to the gathered bytes.
void MoveLines(FileOutput& out) {
  LineBuffer& lines = *out.lines;
  if (lines.size == 0) return;
  out.bytes->append(lines.bytes.get(), lines.size);
  lines.size = 0;
}

// Writes the gathered file lines and drops them, also when the write fails.
void WriteFileText(FileOutput& out) {
  if (out.text.empty()) return;
  try {
    WriteAll(*out.to, out.terminalText != nullptr ? out.terminalText(out.text)
                      : out.utf8                  ? Cp437TextToUtf8(out.text)
                                                  : out.text);
  } catch (...) {
    out.text.clear();
    throw;
  }
  out.text.clear();
}

// At the end of a line or block: once the gathered lines pass the bound,
// they go out (all of them are whole lines then).
void SpillWhenFull(FileOutput& out) {
  if (!LinesToMove(out)) return;
  if (out.lineOpen || out.blockOpen) return;
  MoveLines(out);
  if (out.bytes->size() < out.bound) return;
  if (out.kept == nullptr) {
    WriteFileText(out);
  } else if (out.kept->spill) {
    out.kept->spill(out.kept->bytes);
  }
}

// Room for `length` more bytes of the current line, opened when it is not.
char* LineBytes(FileOutput& out, size_t length) {
  if (!out.lineOpen) {
    out.lineOpen = true;
    out.lineStart = out.lines->size;
  }
  return RoomIn(*out.lines, length);
}

// Ends the current line (open or not) with its line end.
void EndFileLine(FileOutput& out) {
  PutLineEnd(*out.lines);
  out.lineOpen = false;
  out.column = 1;
  SpillWhenFull(out);
}

}  // namespace

void OpenFileOutput(FileOutput& out, const WorksheetSettings& settings, const WriteGate* gate,
                    KeptBytes* kept, DosFile* listFile) {
  out.kept = kept;
  out.utf8 = settings.fileUtf8;
  if (kept != nullptr) {
    out.bytes = &kept->bytes;
    out.lines = &kept->lines;
    out.lines->size = 0;
    out.bound = kept->bound;
  } else if (listFile != nullptr) {
    if (listFile->fd < 0) *listFile = OpenForAppending(*gate, TrimRight(settings.outputFile));
    out.to = listFile;
    if (IsTerminal(*listFile)) out.terminalText = TerminalTextEncoder(LocaleIsUtf8());
  } else {
    out.file = OpenForAppending(*gate, TrimRight(settings.outputFile));
    if (IsTerminal(out.file)) out.terminalText = TerminalTextEncoder(LocaleIsUtf8());
  }
  out.showsProgress = !out.console.unseen;
  if (!out.showsProgress) return;
  Screen& screen = out.console.screen;
  ClearScreen(screen);
  Locate(screen, 10, 23);
  SetColour(screen, kMessageColours);
  std::string text = "Writing to file: ";
  AppendUpperAZ(text, WithoutTrailingBlanks(settings.outputFile).substr(0, kShownFileName));
  WriteLine(screen, text);
  SetColour(screen, kNormalColours);
}

void BeginWorksheet(FileOutput& out, std::string_view centredTitle, std::string_view title) {
  PutLine(out, centredTitle);
  if (!out.showsProgress) return;
  Screen& screen = out.console.screen;
  Locate(screen, 15, std::max(1, 40 - static_cast<int>(title.size()) / 2));
  SetColour(screen, kMessageColours);
  WriteText(screen, title);
  SetColour(screen, kNormalColours);
  Refresh(out.console);  // on view while the worksheet is written
}

void EndHead(FileOutput&, int) {}

void EndWorksheet(FileOutput&) {}

void FlushOutput(FileOutput& out) {
  if (out.lineOpen) {
    out.lines->size = out.lineStart;
    out.lineOpen = false;
  }
  if (out.blockOpen && out.blockInPlace) out.lines->size = out.blockStart;
  out.blockOpen = false;
  MoveLines(out);
  if (out.kept == nullptr) WriteFileText(out);
}

void CloseOutput(FileOutput& out) {
  FlushOutput(out);
  out.file = DosFile();
}

int OutputColumn(const FileOutput& out) { return out.column; }

void PutText(FileOutput& out, std::string_view text) {
  if (text.empty()) return;
  std::memcpy(LineBytes(out, text.size()), text.data(), text.size());
  out.lines->size += text.size();
  out.column += static_cast<int>(text.size());
}

void TabTo(FileOutput& out, int column) {
  if (out.column > column) {
    // A line end inside the file line: the rest is one more line.
    LineBytes(out, 0);
    PutLineEnd(*out.lines);
    out.column = 1;
  }
  if (out.column >= column) return;
  const size_t blanks = static_cast<size_t>(column - out.column);
  std::memset(LineBytes(out, blanks), ' ', blanks);
  out.lines->size += blanks;
  out.column = column;
}

void EndLine(FileOutput& out) { EndFileLine(out); }

void MarginTab(FileOutput&) {}

void PutLine(FileOutput& out, std::string_view text) {
  if (!out.lineOpen) {  // the line is whole: straight to the lines
    PutWithLineEnd(*out.lines, text);
    out.column = 1;
    SpillWhenFull(out);
  } else {
    PutText(out, text);
    EndLine(out);
  }
}

void PutBlockLineAside(FileOutput& out, const char* end) {
  AddBlockLine(out.block).assign(out.builtLine, size_t(end - out.builtLine));
}

void EndOfLines(FileOutput& out) { SpillWhenFull(out); }

void SendCodes(FileOutput&, std::string_view) {}

void PageBreak(FileOutput&) {}

void PutBlock(FileOutput& out, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) PutLine(out, line);
}

void BeginBlock(FileOutput& out) {
  out.blockOpen = true;
  out.blockInPlace = !out.lineOpen;
  if (out.blockInPlace) {
    out.blockStart = out.lines->size;
  } else {
    StartBlock(out.block);
  }
}

void EndBlock(FileOutput& out) {
  out.blockOpen = false;
  if (!out.blockInPlace) {
    for (const std::string& line : BlockLines(out.block)) PutLine(out, line);
    return;
  }
  out.column = 1;
  SpillWhenFull(out);
}

void CountLines(FileOutput&, int) {}

}  // namespace brisvane
