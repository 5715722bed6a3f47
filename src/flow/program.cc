/*
 * Helpers for the flow's screens that open the chosen database, show a menu, read a line or give a
 * message, with the Program record carrying the console, colours and window from call to call.
 */
#include "flow/program.h"

#include "gedread/ged_open.h"

#include "base/text.h"
#include "flow/title.h"

namespace brisvane {

Database OpenChosenDatabase(const Program& program) {
  return OpenDatabaseAt({program.databaseDir, program.gedcomFile});
}

std::string MenuItem(const std::string& text, size_t width) {
  return PadOrCut(text, width);
}

std::vector<std::string> FiveItemList(const char* first, const char* second,
                                      const char* third, const char* fourth) {
  // Return to System is labelled 0 but stands at index 5, so choosing it answers 5, not 0.
  return {"",
          MenuItem(first),
          MenuItem(second),
          MenuItem(third),
          MenuItem(fourth),
          MenuItem("0.  Return to System")};
}

int ShowFiveItemMenu(Program& program, const std::string& title, int topRow,
                     int centre, const std::vector<std::string>& items) {
  WindowSpec& window = program.window;
  DrawTitleScreen(program.console);
  window.result = 1;
  window.topRow = static_cast<int16_t>(topRow);
  // The 28 characters of "Identify Starting Individual" centred at 34 give 34 - 14 = column 20.
  window.leftColumn = static_cast<int16_t>(centre - static_cast<int>(title.size()) / 2);
  ShowWindow(program.console, window, items, title, program.menuFooter);
  return window.result;
}

std::string AskLine(Program& program, int row, int column, std::string_view prompt,
                    int blankColumn) {
  Screen& screen = program.console.screen;
  SetColour(screen, program.normal);
  Locate(screen, row, column);
  WriteText(screen, prompt);
  std::string line = ReadLine(program.console);
  SetColour(screen, program.normal);
  Locate(screen, row, blankColumn);
  WriteText(screen, std::string(80, ' '));
  return line;
}

void KeyMessage(Program& program, int row, int column, ColourPair colours,
                std::string_view text, int blanks) {
  Screen& screen = program.console.screen;
  Locate(screen, row, column);
  SetColour(screen, colours);
  WriteText(screen, text);
  WaitKey(program.console);
  // Blanking starts at column 1, not at `column`, so `blanks` must cover the offset too: 28
  // characters of text at column 1 need at least 28.
  Locate(screen, row, 1);
  SetColour(screen, program.normal);
  WriteText(screen, std::string(static_cast<size_t>(blanks), ' '));
}

}  // namespace brisvane
