/*
 * Plays scripted keys into the output menu and the output file prompt, then checks the returned
 * state, the settings, the screen and the files on disk. Keys have to be pushed before the call,
 * which takes them from console.script and throws ScriptExhausted when it wants one more. Tests of
 * a half-answered question stop the run that way and read the screen as it stood while waiting.
 * The fixture gives each test a new program and its own scratch directory.
 */
#include "flow/output_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/text.h"
#include "flow/title.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// A program over a scripted console with a temporary database directory.
struct OutputMenuTest : ::testing::Test {
  Console console;
  Program program{console};
  ScratchDir scratch;
  // Has to stand after scratch: members are initialised in order of declaration, and this one
  // reads scratch.path. The closing slash is needed because the prompt appends PRINT.DAT directly
  // to databaseDir.
  std::string dir = scratch.path + "/";  // host path ending in "/"

  OutputMenuTest() {
    program.databaseDir = dir;
    program.menuFooter = MenuFooter();
    // Starting from the printer shows which choices leave the target alone; only Screen may change
    // it in the menu.
    program.settings.outputTarget = OutputTarget::kPrinter;  // as before a choice
  }

  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // when this returns.
  void Touch(const std::string& path) { std::ofstream(path) << "old\r\n"; }

};

// One key, the state it leads to and the target expected afterwards, counted from the fixture's
// kPrinter.
struct MenuCase {
  KeyCode key;
  FlowState next;
  OutputTarget outputTarget;
};

class OutputMenuPathTest : public OutputMenuTest,
                           public ::testing::WithParamInterface<MenuCase> {};

TEST_P(OutputMenuPathTest, ChoiceLeadsToItsState) {
  const MenuCase& c = GetParam();
  PushKey(console, c.key);
  EXPECT_EQ(RunOutputMenu(program), c.next);
  EXPECT_EQ(program.settings.outputTarget, c.outputTarget);
  // One key must settle the menu, with none left over and no further one asked for.
  EXPECT_TRUE(console.script.empty());
}

// The digit 0 picks the fifth item and so the exit, while Esc shares the default branch with item
// 4. Enter alone takes item 1, as if 1 had been typed.
INSTANTIATE_TEST_SUITE_P(
    OutputMenu, OutputMenuPathTest,
    ::testing::Values(MenuCase{'1', FlowState::kStartMenu, OutputTarget::kScreen},
                      MenuCase{'2', FlowState::kPrinterSetup, OutputTarget::kPrinter},
                      MenuCase{'3', FlowState::kOutputFilePrompt, OutputTarget::kPrinter},
                      MenuCase{'4', FlowState::kLocationMenu, OutputTarget::kPrinter},
                      MenuCase{kKeyEsc, FlowState::kLocationMenu, OutputTarget::kPrinter},
                      MenuCase{'0', FlowState::kExit, OutputTarget::kPrinter},
                      MenuCase{kKeyEnter, FlowState::kStartMenu, OutputTarget::kScreen}));

TEST_F(OutputMenuTest, MenuStandsOverTheTitleScreenWithItemOnePreselected) {
  // Values another window might have left behind. If the menu kept the 4, one Down would reach
  // item 5 and leave the program instead of choosing the printer.
  program.window.result = 4;
  program.window.topRow = 2;
  PushKey(console, kKeyDown);
  PushKey(console, kKeyEnter);
  EXPECT_EQ(RunOutputMenu(program), FlowState::kPrinterSetup);
  const Screen& screen = console.screen;
  const std::string shade(80, static_cast<char>(178));
  EXPECT_EQ(RowText(screen, 1), shade);
  EXPECT_EQ(RowText(screen, 10), shade);
  const std::string edge(1, static_cast<char>(186));
  // Title of 36 at left 20, right column 58: (20 + 58 + 1 - 36) / 2 = 21.
  EXPECT_EQ(TextAt(screen, 11, 20, 39),
            std::string(1, static_cast<char>(201)) +
                " What is the location of the output?" +
                std::string(1, static_cast<char>(205)) +
                std::string(1, static_cast<char>(187)));
  // The 41 columns run from 19 to 59: shade, edge at 20, a blank, 35 columns of text from 22, a
  // blank, edge at 58 and shade again.
  EXPECT_EQ(TextAt(screen, 12, 19, 41),
            std::string(1, static_cast<char>(178)) + edge + " " +
                PadOrCut("1.  Screen", 35) + " " + edge +
                std::string(1, static_cast<char>(178)));
  EXPECT_EQ(TextAt(screen, 16, 22, 35), PadOrCut("0.  Return to System", 35));
  // The footer is centred like the title: (20 + 58 + 1 - 23) / 2 = 28.
  EXPECT_EQ(TextAt(screen, 17, 28, 23), MenuFooter());
  EXPECT_EQ(CellAt(screen, 13, 22).bg, 0);  // the bar ended on item 2
  EXPECT_EQ(CellAt(screen, 12, 22).bg, 7);
}

