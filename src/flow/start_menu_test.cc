#include "flow/start_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "base/text.h"
#include "flow/flow.h"
#include "flow/title.h"
#include "pafmake/pafmake.h"
#include "paf/records.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"
#include "worksheet/worksheet.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// Four people; RIN 4 is a deleted record.
const char kFamily[] = R"(
individual 1
  given Anna Maria
  surname Ekström
  sex F
  birth 5 Jan 1890 @ Dayton, , Ohio
individual 2
  given Karl
  surname Berg
  sex M
  birth 1885 @ Lund
individual 3
  given Olof
  surname Berg
  sex M
individual 4
  given Gone
  surname Berg
  sex D
marriage 1
  husband 2
  wife 1
  married 3 Jun 1911 @ Dayton
  children 3
)";

const std::string kShade(80, static_cast<char>(178));

std::string Row(const Console& console, int row) {
  return TrimRight(RowText(console.screen, row));
}

// `length` cells in reading order from a row and column: a text longer than
// the rest of its row goes on at the start of the next.
std::string CellsFrom(const Console& console, int row, int column, size_t length) {
  std::string cells;
  for (int r = row; r <= kScreenRows; ++r) cells += RowText(console.screen, r);
  return cells.substr(static_cast<size_t>(column - 1), length);
}

// The program flow's record over a scripted console, on a database of
// kFamily, with worksheets going to a file of the scratch directory.
struct StartMenuTest : ::testing::Test {
  Environment fixedDay = [] {
    Environment environment;
    environment.today = "03-09-1996";
    return environment;
  }();
  Console console;
  Program program{console};
  TempDatabase database = MakeTempDatabase(kFamily);
  ScratchDir scratch;

  StartMenuTest() {
    program.environment = fixedDay;
    StartUp(program);
    UseDatabase(database.dir);
    program.settings.outputTarget = OutputTarget::kFile;
    program.settings.outputFile = scratch.File("OUT.TXT");
    program.outputFileChosen = true;
    PortDevice(console.printer)->path = scratch.File("printer");
  }

  void UseDatabase(const std::string& dir) {
    program.databaseDir = dir;
    Database counted = OpenDatabase(dir);
    program.settings.individualCount = ReadRecordCount(counted, kIndividualsFile);
    program.settings.marriageCount = ReadRecordCount(counted, kMarriagesFile);
  }

  // Runs the menu once with `keys` and expects all of them to be used.
  FlowState Run(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) PushKey(console, key);
    FlowState next = RunStartMenu(program);
    EXPECT_TRUE(console.script.empty()) << console.script.size() << " keys left";
    return next;
  }
  // The same for keys that are all characters.
  FlowState Run(const std::string& keys) {
    return Run(std::vector<KeyCode>(keys.begin(), keys.end()));
  }

  // Runs the menu with `keys` up to the wait for a key that has none.
  void RunUntilWait(const std::string& keys) {
    PushKeys(console, keys);
    EXPECT_THROW(RunStartMenu(program), ScriptExhausted);
  }

  void RunUntilWait(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) PushKey(console, key);
    EXPECT_THROW(RunStartMenu(program), ScriptExhausted);
  }

  std::string Output() { return scratch.Read("OUT.TXT"); }

  // What the writer appends to an output file for `rins`, one after another.
  std::string SheetsOf(const std::vector<int32_t>& rins) {
    Console quiet;
    WorksheetSettings settings = program.settings;
    settings.outputFile = scratch.File("EXPECTED.TXT");
    fs::remove(settings.outputFile);
    for (int32_t rin : rins) {
      Database open = OpenDatabase(program.databaseDir);
      WorksheetScratch room;
      WriteWorksheet(open, settings, {quiet}, rin, room);
    }
    return scratch.Read("EXPECTED.TXT");
  }

  // Writes a RIN list into the database directory.
  void WriteList(const std::string& name, const std::string& text) {
    std::ofstream(database.dir + name, std::ios::binary) << text;
  }
};

