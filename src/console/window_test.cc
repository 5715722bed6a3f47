/*
 * Runs the window box and the digit entry on a scripted console: keys are queued first, the
 * function is called, and then the result, the screen cells and the keys left over are compared.
 * WindowFixture prepares a dotted screen and turns a WindowFault into its message, so that success
 * is an empty string. Parameter tables cover hot keys, bar movement, faults and digit entry, while
 * the single tests check the drawing cell by cell. Keys must be queued before the call, since the
 * code under test takes them from the script while it runs.
 */
#include "console/window.h"

#include <gtest/gtest.h>

#include "base/runerror.h"

namespace brisvane {
namespace {

// Makes a one-byte string of a code page 437 code, for joining expected rows of frame characters.
std::string Ch(int code) { return std::string(1, static_cast<char>(code)); }

// A scripted console on a screen of dots in grey on blue, so every cell the
// box writes can be told from the background.
struct WindowFixture : ::testing::Test {
  Console console;
  WindowSpec window;

  WindowFixture() {
    SetColour(console.screen, 7, 1);
    ClearScreen(console.screen);
    for (int r = 1; r <= kScreenRows; ++r) {
      // Each row is positioned anew, so the fill does not depend on what the cursor does after
      // column 80.
      Locate(console.screen, r, 1);
      WriteText(console.screen, std::string(kScreenColumns, '.'));
    }
    Locate(console.screen, 1, 1);
  }

  // Puts the unused element 0 in front, so that tests can list just the items that are shown.
  static std::vector<std::string> Items(std::vector<std::string> list) {
    list.insert(list.begin(), "");
    return list;
  }

  // Returns the fault's message, or an empty string when the window was shown. Tests that ignore
  // the return value therefore notice a fault only through their later checks.
  std::string Show(const std::vector<std::string>& items,
                   const std::string& title = "",
                   const std::string& footer = "") {
    try {
      ShowWindow(console, window, items, title, footer);
    } catch (const WindowFault& fault) {
      return fault.message;
    }
    return "";
  }