// The scratch directory holds no PRINT.DAT, so no overwrite question follows and one key is
// enough. The capitals apply to the whole stored path, directory included.
TEST_F(OutputMenuTest, EnterTakesPrintDatInTheDatabaseDirectory) {
  PushKey(console, kKeyEnter);
  EXPECT_EQ(RunOutputFilePrompt(program), FlowState::kStartMenu);
  EXPECT_EQ(program.settings.outputTarget, OutputTarget::kFile);
  EXPECT_EQ(program.settings.outputFile, UpperAZ(dir) + "PRINT.DAT");
  EXPECT_TRUE(program.outputFileChosen);
  EXPECT_EQ(RowText(console.screen, 18), std::string(80, ' '));
  EXPECT_EQ(CellAt(console.screen, 18, 1).bg, 1);
}

TEST_F(OutputMenuTest, BlankAnswerAlsoTakesTheDefault) {
  // The three blanks are part of the answer; only trimming them makes it count as empty.
  PushKeys(console, "   \r");
  EXPECT_EQ(RunOutputFilePrompt(program), FlowState::kStartMenu);
  EXPECT_EQ(program.settings.outputFile, UpperAZ(dir) + "PRINT.DAT");
}

TEST_F(OutputMenuTest, PromptIsShownAtRow18InNormalColours) {
  // Without an Enter the prompt is still reading when the keys run out. The 30 columns compared
  // are 27 of prompt, the two letters and one blank.
  PushKeys(console, "ab");
  EXPECT_THROW(RunOutputFilePrompt(program), ScriptExhausted);
  EXPECT_EQ(TextAt(console.screen, 18, 15, 30),
            "Location and name of file: ab ");
  EXPECT_EQ(CellAt(console.screen, 18, 15).fg, 7);
  EXPECT_EQ(CellAt(console.screen, 18, 15).bg, 1);
}

TEST_F(OutputMenuTest, TypedNameIsStoredInCapitalsAndKeptWhole) {
  PushKeys(console, dir + "sheets.txt\r");
  EXPECT_EQ(RunOutputFilePrompt(program), FlowState::kStartMenu);
  EXPECT_EQ(program.settings.outputFile, UpperAZ(dir) + "SHEETS.TXT");

  // A path longer than the 60-character field is kept whole: cut, it would
  // name another file, or none.
  const std::string longName = dir + std::string(70, 'q');
  // The first answer created no file; it only stored a name. This second run therefore meets no
  // overwrite question either.
  PushKeys(console, longName + "\r");
  RunOutputFilePrompt(program);
  EXPECT_EQ(program.settings.outputFile, UpperAZ(longName));
}

TEST_F(OutputMenuTest, OverwriteQuestionStandsAtRow18) {
  Touch(dir + "PRINT.DAT");
  // Enter accepts the default name, which exists, so the run stops at the Y/N question for want of
  // a key.
  PushKey(console, kKeyEnter);
  EXPECT_THROW(RunOutputFilePrompt(program), ScriptExhausted);
  const std::string question =
      dir + "PRINT.DAT already exists.  Overwrite it? (Y/N) ";
  // The question runs on into the rows below when the name is long.
  std::string shown = TextAt(console.screen, 18, 15, 66);
  // Row 18 offers 66 columns from column 15 to 80, and the text goes on at column 1 of the next
  // row, so joining the rows gives back the unbroken question.
  for (int row = 19; row <= kScreenRows; ++row) shown += RowText(console.screen, row);
  EXPECT_EQ(shown.substr(0, question.size()), question);
}

// A case's deleted flag also tells whether the new name is stored: both happen on a yes and
// neither on another answer.
struct OverwriteCase {
  const char* name;
  KeyCode key;
  bool chosenBefore;
  bool deleted;
  FlowState next;
};

