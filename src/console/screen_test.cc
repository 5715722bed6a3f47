/*
 * Checks the screen by writing text and reading back cells, cursor and kept rows. The Screen tests
 * cover where full rows, line ends and clears leave the cursor and cells; the ScrollBack tests
 * attach a ring through screen.scrollBack or fill one with KeepRow, and check which rows it holds
 * and how a view is put together from them.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/text.h"

namespace brisvane {
namespace {

TEST(Screen, EightiethCharacterThenLineEndAddsNoRow) {
  Screen screen;
  ClearScreen(screen);
  WriteLine(screen, std::string(80, 'x'));
  WriteLine(screen, "next");
  EXPECT_EQ(RowText(screen, 1), std::string(80, 'x'));
  EXPECT_EQ(TextAt(screen, 2, 1, 4), "next");
  // The line end after the full row 1 is swallowed, and the one after next moves the cursor from
  // row 2 to 3.
  EXPECT_EQ(screen.row, 3);
}

TEST(Screen, TwentyFourFullRowsAndALastRowWithoutLineEndDoNotScroll) {
  Screen screen;
  ClearScreen(screen);
  for (int r = 1; r <= 24; ++r) WriteLine(screen, std::string(80, 'a' + r % 26));
  // Row 25 is filled without a line end, so the scroll is left pending and row 1 still shows its
  // own letter.
  WriteText(screen, std::string(80, 'z'));
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(CellAt(screen, r, 1).ch, 'a' + r % 26);
  EXPECT_EQ(RowText(screen, 25), std::string(80, 'z'));
}

TEST(Screen, LineEndOnLastRowScrolls) {
  Screen screen;
  ClearScreen(screen);
  Locate(screen, 1, 1);
  WriteText(screen, "top");
  Locate(screen, 25, 1);
  SetColour(screen, 14, 4);
  WriteLine(screen, "bottom");
  EXPECT_EQ(TextAt(screen, 24, 1, 6), "bottom");
  EXPECT_EQ(RowText(screen, 25), std::string(80, ' '));
  // The row that scrolls in takes the colours set last, 14 on 4, and not those of the first clear.
  EXPECT_EQ(CellAt(screen, 25, 1).bg, 4);
  EXPECT_EQ(screen.row, 25);
  EXPECT_EQ(screen.column, 1);
}

TEST(Screen, CharacterAfterFullLastRowScrollsFirst) {
  Screen screen;
  ClearScreen(screen);
  Locate(screen, 25, 1);
  WriteText(screen, std::string(80, 'q'));
  EXPECT_EQ(screen.row, 25);
  WriteText(screen, "r");
  EXPECT_EQ(RowText(screen, 24), std::string(80, 'q'));
  // The blank after r shows that the old row moved up whole and a fresh one took its place.
  EXPECT_EQ(TextAt(screen, 25, 1, 2), "r ");
}

TEST(Screen, WritesInCurrentColours) {
  Screen screen;
  SetColour(screen, 7, 1);
  ClearScreen(screen);
  SetColour(screen, 15, 0);
  Locate(screen, 3, 5);
  WriteText(screen, "Hi");
  EXPECT_EQ(CellAt(screen, 3, 5), (Cell{'H', 15, 0}));
  EXPECT_EQ(CellAt(screen, 3, 7), (Cell{' ', 7, 1}));
  EXPECT_EQ(screen.column, 7);
}

TEST(Screen, ClearingBlanksEveryCellInTheCurrentColours) {
  Screen screen;
  // 25 writes of 80 characters fill all 2000 cells without a scroll, since the last one only
  // leaves it pending.
  for (int r = 1; r <= kScreenRows; ++r) WriteText(screen, std::string(80, 'x'));
  SetColour(screen, 3, 5);
  ClearScreen(screen);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) ASSERT_EQ(CellAt(screen, r, c), (Cell{' ', 3, 5}));
  }
}

// A text written in one piece lands, wraps and scrolls as its characters
// written one by one do, wherever it starts.
TEST(Screen, ALongTextActsAsItsCharactersOneByOne) {
  std::string text;
  for (int i = 0; i < 250; ++i) text += static_cast<char>('A' + i % 26);
  // With the lengths below, these starts meet the edges: 11 characters from 24,70 just fill row
  // 24, and one character from 25,80 leaves the scroll pending.
  const int starts[][2] = {{1, 1}, {3, 80}, {24, 70}, {25, 1}, {25, 80}};
  for (const auto& start : starts) {
    for (size_t length : {size_t(1), size_t(11), size_t(80), size_t(81), size_t(250)}) {
      SCOPED_TRACE(std::to_string(start[0]) + "," + std::to_string(start[1]) + " " +
                   std::to_string(length));
      Screen whole, single;
      for (Screen* s : {&whole, &single}) {
        ClearScreen(*s);
        Locate(*s, start[0], start[1]);
      }
      WriteText(whole, text.substr(0, length));
      for (size_t i = 0; i < length; ++i) WriteText(single, text.substr(i, 1));
      for (int r = 1; r <= kScreenRows; ++r) EXPECT_EQ(RowText(whole, r), RowText(single, r));
      EXPECT_EQ(whole.row, single.row);
      EXPECT_EQ(whole.column, single.column);
      EXPECT_EQ(whole.wrapped, single.wrapped);
      EXPECT_EQ(whole.pending, single.pending);
    }
  }
}

std::string KeptText(const ScrollBack& back, size_t index) {
  std::string text;
  for (const Cell& cell : KeptRow(back, index)) text.push_back(static_cast<char>(cell.ch));
  // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(ScrollBack, RowsThatScrollOffAreKeptWithTheirColoursUpToTheBound) {
  Screen screen;
  ScrollBack back;
  ClearScreen(screen);
  screen.scrollBack = &back;
  const int lines = int(kScrollBackRows) + kScreenRows + 5;
  for (int i = 0; i < lines; ++i) {
    SetColour(screen, i % 16, i % 8);
    WriteLine(screen, "line " + std::to_string(i));
  }
  // The last line end left row 25 blank; every line before it scrolled on.
  ASSERT_EQ(KeptRowCount(back), kScrollBackRows);
  const int first = lines - kScreenRows + 1 - int(kScrollBackRows);
  EXPECT_EQ(KeptText(back, 0), "line " + std::to_string(first));
  EXPECT_EQ(KeptRow(back, 0)[0], (Cell{'l', uint8_t(first % 16), uint8_t(first % 8)}));
  EXPECT_EQ(KeptText(back, kScrollBackRows - 1), "line " + std::to_string(first + int(kScrollBackRows) - 1));
  EXPECT_EQ(TrimRight(RowText(screen, 1)), "line " + std::to_string(first + int(kScrollBackRows)));

  screen.scrollBack = nullptr;
  WriteLine(screen, "not kept");
  EXPECT_EQ(KeptText(back, kScrollBackRows - 1), "line " + std::to_string(first + int(kScrollBackRows) - 1));
}

TEST(ScrollBack, AClearKeepsTheRowsItWipesOnceTextWasWritten) {
  Screen screen;
  ScrollBack back;
  WriteText(screen, "before keeping");
  screen.scrollBack = &back;
  ClearScreen(screen);  // nothing written yet: the old screen is not kept
  EXPECT_EQ(KeptRowCount(back), 0u);
  WriteLine(screen, "one");
  // Skips row 2, which is still kept as an empty row: only blank rows below the last text are left
  // out.
  Locate(screen, 3, 1);
  WriteText(screen, "three");
  ClearScreen(screen);  // down to the last row that is not blank
  ASSERT_EQ(KeptRowCount(back), 3u);
  EXPECT_EQ(KeptText(back, 0), "one");
  EXPECT_EQ(KeptText(back, 1), "");
  EXPECT_EQ(KeptText(back, 2), "three");
  ClearScrollBack(back);
  EXPECT_EQ(KeptRowCount(back), 0u);
}

TEST(ScrollBack, AViewBackShowsKeptRowsThenTheLiveScreen) {
  ScrollBack back;
  Screen live, view;
  ClearScreen(live);
  for (int i = 0; i < 30; ++i) {
    Cell row[kScreenColumns];
    row[0].ch = static_cast<uint8_t>('a' + i % 26);
    KeepRow(back, row);
  }
  WriteText(live, "live");
  // With 30 rows kept, 31 and 1000 go past the limit and must show the same as 30.
  for (size_t linesBack : {size_t(0), size_t(1), size_t(30), size_t(31), size_t(1000)}) {
    ShowScrolledBack(view, back, live, linesBack);
    const size_t shownBack = std::min(linesBack, size_t(30));
    // Row 1 is kept row 30 - shownBack, or the live row 1.
    if (shownBack == 0) {
      EXPECT_EQ(RowText(view, 1), RowText(live, 1));
    } else {
      EXPECT_EQ(CellAt(view, 1, 1).ch, 'a' + (30 - shownBack) % 26) << linesBack;
    }
    const int liveRow = int(shownBack) + 1;  // where live row 1 stands
    // Live row 1 is in the view just for 0 and 1 lines back; from 30 on it would stand on row 31,
    // below the screen.
    if (liveRow >= 1 && liveRow <= kScreenRows) {
      EXPECT_EQ(RowText(view, liveRow), RowText(live, 1)) << linesBack;
    }
  }
}

}  // namespace
}  // namespace brisvane
