/*
 * Runs the printer set-up on scripted keys and checks the settings, the panel beside the menu, the
 * prompts, the beeps and the saved file. Run pushes the keys and reports whether the set-up was
 * left or was still waiting when they ran out, so a false result is how a test looks at an open
 * prompt. Three digits complete an entry by themselves; a shorter one needs Enter, and the key
 * lists depend on that. Settings last from one Run to the next within a test.
 */
#include "flow/printer_setup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/text.h"
#include "worksheet/settings_file.h"
#include "flow/title.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// A program over a scripted console, its printer items and title filled as
// at start-up, with a temporary database directory.
struct PrinterSetupTest : ::testing::Test {
  Console console;
  // Built on the console above, which therefore has to be declared first.
  Program program{console};
  ScratchDir scratch;
  std::string dir = scratch.path + "/";  // host path ending in "/"

  PrinterSetupTest() {
    program.databaseDir = dir;
    program.menuFooter = MenuFooter();
    // RunPrinterSetup does not build its items or title; it shows what the program holds, so they
    // must be filled in here.
    program.printerItems = PrinterItems();
    program.printerTitle = PrinterSetupTitle();
  }

  // Runs the set-up on the keys; false when it was still waiting for a key
  // when they ran out (the screen then shows that moment).
  bool Run(const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys) PushKey(console, k);
    try {
      // The expected state is checked inside the try, as a run that is out of keys returns no
      // state at all.
      EXPECT_EQ(RunPrinterSetup(program), FlowState::kStartMenu);
    } catch (const ScriptExhausted&) {
      return false;
    }
    return true;
  }

  // Column 43 is where the panel starts, so callers name only the row and the length.
  std::string Panel(int row, int length) const {
    return TextAt(console.screen, row, 43, length);
  }

  // Counts every sound, so a zero also proves that nothing else was played.
  size_t Beeps() const { return console.sounds.size(); }
};

TEST_F(PrinterSetupTest, ItemsAndTitle) {
  std::vector<std::string> items = PrinterItems();
  // Twelve items and the unused element 0, which puts "0.  Proceed to print" at index 1.
  ASSERT_EQ(items.size(), 13u);
  EXPECT_EQ(items[1], PadOrCut("0.  Proceed to print", 33));
  EXPECT_EQ(items[4], PadOrCut("3.  Compressed OFF printer code", 33));
  EXPECT_EQ(items[11], PadOrCut("P.  Print notes (toggle)", 33));
  EXPECT_EQ(items[12], PadOrCut("S.  Save configuration", 33));
  EXPECT_EQ(PrinterSetupTitle(), " Output to the printer will be: ");
}

TEST_F(PrinterSetupTest, StartValuesStandOnTheRowsOfTheirItems) {
  // Begins with another target to show that entering the set-up is what selects the printer.
  program.settings.outputTarget = OutputTarget::kScreen;
  ASSERT_TRUE(Run({kKeyEnter}));
  EXPECT_EQ(program.settings.outputTarget, OutputTarget::kPrinter);
  const Screen& screen = console.screen;
  EXPECT_EQ(Panel(3, 20), PadOrCut("Present values:", 20));
  // The panel writes nothing on the row between its heading and the first value.
  EXPECT_EQ(Panel(4, 20), std::string(20, ' '));
  // Codes are shown as three decimal digits, so "\\015" is code 15 and not an octal escape.
  const char* rows[] = {"Not compressed", "\\015", "\\018", "  6 lines",
                        "  6 lines", "  0 spaces", "  0 spaces", " 66 lines",
                        " 80 spaces", "Print Notes"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(TrimRight(Panel(5 + i, 38)), rows[i]) << "row " << 5 + i;
  }
  // Item i stands on row 3 + i, beside its value.
  EXPECT_EQ(TextAt(screen, 5, 5, 33),
            PadOrCut("1.  Compressed (toggle)", 33));
  EXPECT_EQ(TextAt(screen, 14, 5, 33),
            PadOrCut("P.  Print notes (toggle)", 33));
  // The frame spans rows 3 to 16, twelve items and two borders, and columns 3 to 39: 33 of text,
  // two blanks and two edges.
  EXPECT_EQ(CellAt(screen, 3, 3).ch, 201);
  EXPECT_EQ(CellAt(screen, 16, 39).ch, 188);
  // (3 + 39 + 1 - 32) / 2 = 5
  EXPECT_EQ(TextAt(screen, 3, 5, 32), PrinterSetupTitle());
  EXPECT_EQ(CellAt(screen, 5, 43).fg, 7);
  EXPECT_EQ(CellAt(screen, 5, 43).bg, 1);
  EXPECT_EQ(CellAt(screen, 25, 80).bg, 1);  // cleared in the normal colours
  EXPECT_EQ(program.window.topRow, 3);
  EXPECT_EQ(program.window.leftColumn, 3);
}

