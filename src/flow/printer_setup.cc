/*
 * Runs the printer set-up as a loop: draw the panel of present values, show the menu, carry out
 * the chosen item, and start again until item 1 returns. Changes go straight into
 * program.settings, so the next pass of the panel shows them, but they reach the disk only through
 * the save branch. The panel takes its position from program.window, which must therefore be set
 * before it is drawn. Prompts use the rows from 18 down and wipe them before the menu returns.
 */
#include "flow/printer_setup.h"

#include <algorithm>
#include <cstdio>

#include "base/text.h"
#include "console/window.h"
#include "worksheet/settings_file.h"

namespace brisvane {
namespace {

// The code list as the panel shows it: "\027\015", or "No printer codes    "
// for none.
std::string PanelCodes(const uint8_t codes[5], int count) {
  if (count <= 0) return "No printer codes    ";
  std::string text = CodeListLine(codes, count);
  // Each code takes four characters, so two codes give 8. The cap of five keeps the text within
  // the 22 columns that DrawPanel blanks.
  return text.substr(0, 4 * static_cast<size_t>(std::min(count, 5)));
}

// A margin or paper value: the number right-aligned in three columns and
// its unit, blank-padded so that a shorter value covers a longer one.
std::string PanelNumber(int value, const char* unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%3d %s", value, unit);
  // Thirteen columns hold even the widest 16-bit value, "-32768 spaces".
  return PadOrCut(text, 13);
}

void DrawPanel(Program& program) {
  Screen& screen = program.console.screen;
  const WorksheetSettings& s = program.settings;
  const int top = program.window.topRow;
  // The test's panel column 43 comes from a settingsColumn of 40 and a leftColumn of 3.
  const int column = program.settingsColumn + program.window.leftColumn;
  auto put = [&](int row, const std::string& text) {
    Locate(screen, top + row, column);
    WriteText(screen, text);
  };
  put(0, "Present values:");
  // The two texts have equal length, so either covers the other without a wipe; the notes line
  // works the same way.
  put(2, s.compressed ? "Compressed    " : "Not compressed");
  // Code lists vary in length, so the row is blanked first, or the tail of a longer list would
  // remain.
  put(3, std::string(22, ' '));
  put(3, PanelCodes(s.startCodes, s.startCodeCount));
  put(4, std::string(22, ' '));
  put(4, PanelCodes(s.endCodes, s.endCodeCount));
  put(5, PanelNumber(s.topMargin, "lines"));
  put(6, PanelNumber(s.bottomMargin, "lines"));
  put(7, PanelNumber(s.leftMargin, "spaces"));
  put(8, PanelNumber(s.rightMargin, "spaces"));
  put(9, PanelNumber(s.paperHeight, "lines"));
  put(10, PanelNumber(s.paperWidth, "spaces"));
  put(11, s.printNotes ? "Print Notes      " : "Notes not printed");
}

// Up to five codes, one prompt each on rows 18-22; an empty entry ends the
// list. A value above 255 is wiped with a beep and asked for again.
void EnterCodes(Program& program, uint8_t codes[5], int16_t& count) {
  static const char* const kPrompts[5] = {
      "First printer code: ", "Second printer code: ", "Third printer code: ",
      "Fourth printer code: ", "Fifth printer code: "};
  Console& console = program.console;
  Screen& screen = console.screen;
  const int column = program.window.leftColumn + 20;
  // Reset before the first prompt, so Enter at once leaves an empty list. The bytes in codes are
  // not cleared: those past the new count keep their old values.
  count = 0;
  for (int k = 1; k <= 5; ++k) {
    const std::string prompt = kPrompts[k - 1];
    std::string entry;
    for (;;) {
      Locate(screen, 17 + k, column);
      ShowCursor(screen, true);
      WriteText(screen, prompt);
      ReadThreeDigits(console, entry);
      // The empty test must come first, as std::stoi throws on an empty string. Typing 300 fails
      // here, is wiped and prompts again on the same row.
      if (entry.empty() || std::stoi(entry) <= 255) break;
      Locate(screen, 17 + k, column + static_cast<int>(prompt.size()));
      WriteText(screen, "    ");
      Beep(console);
    }
    if (entry.empty()) break;
    codes[k - 1] = static_cast<uint8_t>(std::stoi(entry));
    // Raised only after its code is stored, so count covers just the codes entered in this round.
    count = static_cast<int16_t>(k);
  }
  // All five prompt rows are blanked, however early the list ended.
  Locate(screen, 18, 1);
  for (int i = 0; i < 5; ++i) WriteLine(screen, std::string(79, ' '));
}

// One margin or paper value at row 18; an empty entry keeps the old value.
void EnterNumber(Program& program, const std::string& prompt, int16_t& value) {
  Screen& screen = program.console.screen;
  Locate(screen, 18, 23);
  WriteText(screen, prompt);
  std::string entry;
  ReadThreeDigits(program.console, entry);
  // Three digits reach 999 at most, which fits int16_t. There is no other limit, and a typed 0 is
  // stored, unlike an empty entry.
  if (!entry.empty()) value = static_cast<int16_t>(std::stoi(entry));
  Locate(screen, 18, 23);
  WriteText(screen, std::string(prompt.size() + 4, ' '));
}

// The prompts and fields of items 5 to 10.
struct NumberItem {
  const char* prompt;
  // A pointer to member lets one EnterNumber call serve all six values.
  int16_t WorksheetSettings::*field;
};

// The order must follow the menu, since the index is window.result - 5: result 7, labelled "6.
// Left margin", takes entry 2, leftMargin.
const NumberItem kNumberItems[6] = {
    {"Number of lines for top margin: ", &WorksheetSettings::topMargin},
    {"Number of lines for bottom margin: ", &WorksheetSettings::bottomMargin},
    {"Number of spaces for left margin: ", &WorksheetSettings::leftMargin},
    {"Number of spaces for right margin: ", &WorksheetSettings::rightMargin},
    {"Number of lines for paper height: ", &WorksheetSettings::paperHeight},
    {"Number of spaces for paper width: ", &WorksheetSettings::paperWidth},
};

}  // namespace

// With element 0 left empty, an item's index equals its window.result, one more than the digit on
// its label.
std::vector<std::string> PrinterItems() {
  const char* const texts[12] = {
      "0.  Proceed to print",        "1.  Compressed (toggle)",
      "2.  Compressed ON printer code", "3.  Compressed OFF printer code",
      "4.  Top margin",              "5.  Bottom margin",
      "6.  Left margin",             "7.  Right margin",
      "8.  Paper height",            "9.  Paper width",
      "P.  Print notes (toggle)",    "S.  Save configuration"};
  std::vector<std::string> items{""};
  for (const char* text : texts) items.push_back(MenuItem(text, 33));
  return items;
}

std::string PrinterSetupTitle() { return " Output to the printer will be: "; }

FlowState RunPrinterSetup(Program& program) {
  Screen& screen = program.console.screen;
  WorksheetSettings& s = program.settings;
  // The colour goes first because clearing fills the screen with the current one.
  SetColour(screen, program.normal);
  ClearScreen(screen);
  for (;;) {
    SetColour(screen, program.normal);
    s.outputTarget = OutputTarget::kPrinter;
    // Set again on each pass, so that the menu reopens on "Proceed to print" whatever was chosen
    // last.
    program.window.result = 1;
    program.window.topRow = 3;
    program.window.leftColumn = 3;
    DrawPanel(program);
    ShowWindow(program.console, program.window, program.printerItems,
               program.printerTitle, program.menuFooter);
    SetColour(screen, program.normal);
    switch (program.window.result) {
      case 1: return FlowState::kStartMenu;
      case 2: s.compressed = !s.compressed; break;
      case 3: EnterCodes(program, s.startCodes, s.startCodeCount); break;
      case 4: EnterCodes(program, s.endCodes, s.endCodeCount); break;
      case 5: case 6: case 7: case 8: case 9: case 10: {
        const NumberItem& item = kNumberItems[program.window.result - 5];
        EnterNumber(program, item.prompt, s.*item.field);
        break;
      }
      case 11: s.printNotes = !s.printNotes; break;
      // Saving does not leave the set-up; the loop shows the menu again.
      default: SaveSettingsFile(program.databaseDir, program.gedcomFile, s); break;
    }
  }
}

}  // namespace brisvane