  // Whether `length` cells from a row and column all have these colours.
  bool CellsIn(int row, int column, int length, int fg, int bg) const {
    for (int c = column; c < column + length; ++c) {
      const Cell& cell = CellAt(console.screen, row, c);
      if (cell.fg != fg || cell.bg != bg) return false;
    }
    return true;
  }
};

// Element 0 is already in this list, so it goes to Show without Items. Its widest entries have 20
// characters.
const std::vector<std::string> kOutputItems = {
    "", "1.  Screen", "2.  Printer", "3.  File", "4.  Change directory",
    "0.  Return to System"};

struct HotKeyCase {
  std::vector<std::string> items;  // without the unused element 0
  KeyCode key;
  int expected;
};

class HotKeyTest : public WindowFixture,
                   public ::testing::WithParamInterface<HotKeyCase> {};

// One key is queued and no Enter. The right result together with an empty script shows that the
// hot key both chooses and ends the menu.
TEST_P(HotKeyTest, KeyChoosesItsItemAtOnce) {
  const HotKeyCase& c = GetParam();
  window.topRow = 5;
  window.leftColumn = 10;
  window.result = 1;
  PushKey(console, c.key);
  EXPECT_EQ(Show(Items(c.items)), "");
  EXPECT_EQ(window.result, c.expected);
  EXPECT_TRUE(console.script.empty());
  // The bar has moved to the chosen item; item 1 is back in text colours.
  if (c.expected != 1) {
    // Item i is on row topRow + i and its text starts at leftColumn + 2, here column 12. Colours
    // 15 on 0 are the default bar, 0 on 7 the default text.
    EXPECT_TRUE(CellsIn(5 + c.expected, 12, 1, 15, 0));
    EXPECT_TRUE(CellsIn(6, 12, 1, 0, 7));
  }
}

const std::vector<std::string> kMenu = {"1.  Screen", "2.  Printer",
                                        "3.  File", "4.  Change directory",
                                        "0.  Return to System"};
const std::vector<std::string> kFruit = {"Apple", "apricot", "Banana"};

// "Apple" takes A, so "apricot" moves on to P and "Banana" gets B. In the other list "x" takes X,
// "x y" finds X taken and gets the blank after it, and "xy" is left with Y. Letters are tried in
// both cases, as the menu folds them.
INSTANTIATE_TEST_SUITE_P(
    Window, HotKeyTest,
    ::testing::Values(HotKeyCase{kMenu, '1', 1}, HotKeyCase{kMenu, '2', 2},
                      HotKeyCase{kMenu, '3', 3}, HotKeyCase{kMenu, '4', 4},
                      HotKeyCase{kMenu, '0', 5}, HotKeyCase{kFruit, 'A', 1},
                      HotKeyCase{kFruit, 'a', 1}, HotKeyCase{kFruit, 'P', 2},
                      HotKeyCase{kFruit, 'p', 2}, HotKeyCase{kFruit, 'b', 3},
                      // Leading blanks are skipped; a blank inside counts.
                      HotKeyCase{{"  x", "x y", "xy"}, 'X', 1},
                      HotKeyCase{{"  x", "x y", "xy"}, ' ', 2},
                      HotKeyCase{{"  x", "x y", "xy"}, 'Y', 3}));

TEST_F(WindowFixture, KeyWithoutItemChangesNothing) {
  window.topRow = 5;
  window.leftColumn = 10;
  // The items own the keys 1, 2, 3, 4 and 0, so these three match nothing. Enter then returns the
  // item under the bar, which is still the first.
  PushKeys(console, "Zz9");
  PushKey(console, kKeyEnter);
  Show(kOutputItems);
  EXPECT_EQ(window.result, 1);
}

// "AB" gets A and "BA" gets B, as it is the first letter and still free, so nothing is left for
// "A". The fault comes from the menu and not from the checks ahead of the drawing, so the whole
// box is already visible.
TEST_F(WindowFixture, ItemWithoutFreeCharacterFailsAfterTheBoxIsDrawn) {
  window.topRow = 3;
  window.leftColumn = 4;
  PushKey(console, kKeyEnter);
  EXPECT_EQ(Show(Items({"AB", "BA", "A"}), "T"),
            "Error: Windows - No unique character");
  // Right column 9: the title at (4 + 9 + 1 - 1) / 2 = 6.
  EXPECT_EQ(TextAt(console.screen, 3, 4, 6), Ch(201) + Ch(205) + "T" +
                                                 Ch(205) + Ch(205) + Ch(187));
  EXPECT_EQ(TextAt(console.screen, 6, 4, 6), Ch(186) + " A  " + Ch(186));
  EXPECT_EQ(TextAt(console.screen, 7, 4, 6),
            Ch(200) + std::string(4, static_cast<char>(205)) + Ch(188));
  // No bar was drawn and no key was read.
  EXPECT_TRUE(CellsIn(4, 6, 2, 0, 7));
  // The queued Enter is still there, as the fault came before the first key was read.
  EXPECT_EQ(console.script.size(), 1u);
}

struct BarCase {
  const char* name;
  int16_t start;
  std::vector<KeyCode> keys;
  int expected;
};

class BarTest : public WindowFixture,
                public ::testing::WithParamInterface<BarCase> {};

// The start value goes in through the result field and the answer comes out of the same field. The
// empty script shows that the menu read up to the last key given and did not stop earlier.
TEST_P(BarTest, EndsOnExpectedItem) {
  const BarCase& c = GetParam();
  window.topRow = 2;
  window.leftColumn = 2;
  window.result = c.start;
  for (KeyCode k : c.keys) PushKey(console, k);
  EXPECT_EQ(Show(kOutputItems), "");
  EXPECT_EQ(window.result, c.expected) << c.name;
  EXPECT_TRUE(console.script.empty()) << c.name;
}

// With five items the bar stops at 1 and 5 and does not wrap round. Start values 1 to 4 are kept,
// while 5 and values out of range begin at item 1. The codes 255 and 0x8000 are above the 254 up
// to which keys are compared with the hot keys.
INSTANTIATE_TEST_SUITE_P(
    Window, BarTest,
    ::testing::Values(
        BarCase{"up on item 1", 1, {kKeyUp, kKeyUp, kKeyEnter}, 1},
        BarCase{"down past item n",
                1,
                {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown,
                 kKeyEnter},
                5},
        BarCase{"down down up", 1, {kKeyDown, kKeyDown, kKeyUp, kKeyEnter}, 2},
        BarCase{"esc", 3, {kKeyDown, kKeyEsc}, -1},
        BarCase{"f1 and other extended keys ignored",
                1,
                {kKeyF1, kKeyLeft, 0x8000, 255, kKeyEnter},
                1},
        BarCase{"start 3 of 5", 3, {kKeyEnter}, 3},
        BarCase{"start 4 of 5", 4, {kKeyEnter}, 4},
        BarCase{"start 5 of 5 goes to 1", 5, {kKeyEnter}, 1},
        BarCase{"start 0 goes to 1", 0, {kKeyEnter}, 1},
        BarCase{"start -1 goes to 1", -1, {kKeyEnter}, 1},
        BarCase{"start 9 goes to 1", 9, {kKeyEnter}, 1}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so other characters are
      // replaced. The names must still differ after that, or the registration of the tests fails.
      std::string name = info.param.name;
      for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST_F(WindowFixture, BarCoversItemTextOnlyAndIsRedrawnWhenItMoves) {
  window.topRow = 5;
  window.leftColumn = 10;
  // Esc gives -1 but does not undo the bar, so the screen afterwards still shows it on item 2,
  // where Down put it.
  PushKey(console, kKeyDown);
  PushKey(console, kKeyEsc);
  Show(kOutputItems);
  // Width 20: the text at columns 12-31, one blank each side of it.
  const int w = 20;
  EXPECT_TRUE(CellsIn(6, 11, w + 2, 0, 7));      // item 1 back in text colours
  EXPECT_TRUE(CellsIn(7, 11, 1, 0, 7));
  EXPECT_TRUE(CellsIn(7, 12, w, 15, 0));         // the bar on item 2
  EXPECT_TRUE(CellsIn(7, 12 + w, 1, 0, 7));
  EXPECT_EQ(TextAt(console.screen, 7, 12, w), "2.  Printer         ");
  EXPECT_TRUE(CellsIn(8, 11, w + 2, 0, 7));
}

// Width 5 puts the right edge at 3 + 5 + 3 = 11. Both two-letter texts start at (3 + 11 + 1 - 2) /
// 2 = 6, which leaves two edge characters before them and three after. The dots in columns 1, 2
// and 12 and in rows 1 and 6 show that nothing outside the box is touched.
TEST_F(WindowFixture, DrawsDoubleBoxWithTitleAndFooterCellForCell) {
  window.mode = 0;
  window.topRow = 2;
  window.leftColumn = 3;
  Show(Items({"one", "three"}), "Ti", "Fo");
  const std::string dots(2, '.');
  const std::string h(7, static_cast<char>(205));
  EXPECT_EQ(RowText(console.screen, 1), std::string(80, '.'));
  EXPECT_EQ(TextAt(console.screen, 2, 1, 12),
            dots + Ch(201) + std::string(2, static_cast<char>(205)) + "Ti" +
                std::string(3, static_cast<char>(205)) + Ch(187) + '.');
  EXPECT_EQ(TextAt(console.screen, 3, 1, 12),
            dots + Ch(186) + " one   " + Ch(186) + '.');
  EXPECT_EQ(TextAt(console.screen, 4, 1, 12),
            dots + Ch(186) + " three " + Ch(186) + '.');
  EXPECT_EQ(TextAt(console.screen, 5, 1, 12),
            dots + Ch(200) + std::string(2, static_cast<char>(205)) + "Fo" +
                std::string(3, static_cast<char>(205)) + Ch(188) + '.');
  EXPECT_EQ(RowText(console.screen, 6), std::string(80, '.'));
  EXPECT_TRUE(CellsIn(2, 3, 3, 14, 7));
  EXPECT_TRUE(CellsIn(3, 3, 1, 14, 7));
  EXPECT_TRUE(CellsIn(3, 4, 7, 0, 7));  // draw only: no bar
  EXPECT_TRUE(CellsIn(3, 11, 1, 14, 7));
  EXPECT_TRUE(CellsIn(5, 3, 9, 14, 7));
  // Column 12 is just right of the box and keeps the fixture's grey on blue.
  EXPECT_TRUE(CellsIn(2, 12, 1, 7, 1));
}

TEST_F(WindowFixture, EdgeTypesZeroAndOne) {
  window.mode = 0;
  window.edgeType = 1;
  window.edgeForeground = 4;
  window.edgeBackground = 2;
  Show(Items({"ab"}));
  EXPECT_EQ(TextAt(console.screen, 1, 1, 7),
            Ch(218) + std::string(4, static_cast<char>(196)) + Ch(191) + ".");
  EXPECT_EQ(TextAt(console.screen, 2, 1, 7), Ch(179) + " ab " + Ch(179) + ".");
  EXPECT_EQ(TextAt(console.screen, 3, 1, 7),
            Ch(192) + std::string(4, static_cast<char>(196)) + Ch(217) + ".");
  // The second box is drawn over the first at the same place. Edge type 0 still writes its blanks,
  // in the edge colours, so the single line disappears.
  window.edgeType = 0;
  Show(Items({"ab"}));
  EXPECT_EQ(TextAt(console.screen, 1, 1, 7), "      .");
  EXPECT_EQ(TextAt(console.screen, 2, 1, 7), "  ab  .");
  EXPECT_EQ(TextAt(console.screen, 3, 1, 7), "      .");
  EXPECT_TRUE(CellsIn(1, 1, 6, 4, 2));
  EXPECT_TRUE(CellsIn(2, 1, 1, 4, 2));
  EXPECT_TRUE(CellsIn(2, 6, 1, 4, 2));
  EXPECT_TRUE(CellsIn(3, 1, 6, 4, 2));
}

TEST_F(WindowFixture, TitleAndFooterCentredByIntegerDivision) {
  window.mode = 0;
  window.topRow = 8;
  window.leftColumn = 20;
  const std::string title(36, 'T');
  Show(Items({std::string(35, 'i')}), title, "Foot");
  // Right column 58: (20 + 58 + 1 - 36) / 2 = 21; (20 + 58 + 1 - 4) / 2 = 37.
  EXPECT_EQ(TextAt(console.screen, 8, 21, 36), title);
  // The title covers columns 21 to 56, so the corner in column 20 and one edge character in column
  // 57 remain.
  EXPECT_EQ(CellAt(console.screen, 8, 20).ch, 201);
  EXPECT_EQ(CellAt(console.screen, 8, 57).ch, 205);
  EXPECT_EQ(TextAt(console.screen, 10, 37, 4), "Foot");
  EXPECT_EQ(CellAt(console.screen, 10, 36).ch, 205);
  EXPECT_EQ(CellAt(console.screen, 10, 41).ch, 205);
  EXPECT_TRUE(CellsIn(8, 21, 36, 14, 7));
}

TEST_F(WindowFixture, TitleOrFooterBeyondTheScreenIsClipped) {
  window.mode = 0;
  window.topRow = 1;
  window.leftColumn = 1;
  window.titleForeground = 3;
  window.titleBackground = 5;
  // Right column 6: start (1 + 6 + 1 - 12) / 2 = -2, so columns -2..9.
  Show(Items({"ab"}), "0123456789AB");
  // The three characters for columns -2 to 0 are dropped. The rest runs past the box's right edge
  // in column 6 as far as column 9, so the limit is the screen and not the box.
  EXPECT_EQ(TextAt(console.screen, 1, 1, 10), "3456789AB.");
  EXPECT_TRUE(CellsIn(1, 1, 9, 3, 5));

  window.topRow = 20;
  window.leftColumn = 74;
  // Right column 79: start (74 + 79 + 1 - 12) / 2 = 71, so columns 71..82.
  Show(Items({"ab"}), "", "0123456789AB");
  EXPECT_EQ(TextAt(console.screen, 22, 71, 10), "0123456789");
  // The two characters beyond column 80 are dropped; had they wrapped, they would show at the
  // start of this row.
  EXPECT_EQ(RowText(console.screen, 23), std::string(80, '.'));

  window.topRow = 10;
  // The start is (74 + 79 + 1 - 200) / 2 = -23 and the end would be column 176, so the text is cut
  // on both sides and fills exactly one row.
  Show(Items({"ab"}), std::string(200, 'x'));
  EXPECT_EQ(RowText(console.screen, 10), std::string(80, 'x'));
  EXPECT_EQ(RowText(console.screen, 9), std::string(80, '.'));
  EXPECT_EQ(CellAt(console.screen, 11, 74).ch, 186);
}

TEST_F(WindowFixture, TwentyThreeItemsFillTheScreenAndOneMoreDoesNot) {
  window.mode = 0;
  // Element 0 is one of the 24, which leaves 23 items. From row 1 the bottom edge is on 1 + 23 + 1
  // = 25, the last row; one more item would put it on 26.
  std::vector<std::string> items(24, "x");
  EXPECT_EQ(Show(items), "");
  EXPECT_EQ(CellAt(console.screen, 1, 1).ch, 201);
  EXPECT_EQ(TextAt(console.screen, 24, 1, 5), Ch(186) + " x " + Ch(186));
  EXPECT_EQ(CellAt(console.screen, 25, 1).ch, 200);
  EXPECT_EQ(CellAt(console.screen, 25, 5).ch, 188);
  items.push_back("x");
  EXPECT_EQ(Show(items), "Error: Windows - part of window is off screen");
}

TEST_F(WindowFixture, SeventySixCharactersFitFromColumnOne) {
  window.mode = 0;
  // From column 1 the right edge is at 1 + 76 + 3 = 80; with 77 characters it would be at 81.
  EXPECT_EQ(Show(Items({std::string(76, 'w')})), "");
  EXPECT_EQ(CellAt(console.screen, 1, 80).ch, 187);
  EXPECT_EQ(CellAt(console.screen, 2, 80).ch, 186);
  EXPECT_EQ(CellAt(console.screen, 3, 80).ch, 188);
  EXPECT_EQ(TextAt(console.screen, 4, 1, 3), "...");
  EXPECT_EQ(Show(Items({std::string(77, 'w')})),
            "Error: Windows - part of window is off screen");
}

struct FaultCase {
  const char* name;
  int items;  // size of the list, element 0 included
  int16_t topRow;
  int16_t leftColumn;
  int16_t edgeType;
  const char* message;
};

class FaultTest : public WindowFixture,
                  public ::testing::WithParamInterface<FaultCase> {};

// The checks run in a fixed order: size of the list, position, edge type. All of them come before
// the first write, so both the text and the cursor must be as they were.
TEST_P(FaultTest, FaultsBeforeDrawingInTableOrder) {
  const FaultCase& c = GetParam();
  window.topRow = c.topRow;
  window.leftColumn = c.leftColumn;
  window.edgeType = c.edgeType;
  // A place away from the corner, so that a cursor moved by the call would be noticed.
  Locate(console.screen, 12, 7);
  const Screen before = console.screen;
  // Element 0 is filled too; it is not used, so its text does not matter. With two elements there
  // is one item of width 2.
  std::vector<std::string> items(static_cast<size_t>(c.items), "AB");
  EXPECT_EQ(Show(items), c.message) << c.name;
  for (int r = 1; r <= kScreenRows; ++r) {
    EXPECT_EQ(RowText(console.screen, r), RowText(before, r)) << c.name;
  }
  EXPECT_EQ(console.screen.row, 12);
  EXPECT_EQ(console.screen.column, 7);
}

const char* kDim = "Error: Windows - text array dimensioned incorrectly";
const char* kOff = "Error: Windows - part of window is off screen";
const char* kEdge = "Error: Windows - Edge line type incorrect";

// Some rows hold several faults to show which one wins: "dimension first" also has a bad position
// and edge type, "off screen before edge" a bad edge type. The limits are missed by one: 24 + 1 +
// 1 = 26 rows, and 76 + 2 + 3 = 81 columns.
INSTANTIATE_TEST_SUITE_P(
    Window, FaultTest,
    ::testing::Values(FaultCase{"no element", 0, 1, 1, 2, kDim},
                      FaultCase{"only element 0", 1, 1, 1, 2, kDim},
                      FaultCase{"dimension first", 1, 0, 0, 7, kDim},
                      FaultCase{"top row 0", 2, 0, 1, 2, kOff},
                      FaultCase{"left column 0", 2, 1, 0, 2, kOff},
                      FaultCase{"negative top", 2, -5, 1, 2, kOff},
                      FaultCase{"bottom past 25", 2, 24, 1, 2, kOff},
                      FaultCase{"right past 80", 2, 1, 76, 2, kOff},
                      FaultCase{"off screen before edge", 2, 30, 1, 9, kOff},
                      FaultCase{"edge 3", 2, 1, 1, 3, kEdge},
                      FaultCase{"edge -1", 2, 1, 1, -1, kEdge},
                      // Duplicate items would also fail the hot keys.
                      FaultCase{"edge before hot keys", 4, 1, 1, 5, kEdge}));

TEST_F(WindowFixture, ModeOneReturnsTheFirstKey) {
  window.mode = 1;
  // Two keys are queued for two calls; the second call gets the A only if the first took a single
  // key.
  PushKey(console, kKeyF1);
  PushKey(console, 'A');
  Show(kOutputItems);
  EXPECT_EQ(window.result, 0x3B00);
  Show(kOutputItems);
  EXPECT_EQ(window.result, 65);
  PushKey(console, 0x8000);  // Alt+9
  Show(kOutputItems);
  // The 16-bit result holds -32768 here, and the cast brings the key code back.
  EXPECT_EQ(static_cast<KeyCode>(window.result), 0x8000);
  // Mode 1 draws no bar.
  EXPECT_TRUE(CellsIn(2, 3, 20, 0, 7));
}

TEST_F(WindowFixture, OtherModesReturnZeroWithoutReadingKeys) {
  for (int16_t mode : {0, 3, -1}) {
    window.mode = mode;
    // A value other than 0 beforehand shows that the call really sets the result. The queued 3
    // would choose an item if the menu ran.
    window.result = 4;
    PushKey(console, '3');
    Show(kOutputItems);
    EXPECT_EQ(window.result, 0);
    EXPECT_EQ(console.script.size(), 1u);
    // Emptied so that the count of one is right for the next mode as well.
    console.script.clear();
  }
}

TEST_F(WindowFixture, CursorComesBackHidden) {
  Locate(console.screen, 17, 33);
  // Made visible first, so that finding it hidden afterwards is the work of the call.
  ShowCursor(console.screen, true);
  window.topRow = 3;
  window.leftColumn = 40;
  PushKey(console, kKeyDown);
  PushKey(console, kKeyEnter);
  Show(kOutputItems, "Title", "Footer");
  EXPECT_EQ(console.screen.row, 17);
  EXPECT_EQ(console.screen.column, 33);
  EXPECT_FALSE(console.screen.cursorVisible);
}

struct DigitsCase {
  const char* name;
  std::vector<KeyCode> keys;
  const char* text;
  const char* echo;
  size_t beeps;
  size_t keysLeft;
};

// Uses a console of its own on a cleared screen and not the dotted fixture, so cells without an
// echo read as blanks.
class DigitsTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(DigitsTest, ReadsUpToThreeDigits) {
  const DigitsCase& c = GetParam();
  Console console;
  ClearScreen(console.screen);
  Locate(console.screen, 4, 10);
  SetColour(console.screen, 14, 4);
  for (KeyCode k : c.keys) PushKey(console, k);
  // Old content shows that the text is emptied on entry, even when Enter is the first key.
  std::string text = "old";
  ReadThreeDigits(console, text);
  EXPECT_EQ(text, c.text) << c.name;
  // Four cells are compared, one more than can be echoed, so a fourth digit would show up. The
  // padding zeros belong to the text alone and are not on the screen.
  EXPECT_EQ(TextAt(console.screen, 4, 10, 4), c.echo) << c.name;
  EXPECT_EQ(console.sounds.size(), c.beeps) << c.name;
  for (Sound s : console.sounds) EXPECT_EQ(s, Sound::kBeep);
  EXPECT_EQ(console.script.size(), c.keysLeft) << c.name;
  // A blank first cell means no digit was written there, so it has the colour of the cleared
  // screen, 7, and not the 14 set after clearing.
  EXPECT_EQ(CellAt(console.screen, 4, 10).fg, c.echo[0] == ' ' ? 7 : 14);
}

// In "third digit ends" the Enter stays in the script, hence one key left. A Backspace beeps and
// removes nothing, so 4 still becomes 004. Keys that beep do not count towards the three digits,
// as the x between 1 and 2 shows.
INSTANTIATE_TEST_SUITE_P(
    Window, DigitsTest,
    ::testing::Values(
        DigitsCase{"enter first", {kKeyEnter}, "", "    ", 0, 0},
        DigitsCase{"seven", {'7', kKeyEnter}, "007", "7   ", 0, 0},
        DigitsCase{"forty two", {'4', '2', kKeyEnter}, "042", "42  ", 0, 0},
        DigitsCase{"third digit ends", {'1', '2', '8', kKeyEnter}, "128",
                   "128 ", 0, 1},
        DigitsCase{"letter beeps", {'1', 'x', '2', '5'}, "125", "125 ", 1, 0},
        DigitsCase{"backspace beeps", {'4', kKeyBackspace, kKeyEnter}, "004",
                   "4   ", 1, 0},
        DigitsCase{"esc and extended keys beep",
                   {kKeyEsc, kKeyF1, '9', '9', '9'},
                   "999",
                   "999 ",
                   2,
                   0}));

}  // namespace
}  // namespace brisvane
