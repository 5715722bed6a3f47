// The screen as a worksheet's destination: lines go through the screen
// model, which scrolls; there is no paging, no margin and no printer code.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "worksheet/line_steps.h"

namespace brisvane {

// A worksheet being written to the screen.
struct ScreenOutput {
  Console& console;
  char builtLine[kLineRoom];  // the line of LineRoom
  bool blockOpen = false;
  LineBlock block;           // the block of BeginBlock

  explicit ScreenOutput(Console& c) : console(c) {}
};

// The operations of a destination, as output.h describes them for every
// destination; here the ones that mean nothing on the screen do nothing.
void BeginWorksheet(ScreenOutput& out, std::string_view centredTitle, std::string_view title);
void EndHead(ScreenOutput& out, int headLines);
void EndWorksheet(ScreenOutput& out);
void FlushOutput(ScreenOutput& out);
void CloseOutput(ScreenOutput& out);
int OutputColumn(const ScreenOutput& out);
void PutText(ScreenOutput& out, std::string_view text);
void TabTo(ScreenOutput& out, int column);
void EndLine(ScreenOutput& out);
void MarginTab(ScreenOutput& out);
void PutLine(ScreenOutput& out, std::string_view text);
char* LineRoom(ScreenOutput& out);
void LineDone(ScreenOutput& out, const char* end);
void SendCodes(ScreenOutput& out, std::string_view bytes);
void PageBreak(ScreenOutput& out);
void PutBlock(ScreenOutput& out, std::span<const std::string_view> lines);
void BeginBlock(ScreenOutput& out);
void EndBlock(ScreenOutput& out);
void CountLines(ScreenOutput& out, int n);

// The indent of a child's event lines, inline so that the writer appends
// it as the constant it is.
inline std::string_view ChildEventIndent(const ScreenOutput&) { return "    "; }

}  // namespace brisvane