TEST_F(StartMenuTest, MenuStandsOverTheTitleScreenWithItemOneFirst) {
  program.window.result = 4;  // as an earlier menu may leave it
  RunUntilWait("\r");         // Enter takes the item under the bar
  EXPECT_EQ(TextAt(console.screen, 17, 33, 11), "Which RIN? ");
  const Screen& screen = console.screen;
  EXPECT_EQ(RowText(screen, 1), kShade);
  EXPECT_EQ(RowText(screen, 9), kShade);
  EXPECT_EQ(TextAt(screen, 4, 25, 30), "           Brisvane           ");
  // Title of 28 at left 20, right column 58: (20 + 58 + 1 - 28) / 2 = 25.
  EXPECT_EQ(TextAt(screen, 10, 19, 6), "\xB2\xC9\xCD\xCD\xCD\xCD");
  EXPECT_EQ(TextAt(screen, 10, 25, 28), "Identify Starting Individual");
  EXPECT_EQ(TextAt(screen, 10, 53, 7), "\xCD\xCD\xCD\xCD\xCD\xBB\xB2");
  const char* items[] = {"1.  Know RIN", "2.  Do not know RIN", "3.  File input",
                         "4.  Change output", "0.  Return to System"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(TextAt(screen, 11 + i, 20, 39),
              "\xBA " + PadOrCut(items[i], 35) + " \xBA");
  }
  EXPECT_EQ(TextAt(screen, 16, 28, 23), MenuFooter());
  EXPECT_EQ(CellAt(screen, 11, 22), (Cell{'1', 15, 0}));  // the bar
  EXPECT_EQ(CellAt(screen, 14, 22), (Cell{'4', 0, 7}));
  EXPECT_EQ(CellAt(screen, 11, 20), (Cell{186, 14, 7}));
}

TEST_F(StartMenuTest, ChangeOutputAndTheWaysOut) {
  struct Case {
    KeyCode key;
    FlowState next;
  } cases[] = {
      {'4', FlowState::kOutputMenu},
      {'0', FlowState::kExit},
      {kKeyEsc, FlowState::kExit},
  };
  const std::string file = program.settings.outputFile;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    program.settings.topMargin = 3;
    EXPECT_EQ(Run(std::vector<KeyCode>{c.key}), c.next);
    EXPECT_EQ(program.settings.outputFile, file);
    EXPECT_EQ(program.settings.outputTarget, OutputTarget::kFile);
    EXPECT_EQ(program.settings.topMargin, 3);
  }
  EXPECT_FALSE(fs::exists(scratch.File("OUT.TXT")));
}

TEST_F(StartMenuTest, WhichRinStandsAtRow17InTheNormalColours) {
  RunUntilWait("112");
  EXPECT_EQ(TextAt(console.screen, 17, 33, 13), "Which RIN? 12");
  EXPECT_EQ(CellAt(console.screen, 17, 33), (Cell{'W', 7, 1}));
  EXPECT_EQ(CellAt(console.screen, 17, 32), (Cell{178, 7, 0}));
}

// A typed RIN outside 1 to the count: the range message at row 18, and the
// menu again.
TEST_F(StartMenuTest, RinOutsideTheRangeGetsTheRangeMessage) {
  struct Case {
    const char* typed;
    int32_t rin;
  } cases[] = {
      {"", 0},          // an empty line is 0
      {"0", 0},
      {"5", 5},         // the count + 1
      {"-2", -2},
      {"4.6", 5},       // rounded
      {"x\r7", 7},      // "Redo from start", then 7
  };
  const std::string message = "RINs must be between 1 and 4 .  Hit <Enter>";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RunUntilWait(std::string("1") + c.typed + "\r");
    EXPECT_EQ(program.rin, c.rin);
    EXPECT_EQ(TextAt(console.screen, 18, 15, static_cast<int>(message.size())), message);
    EXPECT_EQ(CellAt(console.screen, 18, 15), (Cell{'R', 14, 4}));
    console.script.clear();

    EXPECT_EQ(Run(std::string("1") + c.typed + "\r "), FlowState::kStartMenu);
    EXPECT_EQ(RowText(console.screen, 17), kShade);
    EXPECT_EQ(RowText(console.screen, 18), kShade);
    EXPECT_EQ(CellAt(console.screen, 17, 33), (Cell{178, 7, 0}));
  }
  EXPECT_FALSE(fs::exists(scratch.File("OUT.TXT")));
}

TEST_F(StartMenuTest, RedoFromStartAsksAgain) {
  RunUntilWait("1abc\r");
  EXPECT_EQ(TextAt(console.screen, 17, 33, 14), "Which RIN? abc");
  EXPECT_EQ(TextAt(console.screen, 18, 1, 16), "Redo from start\xB2");
  EXPECT_EQ(TextAt(console.screen, 19, 1, 3), "? \xB2");
}

