/*
 * Checks the individual display by drawing the form on the fixture's console and reading rows,
 * columns and cell colours back from its screen. Most tests go through Show, which reads a record
 * and draws it; the colour and failure tests repeat those steps themselves to change one of them.
 * The expected texts depend on the fixture's individuals 1 to 4.
 */
#include "search/display.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "paf/dates.h"
#include "search/form.h"
#include "testsupport/search_fixture.h"
#include "testsupport/guards.h"

namespace brisvane {
namespace {

using DisplayTest = SearchFixture;

// Shows individual `rin` of the fixture on a freshly drawn form.
void Show(SearchFixture& test, int32_t rin) {
  // The form is redrawn on each call, so a test can show several individuals in turn without
  // values of the last one remaining.
  Database database = OpenDatabase(DriveMap{}, test.dir);
  ReadIndividual(database, rin, test.individual);
  DrawSearchForm(test.console);
  ShowIndividual(test.console, database, kNormal, test.individual);
}

// Comparing from column 1 covers label, gap and value at once, so a value one column off fails.
TEST_F(DisplayTest, EveryValueStandsRightOfItsLabel) {
  Show(*this, 1);
  EXPECT_EQ(TextFrom(3, 1), "Surname: Lindqvist         Given1: Anna              Sex: F");
  EXPECT_EQ(TextFrom(4, 1), "Given2: Maria              Given3:                   Title:");
  EXPECT_EQ(TextFrom(6, 1), "Birth date:  ABT  5 Jan 1890");
  EXPECT_EQ(TextFrom(7, 1), "Place1: Dayton                     Place2: Montgomery");
  EXPECT_EQ(TextFrom(8, 1), "Place3: Ohio                       Place4: USA");
  // Each empty date shows the blank date text.
  EXPECT_EQ(TextFrom(10, 1), "Christening date:  ___ ____ _____");
  EXPECT_EQ(TextFrom(14, 1), "Death date:  ___ ____ _____");
  EXPECT_EQ(TextFrom(18, 1), "Burial date:  ___ ____ _____");
  EXPECT_EQ(TextFrom(19, 1), "Place1:                            Place2:");
}

// An empty part is not closed up: individual 2 has no first birth place, and Dayton stays at
// Place2.
TEST_F(DisplayTest, PlacesKeepTheirPositions) {
  Show(*this, 2);
  EXPECT_EQ(TextFrom(4, 61), "Jr");
  EXPECT_EQ(TextFrom(7, 1), "Place1:                            Place2: Dayton");
  EXPECT_EQ(TextFrom(10, 1), "Christening date:  12 Jan 1890");
  // Read at a fixed width, so the two blanks after the six letters are checked too.
  EXPECT_EQ(TextAt(console.screen, 11, 9, 8), "Dayton  ");
  Show(*this, 3);
  EXPECT_EQ(TextFrom(4, 1), "Given2: Erik               Given3: Johan             Title:");
  // The expected text comes from the date routines, so this checks where the date stands, not how
  // it is spelt.
  EXPECT_EQ(TextFrom(14, 13), DecodeDate(EncodeDate("1 Feb 1950")));
  EXPECT_EQ(TextFrom(15, 1), "Place1: Springfield                Place2:");
  EXPECT_EQ(TextFrom(16, 1), "Place3: Ohio                       Place4:");
  EXPECT_EQ(TextFrom(18, 14), DecodeDate(EncodeDate("4 Feb 1950")));
  EXPECT_EQ(TextFrom(19, 1), "Place1: Woodland                   Place2: Dayton");
  EXPECT_EQ(TextFrom(20, 1), "Place3: Montgomery                 Place4: Ohio");
}

// The letter is neither translated nor capitalised: a small m stays small.
TEST_F(DisplayTest, SexIsWrittenAsStored) {
  Show(*this, 3);
  EXPECT_EQ(TextAt(console.screen, 3, 59, 1), "D");  // the deletion mark
  Show(*this, 4);
  EXPECT_EQ(TextAt(console.screen, 3, 59, 1), "m");
}

TEST_F(DisplayTest, ValuesTakeTheColoursHandedIn) {
  Database database = OpenDatabase(DriveMap{}, dir);
  ReadIndividual(database, 1, individual);
  DrawSearchForm(console);
  ShowIndividual(console, database, ColourPair{14, 4}, individual);
  // Columns 10 to 18 hold the nine letters of Lindqvist, right after the label and its blank.
  for (int column = 10; column < 19; ++column) {
    EXPECT_EQ(CellAt(console.screen, 3, column).fg, 14);
    EXPECT_EQ(CellAt(console.screen, 3, column).bg, 4);
  }
  EXPECT_EQ(CellAt(console.screen, 3, 1).fg, 7);  // the label as drawn
  EXPECT_EQ(CellAt(console.screen, 3, 1).bg, 1);
  EXPECT_EQ(console.screen.fg, 14);  // the colours stay set
  EXPECT_EQ(console.screen.bg, 4);
}

TEST_F(DisplayTest, AnUnreadableNameFileIsARunError) {
  Database database = OpenDatabase(DriveMap{}, dir);
  ReadIndividual(database, 1, individual);
  // Removed only after the record is read, so the error can come from ShowIndividual alone.
  std::filesystem::remove(dir + "NAME2.DAT");
  DrawSearchForm(console);
  EXPECT_EQ(ErrorOf([&] { ShowIndividual(console, database, kNormal, individual); }),
            kErrFileNotFound);
}

}  // namespace
}  // namespace brisvane