class OverwriteTest : public OutputMenuTest,
                      public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, AnswerDecidesFileAndState) {
  const OverwriteCase& c = GetParam();
  const std::string earlier = "C:\\EARLIER.TXT";
  // Set even when chosenBefore is false, to show that a refusal goes by the flag and not by
  // whether a name is present.
  program.settings.outputFile = earlier;
  program.outputFileChosen = c.chosenBefore;
  Touch(dir + "print.dat");  // found whatever its case
  PushKey(console, kKeyEnter);
  PushKey(console, c.key);
  EXPECT_EQ(RunOutputFilePrompt(program), c.next) << c.name;
  EXPECT_EQ(fs::exists(dir + "print.dat"), !c.deleted) << c.name;
  EXPECT_EQ(program.settings.outputFile,
            c.deleted ? UpperAZ(dir) + "PRINT.DAT" : earlier)
      << c.name;
  EXPECT_EQ(program.outputFileChosen, c.deleted || c.chosenBefore);
  // Holds after a no as well, because the target is set before the name is asked for.
  EXPECT_EQ(program.settings.outputTarget, OutputTarget::kFile);
  EXPECT_EQ(RowText(console.screen, 18), std::string(80, ' '));
  EXPECT_TRUE(console.script.empty());
}

// Anything but Y or y counts as no. The key code is compared whole, so 0x1500 does not match
// although it comes from the Y key.
INSTANTIATE_TEST_SUITE_P(
    OutputMenu, OverwriteTest,
    ::testing::Values(
        OverwriteCase{"small y", 'y', false, true, FlowState::kStartMenu},
        OverwriteCase{"capital Y", 'Y', true, true, FlowState::kStartMenu},
        OverwriteCase{"n, none before", 'n', false, false,
                      FlowState::kOutputMenu},
        OverwriteCase{"n, file before", 'N', true, false,
                      FlowState::kStartMenu},
        // Alt+Y: the scan code of Y, no character.
        OverwriteCase{"extended key", 0x1500, true, false,
                      FlowState::kStartMenu},
        OverwriteCase{"extended key, none before", 0x1500, false, false,
                      FlowState::kOutputMenu}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores here, and the names must differ:
      // "n, none before" becomes "n__none_before".
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST_F(OutputMenuTest, WildCardsAndDatabaseFilesAreRefused) {
  Touch(dir + "NAME2.DAT");
  // Present so that PRINT.DA? has a file it could match, which must survive the refusal.
  Touch(dir + "PRINT.DAT");
  struct Case {
    std::string typed;
    std::string message;
  } cases[] = {
      {dir + "*.DAT", "The file name may not hold * or ?.  Hit any key"},
      {dir + "PRINT.DA?", "The file name may not hold * or ?.  Hit any key"},
      // Spelt in another case, it is still the database's name file.
      {dir + "name2.dat", "That is a file of the PAF database.  Hit any key"},
  };
  // The cases share one program, so outputFileChosen has to stay false from one to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PushKeys(console, c.typed + "\ry");  // a Y must not delete anything
    EXPECT_EQ(RunOutputFilePrompt(program), FlowState::kOutputMenu);
    EXPECT_EQ(console.script, std::deque<KeyCode>{});  // the y answered the message
    EXPECT_TRUE(fs::exists(dir + "NAME2.DAT"));
    EXPECT_TRUE(fs::exists(dir + "PRINT.DAT"));
    EXPECT_FALSE(program.outputFileChosen);
    // The message has been cleared again.
    EXPECT_EQ(TextAt(console.screen, 18, 1, 80), std::string(80, ' '));
  }
  // While the key is awaited the message stands in the message colours.
  PushKeys(console, dir + "*.DAT\r");
  // This time no key follows the Enter, so the message is still standing when the script runs out.
  EXPECT_THROW(RunOutputFilePrompt(program), ScriptExhausted);
  EXPECT_EQ(TextAt(console.screen, 18, 15, static_cast<int>(cases[0].message.size())),
            cases[0].message);
  EXPECT_EQ(CellAt(console.screen, 18, 15).fg, 14);
  EXPECT_EQ(CellAt(console.screen, 18, 15).bg, 4);
}

TEST_F(OutputMenuTest, ScreenKeepsTheFileChosenBefore) {
  // The name must be a new one: an overwrite question would swallow the 1 that is meant for the
  // menu.
  PushKeys(console, "x.txt\r1");
  RunOutputFilePrompt(program);
  EXPECT_EQ(RunOutputMenu(program), FlowState::kStartMenu);
  EXPECT_EQ(program.settings.outputTarget, OutputTarget::kScreen);
  EXPECT_EQ(program.settings.outputFile, "X.TXT");
}

}  // namespace
}  // namespace brisvane
