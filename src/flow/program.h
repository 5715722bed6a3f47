// The program flow's globals, held in one record for the whole run, and the
// states of the flow. Each screen of the flow is a function that takes the
// record and returns the state to go to next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/environment.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/window.h"
#include "paf/database.h"
#include "paf/records.h"
#include "worksheet/settings.h"

namespace brisvane {

// The states of the program flow.
enum class FlowState {
  kLocationMenu,     // "Where is the PAF database located?"
  kDatabaseCheck,    // checks `databaseDir` and reads its counts
  kOutputMenu,       // "What is the location of the output?"
  kPrinterSetup,     // "Output to the printer will be:"
  kOutputFilePrompt, // "Location and name of file:"
  kStartMenu,        // "Identify Starting Individual"
  kExit,             // clear the screen and end
};

struct Program {
  Console& console;
  Environment environment{};  // as read at the start
  // The database directory as chosen, ending with "\" once checked: the
  // one copy of it; each operation opens its Database from it.
  std::string databaseDir{};
  // The GEDCOM file chosen as the database, empty for a directory's
  // database; `databaseDir` is then the file's directory.
  std::string gedcomFile{};
  WorksheetSettings settings{};
  WindowSpec window{};
  std::vector<std::string> printerItems{};  // [0] unused, items 1-12
  std::string printerTitle{};
  std::string menuFooter{};
  ColourPair normal{7, 1};
  ColourPair message{14, 4};
  int errorRow = 1;
  int errorColumn = 1;
  int settingsColumn = 40;
  int settingsLineCount = 12;
  IndividualRecord individual{};    // the shared read buffers
  MarriageRecord marriage{};
  int32_t rin = 0;                  // the RIN of the latest choice
  bool outputFileChosen = false;    // an output file was set in this run
};

// The open database of one operation on the chosen database.
Database OpenChosenDatabase(const Program& program);

// A menu item padded with blanks to `width` characters (35 for the
// five-item menus, 33 for the printer set-up).
std::string MenuItem(const std::string& text, size_t width = 35);

// The item list of a five-item menu: the four items given and "0.  Return
// to System", each padded to 35 (element 0 unused).
std::vector<std::string> FiveItemList(const char* first, const char* second,
                                      const char* third, const char* fourth);

// Draws the title screen and over it the five-item menu of `items` with
// `title`, its top edge on `topRow`, its left edge at `centre` less half the
// title's length (rounded down), the bar on item 1 and the menu footer.
// Returns the chosen item (1 to 5), or -1 for Esc.
int ShowFiveItemMenu(Program& program, const std::string& title, int topRow,
                     int centre, const std::vector<std::string>& items);

// A prompt for one line of text: in the normal colours, `prompt` at `row`,
// `column`, the line typed after it (ended by Enter), then 80 blanks from
// `blankColumn` of the same row. Returns the line as typed.
std::string AskLine(Program& program, int row, int column, std::string_view prompt,
                    int blankColumn = 1);

// A message that asks for a key: `text` at `row`, `column` in `colours`, a
// wait for any key (which is not used), then `blanks` blanks from column 1
// of the same row in the normal colours, which stay set.
void KeyMessage(Program& program, int row, int column, ColourPair colours,
                std::string_view text, int blanks = 80);

}  // namespace brisvane
