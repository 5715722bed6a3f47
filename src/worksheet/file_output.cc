#include "worksheet/file_output.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/runerror.h"
#include "base/text.h"

namespace brisvane {
namespace {

std::string& FileBytes(FileOutput& out) { return *out.bytes; }

// Writes the gathered file lines and drops them, also when the write fails.
void WriteFileText(FileOutput& out) {
  if (out.text.empty()) return;
  try {
    WriteAll(out.file, out.utf8 ? Cp437TextToUtf8(out.text) : out.text);
  } catch (...) {
    out.text.clear();
    throw;
  }
  out.text.clear();
}

// At the end of a line or block: once the gathered lines pass the bound,
// they go out (all of them are whole lines then).
void SpillWhenFull(FileOutput& out) {
  if (FileBytes(out).size() < out.bound) return;
  if (out.lineOpen || out.blockOpen) return;
  if (out.kept == nullptr) {
    WriteFileText(out);
  } else if (out.kept->spill) {
    out.kept->spill(out.kept->bytes);
  }
}

// The file's bytes, with the current line open at their end.
std::string& FileLineBytes(FileOutput& out) {
  std::string& bytes = FileBytes(out);
  if (!out.lineOpen) {
    out.lineOpen = true;
    out.lineStart = bytes.size();
  }
  return bytes;
}

}  // namespace

void OpenFileOutput(FileOutput& out, const WorksheetSettings& settings, KeptBytes* kept,
                    ColourPair normal, ColourPair message) {
  out.kept = kept;
  out.utf8 = settings.fileUtf8;
  if (kept != nullptr) {
    out.bytes = &kept->bytes;
    out.bound = kept->bound;
  } else {
    out.file = OpenForAppending(TrimRight(settings.outputFile));
  }
  out.normal = normal;
  out.message = message;
  out.showsProgress = !out.console.unseen;
  if (!out.showsProgress) return;
  Screen& screen = out.console.screen;
  ClearScreen(screen);
  Locate(screen, 10, 23);
  SetColour(screen, message);
  std::string text = "Writing to file: ";
  AppendUpperAZ(text, WithoutTrailingBlanks(settings.outputFile));
  WriteLine(screen, text);
  SetColour(screen, normal);
}

void BeginWorksheet(FileOutput& out, std::string_view centredTitle, std::string_view title) {
  PutLine(out, centredTitle);
  if (!out.showsProgress) return;
  Screen& screen = out.console.screen;
  Locate(screen, 15, std::max(1, 40 - static_cast<int>(title.size()) / 2));
  SetColour(screen, out.message);
  WriteText(screen, title);
  SetColour(screen, out.normal);
  Refresh(out.console);  // on view while the worksheet is written
}

void EndHead(FileOutput&, int) {}

void EndWorksheet(FileOutput&) {}

void FlushOutput(FileOutput& out) {
  if (out.lineOpen) {
    FileBytes(out).resize(out.lineStart);
    out.lineOpen = false;
  }
  if (out.blockOpen && out.blockInPlace) FileBytes(out).resize(out.blockStart);
  out.blockOpen = false;
  if (out.kept == nullptr) WriteFileText(out);
}

void CloseOutput(FileOutput& out) {
  FlushOutput(out);
  out.file = DosFile();
}

int OutputColumn(const FileOutput& out) { return out.column; }

void PutText(FileOutput& out, std::string_view text) {
  FileLineBytes(out) += text;
  out.column += static_cast<int>(text.size());
}

void TabTo(FileOutput& out, int column) {
  if (out.column > column) {
    // A line end inside the file line: the rest is one more line.
    FileLineBytes(out) += "\r\n";
    out.column = 1;
  }
  if (out.column >= column) return;
  FileLineBytes(out).append(static_cast<size_t>(column - out.column), ' ');
  out.column = column;
}

void EndLine(FileOutput& out) {
  FileBytes(out) += "\r\n";
  out.lineOpen = false;
  out.column = 1;
  SpillWhenFull(out);
}

void MarginTab(FileOutput&) {}

void PutLine(FileOutput& out, std::string_view text) {
  if (!out.lineOpen) {  // the line is whole: straight to the bytes
    FileBytes(out).append(text).append("\r\n");
    out.column = 1;
    SpillWhenFull(out);
  } else {
    PutText(out, text);
    EndLine(out);
  }
}

std::string& StartLine(FileOutput& out) { return FileLineBytes(out); }

void FinishLine(FileOutput& out) { EndLine(out); }

void SendCodes(FileOutput&, std::string_view) {}

void PageBreak(FileOutput&) {}

void PutBlock(FileOutput& out, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) PutLine(out, line);
}

void BeginBlock(FileOutput& out) {
  out.blockOpen = true;
  out.blockInPlace = !out.lineOpen;
  if (out.blockInPlace) {
    out.blockStart = FileBytes(out).size();
    out.blockUsed = 0;
  } else {
    StartBlock(out.block);
  }
}

std::string& NextBlockLine(FileOutput& out) {
  if (!out.blockInPlace) return AddBlockLine(out.block);
  std::string& bytes = FileBytes(out);
  if (out.blockUsed++ > 0) bytes += "\r\n";
  return bytes;
}

void EndBlock(FileOutput& out) {
  out.blockOpen = false;
  if (!out.blockInPlace) {
    for (const std::string& line : BlockLines(out.block)) PutLine(out, line);
    return;
  }
  if (out.blockUsed > 0) FileBytes(out) += "\r\n";
  out.column = 1;
  SpillWhenFull(out);
}

void CountLines(FileOutput&, int) {}

}  // namespace brisvane
