#include "search/form.h"

#include <gtest/gtest.h>

#include <string>

#include "search/search_fixture.h"

namespace brisvane {
namespace {

using FormTest = SearchFixture;

TEST_F(FormTest, TheFormHasItsTwentyOneLines) {
  DrawSearchForm(console);
  const std::string doubleRule(79, '='), singleRule(79, '-');
  const std::string place12 = "Place1:                            Place2:";
  const std::string place34 = "Place3:                            Place4:";
  const std::string rows[21] = {
      std::string(30, ' ') + "Individual Search",
      doubleRule,
      "Surname:                   Given1:                   Sex:",
      "Given2:                    Given3:                   Title:",
      singleRule, "Birth date:", place12, place34,
      singleRule, "Christening date:", place12, place34,
      singleRule, "Death date:", place12, place34,
      singleRule, "Burial date:", place12, place34,
      doubleRule};
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(TextFrom(row, 1), rows[row - 1]) << "row " << row;
  for (int row = 22; row <= 25; ++row) EXPECT_EQ(TextFrom(row, 1), "") << "row " << row;
  // The line feed after the last line leaves the cursor on row 22.
  EXPECT_EQ(console.screen.row, 22);
  EXPECT_EQ(console.screen.column, 1);
}

TEST_F(FormTest, TheFormIsDrawnInTheCurrentColours) {
  SetColour(console.screen, 2, 3);
  DrawSearchForm(console);
  EXPECT_EQ(CellAt(console.screen, 3, 1), (Cell{'S', 2, 3}));
  EXPECT_EQ(CellAt(console.screen, 25, 80), (Cell{' ', 2, 3}));
}

TEST_F(FormTest, EveryFieldStartsTwoColumnsAfterItsLabel) {
  DrawSearchForm(console);
  const SearchCriteria criteria = EmptyCriteria();
  for (const SearchField& field : criteria.fields) {
    // The label ends in ":" two columns before the field, a blank between.
    EXPECT_EQ(TextAt(console.screen, field.row, field.column - 2, 2), ": ") << field.label;
    // A full field ends before the next label on its line.
    int end = field.column + field.maxLength;
    if (end <= kScreenColumns) {
      EXPECT_EQ(TextAt(console.screen, field.row, field.column, field.maxLength),
                std::string(static_cast<size_t>(field.maxLength), ' '))
          << field.label;
    }
    EXPECT_TRUE(field.text.empty());
    EXPECT_EQ(field.node, 0);
    EXPECT_EQ(field.date, PackedDate{});
    EXPECT_TRUE(field.sex.empty());
  }
}

}  // namespace
}  // namespace brisvane