TEST_F(StartMenuTest, WithACountOfZeroEveryRinIsRefused) {
  TempDatabase empty = MakeTempDatabase("count INDIV2.DAT 0\n");
  UseDatabase(empty.dir);
  ASSERT_EQ(program.settings.individualCount, 0);
  for (const char* typed : {"0", "1", ""}) {
    SCOPED_TRACE(typed);
    RunUntilWait(std::string("1") + typed + "\r");
    EXPECT_EQ(TextAt(console.screen, 18, 15, 43),
              "RINs must be between 1 and 0 .  Hit <Enter>");
    console.script.clear();
  }
}

TEST_F(StartMenuTest, RinInRangeIsShownForConfirmation) {
  struct Case {
    const char* typed;
    const char* surname;
    char sex;
  } cases[] = {
      {"1", "Ekstr\x94m", 'F'},
      {"4", "Berg", 'D'},  // the count itself; a deleted record shows its mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RunUntilWait(std::string("1") + c.typed + "\r");
    // The form of the search, the individual in it, and the question.
    EXPECT_EQ(TextAt(console.screen, 1, 31, 17), "Individual Search");
    EXPECT_EQ(TextAt(console.screen, 3, 1, 8), "Surname:");
    EXPECT_EQ(TextAt(console.screen, 3, 10, static_cast<int>(std::string(c.surname).size())),
              c.surname);
    EXPECT_EQ(CellAt(console.screen, 3, 59), (Cell{static_cast<uint8_t>(c.sex), 7, 1}));
    EXPECT_EQ(Row(console, 23), "RIN = " + std::string(c.typed) +
                                    "  Is this the individual? (Y/N)");
    EXPECT_EQ(CellAt(console.screen, 23, 1), (Cell{'R', 14, 4}));
    EXPECT_EQ(console.screen.fg, 7);
    EXPECT_EQ(console.screen.bg, 1);
    console.script.clear();
  }
}

// The answer to " Is this the individual? (Y/N)": only Y and N count.
TEST_F(StartMenuTest, ConfirmationTakesOnlyYAndN) {
  struct Case {
    const char* name;
    std::vector<KeyCode> answer;
    bool written;
  } cases[] = {
      {"y", {'y'}, true},
      {"Y", {'Y'}, true},
      {"n", {'n'}, false},
      {"N", {'N'}, false},
      {"keys ignored, then n",
       {kKeyUp, kKeyDown, kKeyLeft, kKeyF1, kKeyF2, kKeyF10, kKeyEsc, kKeyEnter,
        'x', ' ', 0x1500 /* Alt+Y */, 'n'},
       false},
      {"keys ignored, then y", {kKeyRight, kKeyF1, kKeyHome, 'Z', 'y'}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(scratch.File("OUT.TXT"));
    std::vector<KeyCode> keys = {'1', '2', kKeyEnter};
    keys.insert(keys.end(), c.answer.begin(), c.answer.end());
    if (c.written) keys.push_back(' ');  // the closing step's key
    EXPECT_EQ(Run(keys), FlowState::kStartMenu);
    EXPECT_EQ(Output(), c.written ? SheetsOf({2}) : "");
  }
}

TEST_F(StartMenuTest, ClosingStepAfterTheWorksheet) {
  RunUntilWait("12\ry");
  EXPECT_EQ(SheetsOf({2}), Output());
  EXPECT_EQ(TextAt(console.screen, 24, 35, 11), "Hit <Enter>");
  EXPECT_EQ(CellAt(console.screen, 24, 35), (Cell{'H', 14, 4}));
  console.script.clear();

  EXPECT_EQ(Run("12\ry "), FlowState::kStartMenu);
  for (int row : {1, 10, 24, 25}) {
    EXPECT_EQ(RowText(console.screen, row), std::string(80, ' '));
  }
  EXPECT_EQ(CellAt(console.screen, 24, 35), (Cell{' ', 7, 1}));
}

TEST_F(StartMenuTest, DeletedIndividualIsRefusedByTheWriter) {
  EXPECT_EQ(Run("14\ry  "), FlowState::kStartMenu);  // the writer's key, the closing key
  EXPECT_EQ(Output(), "");
}

// --- the search --------------------------------------------------------------

// The three ways out of the search: an accepted individual's worksheet, a
// search given up, a search without a match.
TEST_F(StartMenuTest, SearchOutcomes) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;  // after "2"
    std::vector<int32_t> written;
  } cases[] = {
      // Surname Berg: RIN 2 first; N, Y to go on, then RIN 3 is taken.
      {"the second match taken",
       {'B', 'e', 'r', 'g', kKeyF1, 'n', 'y', 'y', ' '}, {3}},
      {"an empty form offers RIN 1", {kKeyF1, 'Y', ' '}, {1}},
      {"given up with F2", {kKeyF2, 'y'}, {}},
      {"given up at the second question", {kKeyF1, 'n', 'n'}, {}},
      // No Berg is a woman.
      {"no match", {'B', 'e', 'r', 'g', kKeyTab, kKeyTab, 'f', kKeyF1, ' '}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(scratch.File("OUT.TXT"));
    std::vector<KeyCode> keys = {'2'};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    EXPECT_EQ(Run(keys), FlowState::kStartMenu);
    EXPECT_EQ(Output(), SheetsOf(c.written));
  }
}

