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

void PutLine(ScreenOutput& out, std::string_view text) { WriteLine(out.console.screen, text); }

std::string& StartLine(ScreenOutput& out) {
  out.builtLine.clear();
  return out.builtLine;
}

void FinishLine(ScreenOutput& out) { PutLine(out, out.builtLine); }

void SendCodes(ScreenOutput&, std::string_view) {}

void PageBreak(ScreenOutput&) {}

void PutBlock(ScreenOutput& out, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) PutLine(out, line);
}

void BeginBlock(ScreenOutput& out) { StartBlock(out.block); }

std::string& NextBlockLine(ScreenOutput& out) { return AddBlockLine(out.block); }

void EndBlock(ScreenOutput& out) {
  for (const std::string& line : BlockLines(out.block)) PutLine(out, line);
}

void CountLines(ScreenOutput&, int) {}

}  // namespace brisvane
