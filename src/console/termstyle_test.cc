#include "console/termstyle.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

TEST(TermStyle, PcColoursOnSixteenColourTerminal) {
  // PC order: black blue green cyan red magenta brown grey, then bright.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // 256 colours count as 16 or more, so a bright colour is its dark number plus 8: PC 9 is 4 + 8 =
  // 12.
  for (int pc = 0; pc < 16; ++pc) {
    TerminalColour c = PcToTerminalColour(pc, 256);
    EXPECT_EQ(c.colour, expected[pc]) << pc;
    EXPECT_FALSE(c.bold) << pc;
  }
}

TEST(TermStyle, BrightColoursBecomeBoldOnEightColourTerminal) {
  TerminalColour yellow = PcToTerminalColour(14, 8);
  EXPECT_EQ(yellow.colour, 3);
  EXPECT_TRUE(yellow.bold);
  TerminalColour white = PcToTerminalColour(15, 8);
  EXPECT_EQ(white.colour, 7);
  EXPECT_TRUE(white.bold);
  TerminalColour grey = PcToTerminalColour(7, 8);
  EXPECT_EQ(grey.colour, 7);
  EXPECT_FALSE(grey.bold);
}

TEST(TermStyle, OutOfRangeColoursAreReduced) {
  EXPECT_EQ(PcToTerminalColour(17, 256).colour, 4);  // 17 -> 1, blue
  // The low four bits of -1 are all set, giving PC colour 15 and so terminal colour 7 + 8.
  EXPECT_EQ(PcToTerminalColour(-1, 256).colour, 15);
}

TEST(TermStyle, CursorShapes) {
  EXPECT_EQ(CursorStyleNumber(6, 7), 3);  // thin line at the bottom
  EXPECT_EQ(CursorStyleNumber(7, 7), 3);
  EXPECT_EQ(CursorStyleNumber(0, 7), 1);  // block
  EXPECT_EQ(CursorStyleNumber(4, 7), 1);
}

TEST(TermStyle, NoticeFitsTheTerminalAndSaysWhatIsNeeded) {
  // The longest words of the notice have 8 letters: at 8 columns they still fit whole, at 1 column
  // they are cut into single letters.
  for (int columns : {79, 40, 20, 8, 1}) {
    std::vector<std::string> lines = SmallTerminalNotice(columns, 10);
    ASSERT_FALSE(lines.empty());
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<size_t>(columns)) << columns;
      EXPECT_FALSE(line.empty());
      // Adding a blank per line undoes the wrapping where no word was cut, so a phrase is found
      // even across a line break.
      joined += line + ' ';
    }
    if (columns >= 20) {
      EXPECT_NE(joined.find("at least 80 columns and 25 rows."), std::string::npos) << joined;
      EXPECT_NE(joined.find("has " + std::to_string(columns) + " columns and 10 rows"),
                std::string::npos)
          << joined;
    }
  }
  // Zero columns are wrapped as one column, so the first line is a single letter.
  EXPECT_EQ(SmallTerminalNotice(0, 0).front().size(), 1u);
}

TEST(TermStyle, AsciiStandIns) {
  struct Case {
    int code;
    char expected;
  };
  const Case cases[] = {
      {'A', 'A'}, {' ', ' '}, {0, ' '},   {24, '^'},  {25, 'v'},  {16, '>'},  {17, '<'},
      {129, 'u'}, {130, 'e'}, {142, 'A'}, {165, 'N'}, {176, '#'}, {178, '#'}, {179, '|'},
      {186, '|'}, {196, '-'}, {205, '='}, {201, '+'}, {217, '+'}, {219, '#'}, {225, 'B'},
      {255, ' '}, {127, '#'},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437AsciiFallback(static_cast<uint8_t>(c.code)), c.expected) << c.code;
  // Going through all 256 codes also covers the seams between the tables, such as 126 to 127 and
  // 223 to 224.
  for (int code = 0; code < 256; ++code) {
    char c = Cp437AsciiFallback(static_cast<uint8_t>(code));
    EXPECT_TRUE(c >= 32 && c < 127) << code;
  }
}

}  // namespace
}  // namespace brisvane