TEST_F(StartMenuTest, SearchWithoutAMatchSaysSo) {
  const std::string noMatch = "No match found.  Hit <Enter>";
  const std::vector<KeyCode> noBergIsAWoman = {'2', 'B', 'e', 'r', 'g', kKeyTab,
                                               kKeyTab, 'f', kKeyF1};
  for (KeyCode key : noBergIsAWoman) PushKey(console, key);
  EXPECT_THROW(RunStartMenu(program), ScriptExhausted);
  EXPECT_EQ(TextAt(console.screen, 23, 1, 28), noMatch);
  EXPECT_EQ(CellAt(console.screen, 23, 1), (Cell{'N', 14, 4}));
  console.script.clear();

  for (KeyCode key : noBergIsAWoman) PushKey(console, key);
  PushKey(console, kKeyEnter);
  EXPECT_EQ(RunStartMenu(program), FlowState::kStartMenu);
  EXPECT_EQ(TextAt(console.screen, 23, 1, 29), std::string(29, ' '));
  EXPECT_EQ(CellAt(console.screen, 23, 29), (Cell{' ', 7, 1}));
  EXPECT_EQ(program.rin, 0);
}

TEST_F(StartMenuTest, SearchGivenUpComesBackWithoutAWord) {
  PushKeys(console, "2");
  PushKey(console, kKeyF2);
  PushKeys(console, "y");
  EXPECT_EQ(RunStartMenu(program), FlowState::kStartMenu);
  EXPECT_TRUE(console.script.empty());  // no key was asked for after the search
  EXPECT_LT(program.rin, 0);
  EXPECT_EQ(TextAt(console.screen, 23, 1, 15).find("No match"), std::string::npos);
}

// --- the RIN list ----------------------------------------------------------

TEST_F(StartMenuTest, ListPromptStandsAtRow18) {
  RunUntilWait("3ab");
  EXPECT_EQ(TextAt(console.screen, 18, 15, 35), "Location and name of input file: ab");
  EXPECT_EQ(CellAt(console.screen, 18, 15), (Cell{'L', 7, 1}));
}

