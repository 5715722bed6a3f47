// The export's table of PLAC lines: every place kept is found again with
// its own lines, across the table's growth, and a place never kept is not.
#include "gedcom/place_table.h"

#include <gtest/gtest.h>

#include <string>

namespace brisvane {
namespace {

std::string LinesOf(const PlaceTable& table, const PlaceTable::Slot& slot) {
  return table.made.substr(slot.start, slot.length);
}

TEST(PlaceTableTest, KeepsEveryPlaceAcrossGrowth) {
  PlaceTable table;
  // Keys that differ only in their high parts, as four packed part numbers
  // do, and far more of them than the first 1,024 slots take at half full.
  constexpr uint64_t kPlaces = 3000;
  for (uint64_t i = 1; i <= kPlaces; ++i) {
    const uint64_t key = i << 48 | 7;
    ASSERT_EQ(SlotOf(table, key).key, 0u) << i;
    AddPlace(table, key, "2 PLAC " + std::to_string(i) + "\r\n");
  }
  EXPECT_EQ(table.used, kPlaces);
  EXPECT_LE(table.used * 2, table.slots.size());
  EXPECT_EQ(table.slots.size(), size_t(1) << table.bits);
  for (uint64_t i = 1; i <= kPlaces; ++i) {
    const PlaceTable::Slot& slot = SlotOf(table, i << 48 | 7);
    ASSERT_EQ(slot.key, i << 48 | 7);
    EXPECT_EQ(LinesOf(table, slot), "2 PLAC " + std::to_string(i) + "\r\n");
  }
  EXPECT_EQ(SlotOf(table, (kPlaces + 1) << 48 | 7).key, 0u);
  EXPECT_EQ(SlotOf(table, 7).key, 0u);
}

TEST(PlaceTableTest, EmptyLinesAreKeptToo) {
  PlaceTable table;
  AddPlace(table, 1, "");
  AddPlace(table, 2, "2 PLAC A\r\n");
  EXPECT_EQ(SlotOf(table, 1).key, 1u);
  EXPECT_EQ(LinesOf(table, SlotOf(table, 1)), "");
  EXPECT_EQ(LinesOf(table, SlotOf(table, 2)), "2 PLAC A\r\n");
}

}  // namespace
}  // namespace brisvane
