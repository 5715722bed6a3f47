/*
 * Sends worksheet lines to the console's screen model, at once or gathered into a block. A caller
 * builds a line in the shared buffer from LineRoom and passes its end to LineDone, which must
 * happen before the next line is built there. Between BeginBlock and EndBlock such lines are held
 * back.
 */
#include "worksheet/screen_output.h"

namespace brisvane {

void BeginWorksheet(ScreenOutput& out, std::string_view centredTitle, std::string_view) {
  ClearScreen(out.console.screen);
  PutLine(out, centredTitle);
}

void EndHead(ScreenOutput&, int) {}

void EndWorksheet(ScreenOutput&) {}

void FlushOutput(ScreenOutput&) {}

void CloseOutput(ScreenOutput&) {}

int OutputColumn(const ScreenOutput& out) { return out.console.screen.column; }

void PutText(ScreenOutput& out, std::string_view text) { WriteText(out.console.screen, text); }

void TabTo(ScreenOutput& out, int column) { TabWithBlanks(out, column); }

void EndLine(ScreenOutput& out) { NewLine(out.console.screen); }

void MarginTab(ScreenOutput&) {}

// Bypasses an open block: text put here between BeginBlock and EndBlock appears above the block's
// lines.
void PutLine(ScreenOutput& out, std::string_view text) { WriteLine(out.console.screen, text); }

char* LineRoom(ScreenOutput& out) { return out.builtLine; }

// `end` points just past the last character in `builtLine`; equal to its start, it gives an empty
// line.
void LineDone(ScreenOutput& out, const char* end) {
  const std::string_view line(out.builtLine, size_t(end - out.builtLine));
  if (out.blockOpen) {
    AddBlockLine(out.block) = line;
  } else {
    PutLine(out, line);
  }
}

void SendCodes(ScreenOutput&, std::string_view) {}

void PageBreak(ScreenOutput&) {}

void PutBlock(ScreenOutput& out, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) PutLine(out, line);
}

void BeginBlock(ScreenOutput& out) {
  StartBlock(out.block);
  out.blockOpen = true;
}

void EndBlock(ScreenOutput& out) {
  out.blockOpen = false;
  for (const std::string& line : BlockLines(out.block)) PutLine(out, line);
}

void CountLines(ScreenOutput&, int) {}

}  // namespace brisvane
