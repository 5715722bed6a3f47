#include "gedread/ged_keys.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace brisvane {
namespace {

// Key i: short ones ("I7", "F3") and, every third, a long one that begins
// as many others do ("INDIVIDUAL00000007"), so that keys of more than
// eight bytes are compared by their bytes.
std::string KeyOf(int32_t i) {
  const std::string number = std::to_string(i / 2);
  if (i % 3 == 0) return "INDIVIDUAL" + std::string(8 - number.size(), '0') + number;
  return (i % 2 ? "I" : "F") + number;
}

// Keys added one after another (the table growing many times, keys that
// begin alike and differ in length) are each found with their own entry,
// and the first entry of a key stays when the key comes again.
TEST(GedKeysTest, EveryKeyFoundWithItsFirstEntryAsTheTableGrows) {
  for (const bool reserved : {false, true}) {
    KeyTable table;
    if (reserved) ReserveKeys(table, 100, 600);
    const KeyEntry* stored = nullptr;
    for (int32_t i = 0; i < 5000; ++i) {
      ASSERT_TRUE(AddKey(table, KeyOf(i), {KeyKind::kPerson, uint32_t(i), i + 1}, stored))
          << KeyOf(i);
      EXPECT_EQ(stored->line, i + 1);
    }
    ASSERT_FALSE(AddKey(table, KeyOf(13), {KeyKind::kNote, 99, 99}, stored));
    EXPECT_EQ(stored->line, 14);  // the first "I6", entry 13
    ASSERT_FALSE(AddKey(table, KeyOf(18), {KeyKind::kNote, 99, 99}, stored));
    EXPECT_EQ(stored->line, 19);  // the first "INDIVIDUAL00000009"
    for (int32_t i = 0; i < 5000; ++i) {
      const KeyEntry* found = FindKey(table, KeyOf(i));
      ASSERT_NE(found, nullptr) << KeyOf(i);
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
  AddKey(table, "INDIVIDUAL12", {KeyKind::kPerson, 1, 6}, stored);
  using namespace std::string_view_literals;
  for (const std::string_view missing : {"I1"sv, "I123"sv, "i12"sv, "12"sv, "I12 "sv, "F12"sv,
                                         "I12\0"sv, "I012"sv, "INDIVIDUAL13"sv, "INDIVIDUAL1"sv,
                                         "INDIVIDUAL120"sv}) {
    EXPECT_EQ(FindKey(table, missing), nullptr) << missing;
  }
  ASSERT_NE(FindKey(table, "I12"), nullptr);
}

// Numbered keys and the others side by side: more prefixes than are kept
// by number, a leading zero, a number past the numbered ones, no digits,
// digits alone. Each is found as itself and no other.
TEST(GedKeysTest, NumberedAndOtherKeysAreToldApart) {
  const std::vector<std::string> keys = {"A1", "B1", "C1", "D1", "E1", "E2", "A01", "A0",
                                         "A5000000", "ABCDE1", "ABCD1", "N", "17", "@1"};
  KeyTable table;
  ReserveKeys(table, 10, 100);
  const KeyEntry* stored = nullptr;
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(AddKey(table, keys[i], {KeyKind::kFamily, uint32_t(i), int32_t(i + 1)}, stored))
        << keys[i];
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    const KeyEntry* found = FindKey(table, keys[i]);
    ASSERT_NE(found, nullptr) << keys[i];
    EXPECT_EQ(found->index, i) << keys[i];
    EXPECT_FALSE(AddKey(table, keys[i], {KeyKind::kNote, 0, 0}, stored)) << keys[i];
    EXPECT_EQ(stored->index, i) << keys[i];
  }
  for (const char* missing : {"A2", "E3", "A00", "A001", "B01", "F1", "A4999999", "ABCD2"}) {
    EXPECT_EQ(FindKey(table, missing), nullptr) << missing;
  }
}

// Codes taken before their keys are added (a pointer read before the
// record it names), some of prefixes that no record has, so that the
// prefixes run out: every look-up by code finds what the look-up by the
// key finds.
TEST(GedKeysTest, CodesTakenBeforeTheKeysFindTheSame) {
  const std::vector<std::string> pointers = {"F1", "X1", "Y1", "I2", "Z9", "F77", "I02"};
  const std::vector<std::string> records = {"I2", "F1", "F77", "Z9", "I3", "I02", "Q1"};
  KeyTable table;
  ReserveKeys(table, 10, 100);
  std::vector<KeyCode> codes;
  for (const std::string& key : pointers) codes.push_back(CodeOf(table, key));
  const KeyEntry* stored = nullptr;
  for (size_t i = 0; i < records.size(); ++i) {
    ASSERT_TRUE(AddKey(table, records[i], {KeyKind::kPerson, uint32_t(i), 1}, stored));
  }
  for (size_t i = 0; i < pointers.size(); ++i) {
    const KeyEntry* byKey = FindKey(table, pointers[i]);
    EXPECT_EQ(FindKey(table, pointers[i], codes[i]), byKey) << pointers[i];
    const bool added = std::find(records.begin(), records.end(), pointers[i]) != records.end();
    EXPECT_EQ(byKey != nullptr, added) << pointers[i];
  }
}

}  // namespace
}  // namespace brisvane
