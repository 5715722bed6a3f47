#include "gedread/ged_keys.h"

#include <string>

#include <gtest/gtest.h>

namespace brisvane {
namespace {

// Keys added one after another (the table growing many times, keys that
// begin alike and differ in length) are each found with their own entry,
// and the first entry of a key stays when the key comes again.
TEST(GedKeysTest, EveryKeyFoundWithItsFirstEntryAsTheTableGrows) {
  for (const bool reserved : {false, true}) {
    KeyTable table;
    if (reserved) ReserveKeys(table, 100, 600);
    const KeyEntry* stored = nullptr;
    for (int32_t i = 0; i < 5000; ++i) {
      const std::string key = (i % 2 ? "I" : "F") + std::to_string(i / 2);
      ASSERT_TRUE(AddKey(table, key, {KeyKind::kPerson, size_t(i), i + 1}, stored)) << key;
      EXPECT_EQ(stored->line, i + 1);
    }
    ASSERT_FALSE(AddKey(table, "I7", {KeyKind::kNote, 99, 99}, stored));
    EXPECT_EQ(stored->line, 16);  // the first "I7", entry 15
    for (int32_t i = 0; i < 5000; ++i) {
      const std::string key = (i % 2 ? "I" : "F") + std::to_string(i / 2);
      const KeyEntry* found = FindKey(table, key);
      ASSERT_NE(found, nullptr) << key;
      EXPECT_EQ(found->index, size_t(i));
      EXPECT_EQ(found->kind, KeyKind::kPerson);
    }
  }
}

TEST(GedKeysTest, KeysNotAddedAreNotFound) {
  KeyTable table;
  EXPECT_EQ(FindKey(table, "I1"), nullptr);  // an empty table
  const KeyEntry* stored = nullptr;
  AddKey(table, "I12", {KeyKind::kPerson, 0, 5}, stored);
  for (const char* missing : {"I1", "I123", "i12", "12", "I12 ", "F12"}) {
    EXPECT_EQ(FindKey(table, missing), nullptr) << missing;
  }
  ASSERT_NE(FindKey(table, "I12"), nullptr);
}

}  // namespace
}  // namespace brisvane
