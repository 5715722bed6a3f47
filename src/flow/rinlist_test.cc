#include "flow/rinlist.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

std::vector<int32_t> Rins(std::string_view text) {
  std::vector<int32_t> rins;
  for (const RinListEntry& entry : ParseRinList(text)) rins.push_back(entry.rin);
  return rins;
}

TEST(RinList, SeparatorsAndLineEnds) {
  struct Case {
    const char* text;
    std::vector<int32_t> rins;
  } cases[] = {
      {"12\r\n7\r\n340\r\n", {12, 7, 340}},
      {"12\r\n7\r\n340", {12, 7, 340}},        // last number without line end
      {"12\n7\n", {12, 7}},                     // LF alone ends a line too
      {"12\r\n\r\n", {12, 0}},                  // an empty last line is RIN 0
      {"  5 ,  6,7\r\n", {5, 6, 7}},
      {"1,,2", {1, 0, 2}},                      // empty field between commas
      {"1 2  3", {1, 2, 3}},
      {"   \r\n4", {0, 4}},                     // a blank line is one 0
      {"2.5\r\n3.5\r\n", {2, 4}},               // fractions round to even
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Rins(c.text), c.rins);
  }
}

TEST(RinList, WordsAreMarkedInvalidAndEmptyLinesEmpty) {
  auto entries = ParseRinList("abc\r\n\r\n9");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_FALSE(entries[0].valid);
  EXPECT_TRUE(entries[1].empty);
  EXPECT_TRUE(entries[2].valid);
  EXPECT_EQ(entries[2].rin, 9);
}

}  // namespace
}  // namespace brisvane
