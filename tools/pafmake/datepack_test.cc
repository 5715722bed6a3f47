/*
 * Checks PackDateText, PackDateParts and ParseDateParts against fixed bytes and fields, and then
 * against a second codec. The table cases compare whole packed results, while the smaller tests
 * look at one stage: bit positions, parsed fields and refused text. The last test decodes packed
 * bytes with DecodeDate and compares others with what EncodeDate makes of the same text, so a
 * mistake shared by table and packer can still show.
 */
#include "pafmake/datepack.h"

#include <gtest/gtest.h>

#include "paf/dates.h"

namespace brisvane {
namespace {

struct PackCase {
  const char* text;
  DateBytes bytes;
};

// Each PackCase becomes a test of its own, so one wrong row does not hide the rest.
class PackDateTextTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackDateTextTest, GivesTheStoredBytes) {
  EXPECT_EQ(PackDateText(GetParam().text), GetParam().bytes) << GetParam().text;
}

// "ABT 5 Jan 1890" and "5 Jan 1890" differ only in the modifier bits: the third byte is 0x95 with
// modifier 1 and 0x96 with 2. 0x95 is the month bit 0x80, the day 5 << 2 = 0x14 and the modifier
// 1.
INSTANTIATE_TEST_SUITE_P(
    Dates, PackDateTextTest,
    ::testing::Values(
        PackCase{"ABT 5 Jan 1890", {0x76, 0x20, 0x95, 0x00}},
        PackCase{"abt  5  january 1890", {0x76, 0x20, 0x95, 0x00}},
        PackCase{"10 Feb 1750/51", {0x6D, 0x61, 0x2A, 0x01}},
        PackCase{"10 Feb 1750/1751", {0x6D, 0x61, 0x2A, 0x01}},
        PackCase{"1 Mar 1799/00", {0x70, 0x71, 0x86, 0x01}},
        PackCase{"12 dec 1750", {0x6D, 0x66, 0x32, 0x00}},
        PackCase{"5 Jan 1890", {0x76, 0x20, 0x96, 0x00}},
        PackCase{"Jan 1890", {0x76, 0x20, 0x82, 0x00}},
        PackCase{"1890", {0x76, 0x20, 0x02, 0x00}},
        PackCase{"BEF 1890", {0x76, 0x20, 0x00, 0x00}},
        PackCase{"AFT Mar 1900", {0x76, 0xC1, 0x83, 0x00}},
        PackCase{"5 Jan", {0x00, 0x00, 0x96, 0x00}},
        PackCase{"5 1890", {0x76, 0x20, 0x16, 0x00}},
        PackCase{"", {0x00, 0x00, 0x00, 0x00}},
        PackCase{"-", {0x00, 0x00, 0x00, 0x00}},
        PackCase{"SEE NOTES", {0x00, 0x06, 0x80, 0x00}},
        PackCase{"SUBMITTED", {0x00, 0x07, 0x00, 0x00}},
        PackCase{"Stillborn", {0x00, 0x09, 0x80, 0x00}},
        PackCase{"DNS/CAN", {0x00, 0x0A, 0x80, 0x00}},
        PackCase{"DNS", {0x00, 0x0B, 0x00, 0x00}},
        PackCase{"CHILD", {0x00, 0x0C, 0x00, 0x00}},
        PackCase{"Not  Married", {0x00, 0x0E, 0x00, 0x00}},
        PackCase{"raw 76 20 95 00", {0x76, 0x20, 0x95, 0x00}},
        PackCase{"RAW ff 0e 00 07", {0xFF, 0x0E, 0x00, 0x07}}));

TEST(PackDatePartsTest, PlacesEachFieldInItsBits) {
  // All ones in one field at a time shows that no field spills into another.
  EXPECT_EQ(PackDateParts({4095, 0, 0, 0, 0}), (DateBytes{0xFF, 0xF0, 0x00, 0x00}));
  // 31 << 7 is 0xF80, so the code straddles the second and third bytes.
  EXPECT_EQ(PackDateParts({0, 31, 0, 0, 0}), (DateBytes{0x00, 0x0F, 0x80, 0x00}));
  EXPECT_EQ(PackDateParts({0, 0, 31, 0, 0}), (DateBytes{0x00, 0x00, 0x7C, 0x00}));
  EXPECT_EQ(PackDateParts({0, 0, 0, 3, 0}), (DateBytes{0x00, 0x00, 0x03, 0x00}));
  EXPECT_EQ(PackDateParts({0, 0, 0, 0, 255}), (DateBytes{0x00, 0x00, 0x00, 0xFF}));
}

TEST(ParseDatePartsTest, ReadsTheFields) {
  // 67 replaces the last two digits of 1066, giving 1067 and so an offset of 1.
  DateParts fields = ParseDateParts("AFT 17 Oct 1066/67");
  EXPECT_EQ(fields.year, 1066);
  EXPECT_EQ(fields.code, 10);
  EXPECT_EQ(fields.day, 17);
  EXPECT_EQ(fields.modifier, kPackAfter);
  EXPECT_EQ(fields.dualYearOffset, 1);
}

// The refusals come from different checks: 32 and 0 fail the day range, 5000 the year range,
// 1890/1890 and 1890/2200 the offset range, ABT has nothing after the modifier, and the raw texts
// have too few bytes or a digit that is not hexadecimal.
TEST(PackDateTextTest, RefusesWhatIsNoDate) {
  for (const char* text :
       {"32 Jan 1890", "0 Jan 1890", "5 Foo 1890", "5 Jan 1890 1891", "ABT", "5000",
        "1890/1890", "1890/2200", "Ja 1890", "raw 76 20 95", "raw 76 20 95 0g", "SEE"}) {
    EXPECT_THROW(PackDateText(text), DateTextError) << text;
  }
}

// The maker's packer and the program's codec agree.
TEST(PackDateTextTest, AgreesWithTheProgramsCodec) {
  struct Case {
    const char* text;
    const char* shown;
  };
  for (Case c : {Case{"ABT 5 Jan 1890", " ABT  5 Jan 1890"}, Case{"10 Feb 1750/51", " 10 Feb 1750/ 1751"},
                 Case{"12 Dec 1750", " 12 Dec 1750"}, Case{"BEF 3 May 1900", " BEF  3 May 1900"},
                 Case{"AFT Mar 1900", " AFT  ___ Mar 1900"}, Case{"1890", " ___ ____ 1890"},
                 Case{"5 Jan", " 5 Jan _____"}, Case{"", " ___ ____ _____"},
                 Case{"SUBMITTED", " SUBMITTED"}, Case{"DNS/CAN", " DNS/CAN"}}) {
    DateBytes bytes = PackDateText(c.text);
    // DecodeDate writes out the second year in full, so 1751 here shows that the offset 1 was
    // added to 1750.
    EXPECT_EQ(DecodeDate(PackedDate{bytes[0], bytes[1], bytes[2], bytes[3]}), c.shown) << c.text;
  }
  for (const char* text : {"5 Jan 1890", "abt 5 jan 1890", "12 dec 1750", "BEF 3 May 1900",
                           "AFT 17 Oct 1066"}) {
    DateBytes bytes = PackDateText(text);
    EXPECT_EQ(EncodeDate(text), (PackedDate{bytes[0], bytes[1], bytes[2], bytes[3]})) << text;
  }
}

}  // namespace
}  // namespace brisvane
