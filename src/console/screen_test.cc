#include "console/screen.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

TEST(Screen, EightiethCharacterThenLineEndAddsNoRow) {
  Screen screen;
  ClearScreen(screen);
  WriteLine(screen, std::string(80, 'x'));
  WriteLine(screen, "next");
  EXPECT_EQ(RowText(screen, 1), std::string(80, 'x'));
  EXPECT_EQ(TextAt(screen, 2, 1, 4), "next");
  EXPECT_EQ(screen.row, 3);
}

TEST(Screen, TwentyFourFullRowsAndALastRowWithoutLineEndDoNotScroll) {
  Screen screen;
  ClearScreen(screen);
  for (int r = 1; r <= 24; ++r) WriteLine(screen, std::string(80, 'a' + r % 26));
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

}  // namespace
}  // namespace brisvane
