#include "base/text.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

TEST(PrintableText, EscapesWhatWouldActOnATerminalAsGnuLsQuotesANameDoes) {
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"abc 12,", "abc 12,"},
      {"a\\b", "a\\\\b"},
      {"tab\there", "tab\\there"},
      {"1\r\n", "1\\r\\n"},
      {"\a\b\v\f", "\\a\\b\\v\\f"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x1b[2J", "\\e[2J"},
      {"--\x1b]0;X\x07", "--\\e]0;X\\a"},  // a window title
      {"\x7f\x01", "\\x7f\\x01"},
      {"M\x81ller", "M\\x81ller"},        // code page 437, not UTF-8
      {"\x9b" "6n", "\\x9b6n"},             // a raw C1 CSI
      {"\xc2\x9b" "6n", "\\xc2\\x9b6n"},   // the same as a UTF-8 character
      {"\xc2\x9f\xc2\xa0", "\\xc2\\x9f\xc2\xa0"},  // the last C1, then NBSP
      {"\xc3\xa9t\xc3\xa9 \xe2\x99\xa5", "\xc3\xa9t\xc3\xa9 \xe2\x99\xa5"},  // UTF-8 stands
      {"\xc0\xaf", "\\xc0\\xaf"},          // an over-long form
      {"\xe2\x99", "\\xe2\\x99"},          // cut short at the end
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\"q\"", "\"q\""},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.in), c.out) << c.out;
}

TEST(UpperAZ, ChangesOnlyTheLettersAToZ) {
  // Byte 0x81 is a small letter in code page 437, yet must stay as it is.
  EXPECT_EQ(UpperAZ("c:\\paf\\data \x81"), "C:\\PAF\\DATA \x81");
}

TEST(NumberValue, HasTheSignPositionAndATrailingBlank) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {{452, " 452 "}, {0, " 0 "}, {-3, "-3 "}, {INT64_MIN, "-9223372036854775808 "}};
  for (const auto& c : cases) {
    EXPECT_EQ(NumberValue(c.value), c.text);
    // Text is already in place, to show that appending keeps it.
    std::string appended = "RIN:";
    AppendNumberValue(appended, c.value);
    EXPECT_EQ(appended, std::string("RIN:") + c.text);
  }
}

TEST(ShortText, JoinsItsPartsAndLeavesOutOneThatWouldNotFit) {
  ShortText text;
  Put(text, "ab");
  Put(text, 'c');
  Put(text, "");
  EXPECT_EQ(TextOf(text), "abc");
  // Three bytes are in, so these 252 make 255 of 256: "yz" needs two and is dropped whole, 'y'
  // takes the last byte and 'z' finds no room.
  const std::string filler(ShortText::kRoom - 4, 'x');
  Put(text, filler);
  Put(text, "yz");  // one byte too many: left out
  Put(text, 'y');
  EXPECT_EQ(TextOf(text), "abc" + filler + "y");
  Put(text, 'z');
  EXPECT_EQ(text.size, ShortText::kRoom);
}

}  // namespace
}  // namespace brisvane