TEST_F(StartMenuTest, MissingListIsReportedByTheNameAsTyped) {
  // The list is always looked for behind the database directory: a whole
  // path typed names a file that is not there.
  scratch.Write("LIST.RIN", "1\r\n");
  struct Case {
    std::string typed;
  } cases[] = {{"NOPE.RIN"}, {scratch.File("LIST.RIN")}, {"C:\\LIST.RIN"}, {""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string name = c.typed.empty() ? "INPUT.RIN" : c.typed;
    const std::string message = name + " doesn't exists.  Hit any key to continue.";
    RunUntilWait("3" + c.typed + "\r");
    EXPECT_EQ(CellsFrom(console, 18, 15, message.size()), message);
    EXPECT_EQ(CellAt(console.screen, 18, 15).bg, 1);
    console.script.clear();

    EXPECT_EQ(Run("3" + c.typed + "\rx"), FlowState::kStartMenu);
    EXPECT_EQ(RowText(console.screen, 18), std::string(80, ' '));
    EXPECT_EQ(CellAt(console.screen, 18, 1), (Cell{' ', 7, 1}));
  }
  EXPECT_FALSE(fs::exists(scratch.File("OUT.TXT")));
}

TEST_F(StartMenuTest, ListNameWithAWildCardIsRefused) {
  WriteList("INPUT.RIN", "1\r\n");
  RunUntilWait("3*.RIN\r");
  EXPECT_EQ(TextAt(console.screen, 18, 15, 47),
            "The file name may not hold * or ?.  Hit any key");
  EXPECT_EQ(CellAt(console.screen, 18, 15), (Cell{'T', 14, 4}));
  console.script.clear();
  EXPECT_EQ(Run("3INPUT.RI?\rx"), FlowState::kStartMenu);
  EXPECT_FALSE(fs::exists(scratch.File("OUT.TXT")));
}

// Each list is read with one closing step after its last worksheet.
TEST_F(StartMenuTest, ListWritesOneWorksheetForEachRin) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int32_t> rins;
    int writerKeys;  // keys the writer's own messages ask for
  } cases[] = {
      {"lines", "3\r\n1\r\n2\r\n", {3, 1, 2}, 0},
      {"commas and blanks", "  2 , 3,1  2\r\n", {2, 3, 1, 2}, 0},
      {"no last line end", "1\r\n3", {1, 3}, 0},
      {"an empty file", "", {}, 0},
      {"empty lines and fields are RIN 0", "2\r\n\r\n,,3\r\n\r\n", {2, 3}, 0},
      {"fractions rounded", "1.4\r\n2.6\r\n", {1, 3}, 0},
      {"beyond the count, handed to the writer", "9\r\n1\r\n", {1}, 1},
      {"a deleted individual", "4\r\n2\r\n", {2}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteList("INPUT.RIN", c.text);
    fs::remove(scratch.File("OUT.TXT"));
    EXPECT_EQ(Run("3\r" + std::string(static_cast<size_t>(c.writerKeys), 'k') + " "),
              FlowState::kStartMenu);
    EXPECT_EQ(Output(), SheetsOf(c.rins));
  }
}

TEST_F(StartMenuTest, EachWorksheetOfAListIsShownWhileItIsWritten) {
  WriteList("INPUT.RIN", "3 1 2");
  console.keepShown = true;
  EXPECT_EQ(Run("3\r "), FlowState::kStartMenu);
  std::vector<std::string> titles;
  for (const Screen& shown : console.shown) {
    if (TextAt(shown, 10, 23, 17) != "Writing to file: ") continue;
    std::string title = TrimRight(RowText(shown, 15));
    if (titles.empty() || titles.back() != title) titles.push_back(title);
  }
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_NE(titles[0].find("Olof"), std::string::npos) << titles[0];
  EXPECT_NE(titles[1].find("Anna"), std::string::npos) << titles[1];
  EXPECT_NE(titles[2].find("Karl"), std::string::npos) << titles[2];
}

// Worksheets of a list on the screen, far longer than the screen, up to the
// closing step's wait with `keys` pressed there.
struct ReadBackTest : StartMenuTest {
  ReadBackTest() {
    program.settings.outputTarget = OutputTarget::kScreen;
    WriteList("INPUT.RIN", "3 1 2 3 1 2 3 1 2");
  }
  void AtClosingStep(const std::vector<KeyCode>& keys) {
    std::vector<KeyCode> all = {'3', kKeyEnter};
    all.insert(all.end(), keys.begin(), keys.end());
    console.script.clear();
    RunUntilWait(all);
  }
  // The 25 rows on view, each with its colours.
  static std::vector<std::vector<Cell>> Rows(const Screen& screen) {
    std::vector<std::vector<Cell>> rows;
    for (const auto& row : screen.cells) rows.emplace_back(std::begin(row), std::end(row));
    return rows;
  }
  void ExpectPrompt(const char* when) {
    EXPECT_EQ(TextAt(console.screen, 24, 35, 11), "Hit <Enter>") << when;
    EXPECT_EQ(CellAt(console.screen, 24, 35), (Cell{'H', 14, 4})) << when;
  }
};

