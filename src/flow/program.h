// The program flow's globals, held in one record for the whole run, and the
// states of the flow. Each screen of the flow is a function that takes the
// record and returns the state to go to next.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "console/window.h"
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
  std::string databaseDir{};        // DatabaseDir: ends with "\" once checked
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
  bool outputFileChosen = false;    // an output file was set in this run
};

// A menu item padded with blanks to `width` characters (35 for the
// five-item menus, 33 for the printer set-up).
std::string MenuItem(const std::string& text, size_t width = 35);

}  // namespace brisvane