TEST_F(PrinterSetupTest, TogglesAndCodesAreShownAfterChange) {
  program.settings.startCodeCount = 2;
  program.settings.startCodes[0] = 27;
  program.settings.startCodes[1] = 15;
  program.settings.endCodeCount = 0;
  // The toggles answer to p here and to P below. The second Run works on the values this one left,
  // so the same keys bring them back.
  ASSERT_TRUE(Run({'1', 'p', '0'}));
  EXPECT_TRUE(program.settings.compressed);
  EXPECT_FALSE(program.settings.printNotes);
  EXPECT_EQ(Panel(5, 14), "Compressed    ");
  EXPECT_EQ(Panel(6, 22), PadOrCut("\\027\\015", 22));
  EXPECT_EQ(Panel(7, 22), PadOrCut("No printer codes", 22));
  EXPECT_EQ(Panel(14, 17), "Notes not printed");
  ASSERT_TRUE(Run({'1', 'P', '0'}));
  EXPECT_FALSE(program.settings.compressed);
  EXPECT_TRUE(program.settings.printNotes);
  EXPECT_EQ(Panel(5, 14), "Not compressed");
}

TEST_F(PrinterSetupTest, CodePromptStandsAtRow18Column23) {
  // The 4 is typed without Enter, so the entry is still open. Column 23 is the window's left
  // column 3 plus 20.
  EXPECT_FALSE(Run({'2', '4'}));
  EXPECT_EQ(TextAt(console.screen, 18, 23, 22), "First printer code: 4 ");
  EXPECT_TRUE(console.screen.cursorVisible);
}

TEST_F(PrinterSetupTest, CodeAbove255IsWipedWithABeepAndAskedAgain) {
  // The second 0 completes 300 without an Enter. Refused, the entry is blanked and the first
  // prompt waits again, so no second prompt appears.
  EXPECT_FALSE(Run({'2', '3', '0', '0'}));
  EXPECT_EQ(TextAt(console.screen, 18, 23, 25),
            "First printer code:      ");
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(console.sounds[0], Sound::kBeep);
}

struct CodeCase {
  const char* name;
  std::vector<KeyCode> keys;     // after the item key, before leaving
  int16_t count;
  // Includes the bytes past count, which an entry must leave as they were; the list starts as 15
  // followed by four 255s.
  std::vector<uint8_t> codes;    // all five afterwards
  size_t beeps;
  const char* panel;             // row 6
};