TEST_F(ReadBackTest, ScrollKeysMoveThroughTheWorksheetsWithThePromptInPlace) {
  AtClosingStep({});
  const Screen live = console.screen;
  const size_t kept = KeptRowCount(console.scrollBack);
  ASSERT_GT(kept, 3u * kScreenRows) << "the list should run far past one screen";

  AtClosingStep({kKeyUp});
  ExpectPrompt("after Up");
  for (int row = 1; row < 23; ++row) {  // row 24 holds the prompt
    EXPECT_EQ(RowText(console.screen, row + 1), RowText(live, row)) << "Up: row " << row;
  }
  AtClosingStep({kKeyPageUp, kKeyPageUp});
  ExpectPrompt("after two Page Up");
  // Two pages of 24 rows back: row 25 is the kept row 24 above the end.
  const ScreenRow& kept24 = KeptRow(console.scrollBack, kept - 24);
  EXPECT_EQ(std::vector<Cell>(kept24.begin(), kept24.end()), Rows(console.screen)[24]);
  const Screen twoPages = console.screen;
  AtClosingStep({kKeyPageUp, kKeyPageUp, kKeyPageUp, kKeyPageDown});
  EXPECT_EQ(Rows(console.screen), Rows(twoPages)) << "Page Down undoes a Page Up";
  AtClosingStep({kKeyPageUp, kKeyUp, kKeyUp, kKeyDown, kKeyDown, kKeyPageDown});
  EXPECT_EQ(Rows(console.screen), Rows(live)) << "back at the bottom";

  // Home: the first worksheet's title on row 1, in the worksheet's colours.
  AtClosingStep({kKeyHome});
  ExpectPrompt("after Home");
  EXPECT_NE(RowText(console.screen, 1).find("Worksheet for Olof"), std::string::npos)
      << RowText(console.screen, 1);
  const Screen top = console.screen;
  AtClosingStep({kKeyHome, kKeyUp, kKeyPageUp});
  EXPECT_EQ(Rows(console.screen), Rows(top)) << "nothing above the first row";
  AtClosingStep({kKeyHome, kKeyEnd, kKeyDown, kKeyPageDown});
  EXPECT_EQ(Rows(console.screen), Rows(live)) << "nothing below the last row";
}

TEST_F(ReadBackTest, AnyOtherKeyEndsTheClosingStep) {
  for (KeyCode other : {KeyCode{' '}, kKeyEnter, kKeyEsc, kKeyLeft, kKeyF1}) {
    console.script.clear();
    EXPECT_EQ(Run(std::vector<KeyCode>{'3', kKeyEnter, kKeyPageUp, kKeyUp, other}), FlowState::kStartMenu) << other;
    for (int row : {1, 24, 25}) EXPECT_EQ(RowText(console.screen, row), std::string(80, ' '));
    EXPECT_EQ(KeptRowCount(console.scrollBack), 0u);
  }
}

TEST_F(ReadBackTest, OnlyWorksheetsOnTheScreenScroll) {
  program.settings.outputTarget = OutputTarget::kFile;
  console.script.clear();
  EXPECT_EQ(Run(std::vector<KeyCode>{'3', kKeyEnter, kKeyUp}), FlowState::kStartMenu) << "Up is any key here";
  EXPECT_EQ(RowText(console.screen, 24), std::string(80, ' '));
  EXPECT_EQ(console.screen.scrollBack, nullptr);
}

TEST_F(StartMenuTest, EmptyListGoesStraightToTheClosingStep) {
  WriteList("EMPTY.RIN", "");
  RunUntilWait("3EMPTY.RIN\r");
  EXPECT_EQ(TextAt(console.screen, 24, 35, 11), "Hit <Enter>");
}

// The row-23 messages of a worksheet that is not written: nothing is
// written, a key is waited for, the line is blanked again.
struct RefusedCase {
  const char* name;
  int32_t rin;
  std::string message;
};

class WorksheetRefusedTest : public StartMenuTest,
                             public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(WorksheetRefusedTest, ShowsTheMessageAndWritesNothing) {
  const std::string& message = GetParam().message;
  const int length = static_cast<int>(message.size());
  program.settings.outputFile = scratch.File("PRINT.DAT");
  for (OutputTarget target : {OutputTarget::kScreen, OutputTarget::kPrinter, OutputTarget::kFile}) {
    SCOPED_TRACE(int(target));
    program.settings.outputTarget = target;
    program.rin = GetParam().rin;
    SetColour(console.screen, 2, 0);
    ClearScreen(console.screen);
    Locate(console.screen, 23, 1);
    WriteText(console.screen, std::string(80, 'x'));
    Locate(console.screen, 5, 5);
    // With no key to give, the wait stops the flow: the screen is seen as
    // it stands while the key is awaited.
    {
      Database database = OpenDatabase(program.databaseDir);
      EXPECT_THROW(WorksheetOfRin(program, database), ScriptExhausted);
    }
    EXPECT_EQ(TextAt(console.screen, 23, 1, 60), message + std::string(size_t(60 - length), ' '));
    EXPECT_EQ(CellAt(console.screen, 23, 1).fg, 14);
    EXPECT_EQ(CellAt(console.screen, 23, 1).bg, 4);
    EXPECT_EQ(CellAt(console.screen, 23, length + 1).bg, 1);  // the blanks: normal
    EXPECT_EQ(console.screen.fg, 7);
    EXPECT_EQ(console.screen.bg, 1);
    // With a key the line is blanked again; the screen is otherwise untouched.
    PushKey(console, 13);
    {
      Database database = OpenDatabase(program.databaseDir);
      WorksheetOfRin(program, database);
    }
    EXPECT_TRUE(console.script.empty());
    EXPECT_EQ(TextAt(console.screen, 23, 1, 60), std::string(60, ' '));
    EXPECT_EQ(CellAt(console.screen, 23, 1).bg, 1);
    EXPECT_EQ(TextAt(console.screen, 23, 61, 20), std::string(20, 'x'));
    EXPECT_EQ(console.screen.row, 23);
    EXPECT_EQ(console.screen.column, 61);
    EXPECT_FALSE(fs::exists(PortDevice(console.printer)->path));
    EXPECT_FALSE(fs::exists(scratch.File("PRINT.DAT")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rins, WorksheetRefusedTest,
    ::testing::Values(RefusedCase{"Deleted", 4, "Individual record is deleted.  Hit <Enter>"},
                      RefusedCase{"AboveTheCount", 999,
                                  "RIN  999  is not in the database.  Hit <Enter>"},
                      RefusedCase{"Negative", -4, "RIN -4  is not in the database.  Hit <Enter>"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(StartMenuTest, ListRinBeyondTheCountGetsTheWritersMessage) {
  WriteList("INPUT.RIN", "9\r\n");
  RunUntilWait("3\r");
  EXPECT_EQ(TextAt(console.screen, 23, 1, 44), "RIN  9  is not in the database.  Hit <Enter>");
}

TEST_F(StartMenuTest, WordThatIsNotANumberIsNamedAndTheListGoesOn) {
  WriteList("INPUT.RIN", "1\r\nabc\r\n3\r\n");
  RunUntilWait("3\r");
  EXPECT_EQ(Output(), SheetsOf({1}));  // written before the word
  EXPECT_EQ(Row(console, 23), "\"abc\" is not a RIN.  Hit <Enter>");  // on the cleared screen
  EXPECT_EQ(CellAt(console.screen, 23, 1), (Cell{'"', 14, 4}));
  console.script.clear();

  fs::remove(scratch.File("OUT.TXT"));
  EXPECT_EQ(Run("3\rkk"), FlowState::kStartMenu);
  EXPECT_EQ(Output(), SheetsOf({1, 3}));

  // A long word is shown cut, so that the message keeps to its row; a
  // number too large for a RIN is a word too.
  const std::string word(100, 'w');
  WriteList("INPUT.RIN", word + "\r\n99999999999\r\n");
  RunUntilWait("3\r");
  const std::string message = "\"" + std::string(40, 'w') + "...\" is not a RIN.  Hit <Enter>";
  EXPECT_EQ(TextAt(console.screen, 23, 1, 80), message + std::string(80 - message.size(), '\xB2'));
  EXPECT_EQ(RowText(console.screen, 24), kShade);
  console.script.clear();
  PushKeys(console, "3\rk");
  EXPECT_THROW(RunStartMenu(program), ScriptExhausted);
  EXPECT_EQ(TextAt(console.screen, 23, 1, 40), "\"99999999999\" is not a RIN.  Hit <Enter>");
}

// A list with a NUL byte is no text file: the worksheets before it are
// written, one message names the file and ends the list (no key for each
// word, no closing step); a device of zero bytes ends at once.
TEST_F(StartMenuTest, ListThatIsNotTextEndsWithOneMessage) {
  struct Case {
    std::string text;
    std::vector<int32_t> rins;
  } cases[] = {
      {std::string("\0\0\0\x7f" "ELF\0", 8), {}},
      {std::string("1\r\n3\r\nabc\0def 2\r\n", 17), {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rins.size());
    WriteList("BINARY.RIN", c.text);
    fs::remove(scratch.File("OUT.TXT"));
    RunUntilWait("3BINARY.RIN\r");
    const std::string message = "\"BINARY.RIN\" is not a text file of RINs.  Hit <Enter>";
    EXPECT_EQ(TextAt(console.screen, 23, 1, message.size()), message);
    EXPECT_EQ(CellAt(console.screen, 23, 1), (Cell{'"', 14, 4}));
    EXPECT_EQ(Output(), SheetsOf(c.rins));
    console.script.clear();
    EXPECT_EQ(Run("3BINARY.RIN\rk"), FlowState::kStartMenu);  // one key, then the menu
  }

  // A long name is cut so that the message keeps to its row.
  const std::string name(50, 'N');
  WriteList(name, std::string("\0", 1));
  RunUntilWait("3" + name + "\r");
  const std::string message =
      "\"" + std::string(34, 'N') + "...\" is not a text file of RINs.  Hit <Enter>";
  EXPECT_EQ(TextAt(console.screen, 23, 1, 80), message + std::string(80 - message.size(), '\xB2'));
  console.script.clear();

  fs::create_symlink("/dev/zero", database.dir + "ZERO.RIN");
  RunUntilWait("3ZERO.RIN\r");
  EXPECT_EQ(TextAt(console.screen, 23, 1, 13), "\"ZERO.RIN\" is");
}

TEST_F(StartMenuTest, ListThatCannotBeReadGoesToTheErrorTrap) {
  // A file whose every read fails with an input/output error.
  fs::create_symlink("/proc/self/mem", database.dir + "INPUT.RIN");
  PushKeys(console, "3\r");
  EXPECT_EQ(ErrorOf([&] { RunStartMenu(program); }), kErrDeviceIO);

  // In the running program: the fatal error screen, a key, the end.
  Console terminal;
  PushKeys(terminal, "13\r");
  EXPECT_THROW(RunProgram(terminal, database.dir, fixedDay), ScriptExhausted);
  EXPECT_EQ(Row(terminal, 1), "Error number  57  has occurred.");
  PushKeys(terminal, "13\r ");
  EXPECT_EQ(RunProgram(terminal, database.dir, fixedDay), 1);
  EXPECT_TRUE(terminal.script.empty());
}

// The road of a user from the start: the database on the command line, a
// file as the destination, a worksheet by RIN and a RIN list, the way out.
TEST_F(StartMenuTest, FromTheStartToWorksheetsAndOut) {
  WriteList("LIST.RIN", "3\r\n1\r\n");
  Console terminal;
  PortDevice(terminal.printer)->path = PortDevice(console.printer)->path;
  PushKeys(terminal, "3" + scratch.File("sheets.txt") + "\r");  // output menu, file prompt
  PushKeys(terminal, "12\ry ");          // Know RIN, 2, yes, the closing key
  PushKeys(terminal, "3LIST.RIN\r ");    // File input, the closing key
  PushKeys(terminal, "0");
  EXPECT_EQ(RunProgram(terminal, database.dir, fixedDay), 0);
  EXPECT_TRUE(terminal.script.empty());
  EXPECT_EQ(scratch.Read("SHEETS.TXT"), SheetsOf({2, 3, 1}));
}

TEST(RinListFile, EntriesInFileOrder) {
  ScratchDir scratch;
  struct Case {
    const char* text;
    std::vector<int32_t> rins;
  } cases[] = {
      {"12\r\n7\r\n340\r\n", {12, 7, 340}},
      {"12\r\n7\r\n340\r\n\r\n", {12, 7, 340, 0}},  // the empty last line
      {"5,,6", {5, 0, 6}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    scratch.Write("LIST.RIN", c.text);
    std::vector<int32_t> rins;
    ForEachListedRin(scratch.File("LIST.RIN"),
                     [&](const RinListEntry& entry) { rins.push_back(entry.rin); });
    EXPECT_EQ(rins, c.rins);
  }
  EXPECT_EQ(ErrorOf([&] { ForEachListedRin(scratch.File("NONE.RIN"), [](const RinListEntry&) {}); }),
            kErrFileNotFound);
}

TEST(RinListFile, AHugeWordIsOneEntryCutShort) {
  ScratchDir scratch;
  scratch.Write("LIST.RIN", "3\r\n" + std::string(5'000'000, '9') + "\r\n7");
  std::vector<std::string> seen;
  ForEachListedRin(scratch.File("LIST.RIN"), [&](const RinListEntry& entry) {
    seen.push_back(entry.cutShort ? "cut " + std::to_string(entry.text.size())
                                  : std::to_string(entry.rin));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "cut " + std::to_string(kRinWordLimit), "7"}));
}

}  // namespace
}  // namespace brisvane