class CodeEntryTest : public PrinterSetupTest,
                      public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CodeEntryTest, EntrySetsListAndCount) {
  const CodeCase& c = GetParam();
  std::vector<KeyCode> keys{'2'};
  keys.insert(keys.end(), c.keys.begin(), c.keys.end());
  keys.push_back('0');  // a sixth prompt would take this as a digit
  ASSERT_TRUE(Run(keys)) << c.name;
  // Leftover keys would mean that the prompts had ended earlier than the case intends.
  EXPECT_TRUE(console.script.empty()) << c.name;
  EXPECT_EQ(program.settings.startCodeCount, c.count) << c.name;
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(program.settings.startCodes[k], c.codes[k]) << c.name << k;
  }
  EXPECT_EQ(Beeps(), c.beeps) << c.name;
  EXPECT_EQ(Panel(6, 22), PadOrCut(c.panel, 22)) << c.name;
  // The wipe must clear all five rows, even when only the first prompt was shown.
  for (int row = 18; row <= 22; ++row) {
    EXPECT_EQ(RowText(console.screen, row), std::string(80, ' ')) << c.name;
  }
}

// In "three hundred refused" the keys 0, 2, 7 make a full entry read as decimal 27, and Enter then
// ends the list. In "255 accepted" the limit itself passes and 256 beeps once. In "five codes" no
// closing Enter is needed, because the list stops after the fifth.
INSTANTIATE_TEST_SUITE_P(
    PrinterSetup, CodeEntryTest,
    ::testing::Values(
        CodeCase{"seven", {'7', kKeyEnter, kKeyEnter}, 1,
                 {7, 255, 255, 255, 255}, 0, "\\007"},
        CodeCase{"three hundred refused",
                 {'3', '0', '0', '0', '2', '7', kKeyEnter}, 1,
                 {27, 255, 255, 255, 255}, 1, "\\027"},
        CodeCase{"255 accepted", {'2', '5', '5', '2', '5', '6', kKeyEnter}, 1,
                 {255, 255, 255, 255, 255}, 1, "\\255"},
        CodeCase{"enter at once", {kKeyEnter}, 0, {15, 255, 255, 255, 255}, 0,
                 "No printer codes"},
        CodeCase{"five codes",
                 {'1', kKeyEnter, '2', kKeyEnter, '3', kKeyEnter, '4',
                  kKeyEnter, '5', kKeyEnter},
                 5, {1, 2, 3, 4, 5}, 0, "\\001\\002\\003\\004\\005"},
        CodeCase{"two codes", {'2', '7', kKeyEnter, '1', '5', kKeyEnter,
                               kKeyEnter},
                 2, {27, 15, 255, 255, 255}, 0, "\\027\\015"}),
    [](const auto& info) {
      // GoogleTest accepts no blanks in a test name, so "two codes" becomes "two_codes".
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST_F(PrinterSetupTest, ShorterListKeepsTheBytesBeyondIt) {
  program.settings.endCodeCount = 3;
  program.settings.endCodes[0] = 27;
  program.settings.endCodes[1] = 40;
  program.settings.endCodes[2] = 41;
  // Item 3 fills the OFF list: 9 is stored, and the empty second entry ends it at one code. The
  // old 40 and 41 stay in memory but are no longer counted, so the panel shows only the 9.
  ASSERT_TRUE(Run({'3', '9', kKeyEnter, kKeyEnter, '0'}));
  EXPECT_EQ(program.settings.endCodeCount, 1);
  EXPECT_EQ(program.settings.endCodes[0], 9);
  EXPECT_EQ(program.settings.endCodes[1], 40);
  EXPECT_EQ(program.settings.endCodes[2], 41);
  EXPECT_EQ(Panel(7, 22), PadOrCut("\\009", 22));
}

TEST_F(PrinterSetupTest, NumberPromptStandsAtRow18AndIsWipedAfter) {
  EXPECT_FALSE(Run({'8', '7', '2'}));
  // The 37 columns are 34 of prompt, the two digits and a blank.
  EXPECT_EQ(TextAt(console.screen, 18, 23, 37),
            "Number of lines for paper height: 72 ");
  // Leaves the next Run with its own keys only; it opens the set-up afresh and not the interrupted
  // prompt.
  console.script.clear();
  ASSERT_TRUE(Run({'8', '7', '2', kKeyEnter, '0'}));
  EXPECT_EQ(program.settings.paperHeight, 72);
  EXPECT_EQ(RowText(console.screen, 18), std::string(80, ' '));
  EXPECT_EQ(TrimRight(Panel(12, 20)), " 72 lines");
}

// The row is the digit of the item key plus 4, so item 4 is checked on row 8 and item 9 on row 13.
struct NumberCase {
  KeyCode item;
  std::vector<KeyCode> keys;
  int16_t WorksheetSettings::*field;
  int16_t expected;
  int row;
  const char* panel;
};

class NumberEntryTest : public PrinterSetupTest,
                        public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberEntryTest, EntrySetsOrKeepsTheValue) {
  const NumberCase& c = GetParam();
  std::vector<KeyCode> keys{c.item};
  keys.insert(keys.end(), c.keys.begin(), c.keys.end());
  keys.push_back('0');
  ASSERT_TRUE(Run(keys));
  // An entry of 999 or 132 is over at its third digit, so the final 0 must reach the menu and not
  // be read as a fourth.
  EXPECT_TRUE(console.script.empty());
  EXPECT_EQ(program.settings.*c.field, c.expected);
  EXPECT_EQ(TrimRight(Panel(c.row, 20)), c.panel);
  // Unlike the codes, these values have no upper limit of their own, so even 999 is taken without
  // a beep.
  EXPECT_EQ(Beeps(), 0u);
}

// Enter alone keeps the start value, such as 6 or 66, while 0 with Enter really stores zero.
INSTANTIATE_TEST_SUITE_P(
    PrinterSetup, NumberEntryTest,
    ::testing::Values(
        NumberCase{'4', {kKeyEnter}, &WorksheetSettings::topMargin, 6, 8,
                   "  6 lines"},
        NumberCase{'4', {'9', '9', '9'}, &WorksheetSettings::topMargin, 999, 8,
                   "999 lines"},
        NumberCase{'5', {'0', kKeyEnter}, &WorksheetSettings::bottomMargin, 0,
                   9, "  0 lines"},
        NumberCase{'6', {'1', '2', kKeyEnter}, &WorksheetSettings::leftMargin,
                   12, 10, " 12 spaces"},
        NumberCase{'7', {'3', kKeyEnter}, &WorksheetSettings::rightMargin, 3,
                   11, "  3 spaces"},
        NumberCase{'8', {kKeyEnter}, &WorksheetSettings::paperHeight, 66, 12,
                   " 66 lines"},
        NumberCase{'9', {'1', '3', '2'}, &WorksheetSettings::paperWidth, 132,
                   13, "132 spaces"}));

TEST_F(PrinterSetupTest, ShorterNumberCoversALongerOne) {
  // "1320 spaces" is one character longer than " 80 spaces"; without the padding, its last s would
  // remain on the panel.
  program.settings.paperWidth = 1320;  // as a settings file may hold
  ASSERT_TRUE(Run({'9', '8', '0', kKeyEnter, '0'}));
  EXPECT_EQ(TrimRight(Panel(13, 30)), " 80 spaces");
}

TEST_F(PrinterSetupTest, SaveAndEscWriteTheSettingsFileAndComeBack) {
  for (KeyCode save : {KeyCode{'s'}, KeyCode{'S'}, kKeyEsc}) {
    // Removed before each round, so the file read below can only come from this key's save.
    // Removing a file that is not there is no error, which the first round relies on.
    fs::remove(dir + "KELDOR.CFG");
    // The menu comes back with item 1 under the bar: Enter proceeds.
    ASSERT_TRUE(Run({'4', '9', '9', '9', save, kKeyEnter}));
    EXPECT_EQ(ReadHostFile(dir + "KELDOR.CFG"), SettingsFileText(program.settings));
    // The comparison above would also pass if the entry had been lost before saving; this shows
    // that the typed 999 is in the file.
    EXPECT_NE(ReadHostFile(dir + "KELDOR.CFG").find(" 999 \r\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace brisvane
