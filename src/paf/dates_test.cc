/*
 * Checks packed dates in both directions, from stored bytes to display text and from typed text to
 * bytes, along with the helpers for words, bit texts and today's date. Most tests walk a table of
 * inputs and expected results and print the input on failure. Expected dates are either written
 * out as bytes or assembled from fields by FromBitText, which uses ByteToBits and BitsToWord, so a
 * fault in those two helpers also shows up in the round-trip and layout tests. The tests share no
 * state, but those that fall back to the clock can check only the shape of the result.
 */
#include "paf/dates.h"

#include <stdlib.h>

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "base/runerror.h"
#include "testsupport/guards.h"

namespace brisvane {
namespace {

// Each argument is cut to its low eight bits. The fourth byte defaults to 0, no dual year, which
// is also what EncodeDate stores there.
PackedDate Bytes(int b1, int b2, int b3, int b4 = 0) {
  return PackedDate{uint8_t(b1), uint8_t(b2), uint8_t(b3), uint8_t(b4)};
}

// The packed date of fields put together as the bit layout says:
// year 12 bits, code 5, day 5, modifier 2, cut into three bytes.
PackedDate FromBitText(int year, int code, int day, int modifier) {
  // Writes the value as 16 bits, high byte first, and keeps the last `width` characters. 1890 is
  // 0x0762, so width 12 gives 011101100010. A value too large for its width silently loses its
  // high bits.
  auto bits = [](int value, int width) {
    std::string all = ByteToBits(int16_t(value >> 8)) + ByteToBits(int16_t(value & 255));
    return all.substr(16 - width);
  };
  // The widths add up to 24, exactly three bytes. Year 1890, code 1, day 5 and modifier 2 give
  // 011101100010 00001 00101 10, which is cut into 76 20 96.
  std::string b = bits(year, 12) + bits(code, 5) + bits(day, 5) + bits(modifier, 2);
  return Bytes(BitsToWord(b.substr(0, 8)), BitsToWord(b.substr(8, 8)),
               BitsToWord(b.substr(16, 8)));
}

// Lets a failed comparison print readable bytes. Four pairs and three blanks make 11 characters
// plus the terminator, so the 16-byte buffer holds them.
std::string Hex(const PackedDate& d) {
  char out[16];
  snprintf(out, sizeof out, "%02X %02X %02X %02X", d[0], d[1], d[2], d[3]);
  return out;
}

// The expected text includes the leading blank that every decoded date has.
struct DecodeCase {
  PackedDate bytes;
  const char* text;
};

TEST(DecodeDate, GivesTheDisplayText) {
  // For 76 20 95 the year is 0x76 * 16 + 2 = 1890, the code 0 * 2 + 1 = 1, the day (0x95 / 4) % 32
  // = 5 and the modifier 0x95 % 4 = 1, ABT. BEF, ABT and AFT appear only beside a year, so all
  // zero bytes show no BEF. The dual year is a plain sum that may pass the 12-bit limit: 4095 +
  // 255 = 4350. It is shown even without a year.
  const DecodeCase cases[] = {
      {Bytes(0, 0, 0), " ___ ____ _____"},
      {Bytes(0x76, 0x20, 0x95), " ABT  5 Jan 1890"},
      {Bytes(0x76, 0x20, 0x94), " BEF  5 Jan 1890"},
      {Bytes(0x76, 0x20, 0x96), " 5 Jan 1890"},
      {Bytes(0x76, 0x20, 0x97), " AFT  5 Jan 1890"},
      {Bytes(0x6D, 0x61, 0x2A, 0x01), " 10 Feb 1750/ 1751"},
      {Bytes(0x6D, 0x61, 0x28, 0x01), " BEF  10 Feb 1750/ 1751"},
      {Bytes(0x6D, 0x66, 0x32), " 12 Dec 1750"},
      {Bytes(0x00, 0x00, 0x80), " ___ Jan _____"},  // modifier 0, no year
      {Bytes(0x00, 0x00, 0x81), " ___ Jan _____"},  // modifier 1, no year
      {Bytes(0x76, 0x20, 0x02), " ___ ____ 1890"},
      {Bytes(0x76, 0x20, 0x01), " ABT  ___ ____ 1890"},
      {Bytes(0x00, 0x00, 0x16), " 5 ____ _____"},
      {Bytes(0x00, 0x00, 0x7E), " 31 ____ _____"},
      {Bytes(0x00, 0x00, 0x00, 0x01), " ___ ____ _____/ 1"},
      {Bytes(0xFF, 0xF0, 0x02, 0xFF), " ___ ____ 4095/ 4350"},
      {Bytes(0x00, 0x10, 0x02), " ___ ____ 1"},
      {Bytes(0x00, 0x06, 0x00), " ___ Dec _____"},
      {Bytes(0x76, 0x25, 0x96), " 5 Nov 1890"},  // code 11
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeDate(c.bytes), c.text) << Hex(c.bytes);
  }
}

TEST(DecodeDate, StatusCodeIsItsWordWhateverTheOtherBitsHold) {
  // The code spans two bytes: the low half of the second, doubled, plus the top bit of the third.
  // 2C and 15 give 12 * 2 + 0 = 24, CHILD, and the year 1890 in the same bytes is not shown.
  const DecodeCase cases[] = {
      {Bytes(0x00, 0x07, 0x00), " SUBMITTED"},       // code 14
      {Bytes(0x00, 0x0E, 0x00), " Not Married"},     // code 28
      {Bytes(0x00, 0x06, 0x80), " SEE NOTES"},       // code 13
      {Bytes(0xFF, 0xF7, 0xFF, 0xFF), " CLEARED"},   // code 15, all else set
      {Bytes(0x76, 0x2C, 0x15, 0x03), " CHILD"},     // code 24
      {Bytes(0x00, 0x0A, 0x80), " DNS/CAN"},         // code 21
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeDate(c.bytes), c.text) << Hex(c.bytes);
  }
  // The status codes without a word give the blank date, with or without
  // other bits set.
  for (int code : {25, 26, 27, 29, 30, 31}) {
    for (int other : {0x00, 0xFF}) {
      // Places the code's upper four bits in the second byte and its lowest bit at the top of the
      // third, leaving the remaining bits to `other`. Code 25 with 0xFF gives FF FC FF FF.
      PackedDate d = Bytes(other, (other & 0xF0) | (code >> 1),
                           ((code & 1) << 7) | (other & 0x7F), other);
      EXPECT_EQ(DecodeDate(d), " ___ ____ _____") << code;
    }
  }
}

TEST(DecodeDate, ThreeBytesHaveNoDualYear) {
  // The explicit lengths matter: they choose between the three- and four-byte forms, and without
  // one the text of zero bytes below would end at its first byte and be empty.
  EXPECT_EQ(DecodeDate(std::string("\x6D\x61\x2A", 3)), " 10 Feb 1750");
  EXPECT_EQ(DecodeDate(std::string("\x6D\x61\x2A\x01", 4)), " 10 Feb 1750/ 1751");
  EXPECT_EQ(DecodeDate(std::string("\0\0\0", 3)), " ___ ____ _____");
}

TEST(DateWord, MapsEveryCode) {
  const char* words[32] = {"",          "Jan",       "Feb",       "Mar",
                           "Apr",       "May",       "Jun",       "Jul",
                           "Aug",       "Sep",       "Oct",       "Nov",
                           "Dec",       "SEE NOTES", "SUBMITTED", "CLEARED",
                           "UNCLEARED", "COMPLETED", "CANCELLED", "STILLBORN",
                           "INFANT",    "DNS/CAN",   "DNS",       "BIC",
                           "CHILD",     "",          "",          "",
                           "Not Married", "",        "",          ""};
  for (int code = 0; code < 32; ++code) EXPECT_EQ(DateWord(code), words[code]) << code;
  // These values catch a code that is narrowed or stripped of its sign before the lookup: 65536 +
  // 1 cut to 16 bits would become 1, Jan, and -28 without its sign would be Not Married.
  for (int code : {-1, -28, 32, 256, 65536 + 1, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(DateWord(code), "") << code;
  }
}

struct EncodeCase {
  const char* text;
  PackedDate bytes;
};

TEST(EncodeDate, PacksTheTypedText) {
  // For 3 MAY 1900 with BEF, 1900 is 0x76C, so the first byte is 76. The second is C0 plus 5 / 2 =
  // 2, and the third is 80 for the code's odd bit plus 3 * 4 for the day plus modifier 0, giving
  // 76 C2 8C. Day and year are rounded before their range is checked, which is why 31.5 becomes 32
  // and is dropped. A field that does not fit is stored as 0 and leaves the others intact.
  const EncodeCase cases[] = {
      {"abt 5 jan 1890", Bytes(0x76, 0x20, 0x95)},
      {"12 dec 1750", Bytes(0x6D, 0x66, 0x32)},
      {"32 JAN 1890", Bytes(0x76, 0x20, 0x82)},     // day too large: none
      {"5 JAN 5000", Bytes(0x00, 0x00, 0x96)},      // year too large: none
      {"5 JAN 4095", Bytes(0xFF, 0xF0, 0x96)},
      {"5 JAN 4096", Bytes(0x00, 0x00, 0x96)},
      {"5 JAN 1890/91", Bytes(0x76, 0x20, 0x96)},   // second year dropped
      {"BEFORE 3 MAY 1900", Bytes(0x76, 0xC2, 0x8C)},
      {"AFT 3 MAY 1900 BEF", Bytes(0x76, 0xC2, 0x8C)},  // BEF decides
      {"AFT ABT 3 MAY 1900", Bytes(0x76, 0xC2, 0x8D)},  // ABT before AFT
      {"AFTER 3 MAY 1900", Bytes(0x76, 0xC2, 0x8F)},
      {"1 SEE NOTE", Bytes(0x00, 0x06, 0x86)},
      {"1 seenote", Bytes(0x00, 0x06, 0x86)},
      {"JAN 12 1890", Bytes(0x76, 0x20, 0xB2)},
      {"12 JAN 1890", Bytes(0x76, 0x20, 0xB2)},
      {"5 1890", Bytes(0x76, 0x20, 0x16)},          // no month
      {"5TH DECEMBER 1890", Bytes(0x76, 0x26, 0x16)},
      {"5 MARCH 1890", Bytes(0x76, 0x21, 0x96)},    // MAR, not MAY
      {"5, JAN 1890", Bytes(0x76, 0x20, 0x96)},
      {"5. JAN 1890.", Bytes(0x76, 0x20, 0x96)},
      {"5.5 JAN 1890", Bytes(0x76, 0x20, 0x9A)},    // rounds to 6
      {"4.5 JAN 1890", Bytes(0x76, 0x20, 0x92)},    // halves to even: 4
      {"31.5 JAN 1890", Bytes(0x76, 0x20, 0x82)},   // 32 does not fit
      {"1E1 JAN 1890", Bytes(0x76, 0x20, 0xAA)},    // exponent: day 10
      {"5 JAN 1890.5", Bytes(0x76, 0x20, 0x96)},    // 1890
      {"5 JAN 1891.5", Bytes(0x76, 0x40, 0x96)},    // 1892
      {"0 JAN 1890", Bytes(0x76, 0x20, 0x82)},
      {"31 JAN 1890", Bytes(0x76, 0x20, 0xFE)},
      {"5 JAN", Bytes(0x00, 0x00, 0x96)},           // no second number
      {"5 JAN ABT", Bytes(0x00, 0x00, 0x95)},
      {"  5   JAN   1890  ", Bytes(0x76, 0x20, 0x96)},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(Hex(EncodeDate(c.text)), Hex(c.bytes)) << c.text;
  }
}

// A text whose only number has no blank after it: a number above 31 is the
// year, any other the day; a text without digits has neither.
TEST(EncodeDate, LoneNumberIsYearAboveThirtyOneElseDay) {
  // 31 becomes a day, 31 * 4 + 2 = 7E, while 32 becomes a year, 32 / 16 = 02 in the first byte.
  // 5000 is taken as a year and then dropped for its size; it does not fall back to being a day.
  const EncodeCase cases[] = {
      {"1890", Bytes(0x76, 0x20, 0x02)},
      {"ABT 1890", Bytes(0x76, 0x20, 0x01)},
      {"JAN 1890", Bytes(0x76, 0x20, 0x82)},
      {"JAN1890", Bytes(0x76, 0x20, 0x82)},
      {"BEF DEC 1750", Bytes(0x6D, 0x66, 0x00)},
      {"1890/91", Bytes(0x76, 0x20, 0x02)},
      {"5", Bytes(0x00, 0x00, 0x16)},
      {"31", Bytes(0x00, 0x00, 0x7E)},
      {"32", Bytes(0x02, 0x00, 0x02)},
      {"5000", Bytes(0x00, 0x00, 0x02)},
      {"SEE NOTE", Bytes(0x00, 0x06, 0x82)},
      {"ABT", Bytes(0x00, 0x00, 0x01)},
      {"JAN", Bytes(0x00, 0x00, 0x82)},
      {"XYZ", Bytes(0x00, 0x00, 0x02)},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(Hex(EncodeDate(c.text)), Hex(c.bytes)) << c.text;
  }
}

TEST(EncodeDate, DecodesBackAsTyped) {
  EXPECT_EQ(DecodeDate(EncodeDate("abt 5 jan 1890")), " ABT  5 Jan 1890");
  // What does not fit is lost for good: day 32 was stored as 0 and comes back as a blank day.
  EXPECT_EQ(DecodeDate(EncodeDate("32 JAN 1890")), " ___ Jan 1890");
  EXPECT_EQ(DecodeDate(EncodeDate("BEFORE 3 MAY 1900")), " BEF  3 May 1900");
  // Day 1 is still in the packed bytes, but a status word hides every other field.
  EXPECT_EQ(DecodeDate(EncodeDate("1 SEE NOTE")), " SEE NOTES");
  EXPECT_EQ(DecodeDate(EncodeDate("12 dec 1750")), " 12 Dec 1750");
}

TEST(EncodeDate, ModifierWordAndDualYearMakeDifferentDates) {
  EXPECT_NE(EncodeDate("5 JAN 1890"), EncodeDate("ABT 5 JAN 1890"));
  EXPECT_NE(EncodeDate("ABT 5 JAN 1890"), EncodeDate("AFT 5 JAN 1890"));
  // The same day with dual offset 1. Typed text cannot produce it, because the second year is
  // dropped, so the two dates compare unequal.
  PackedDate stored = Bytes(0x6D, 0x61, 0x2A, 0x01);
  EXPECT_NE(EncodeDate("10 FEB 1750/51"), stored);
  EXPECT_EQ(EncodeDate("10 FEB 1750/51")[3], 0);
}

// Every value of every field survives decoding and encoding again.
TEST(EncodeDate, RoundTripsEveryFieldValue) {
  // Year 0 is left out because a date without a year shows no modifier word, so BEF, ABT or AFT
  // would come back as none. Years below 32 survive here because day 5 comes first and takes the
  // day's place.
  for (int year = 1; year <= 4095; ++year) {
    for (int modifier = 0; modifier < 4; ++modifier) {
      PackedDate d = FromBitText(year, 1, 5, modifier);
      ASSERT_EQ(EncodeDate(DecodeDate(d)), d) << DecodeDate(d);
    }
  }
  // Stops at 12 because a status code shows only its word, and the day and year used here would
  // not come back.
  for (int code = 0; code <= 12; ++code) {
    PackedDate d = FromBitText(1890, code, 5, 2);
    EXPECT_EQ(EncodeDate(DecodeDate(d)), d) << DecodeDate(d);
  }
  for (int day = 0; day <= 31; ++day) {
    PackedDate d = FromBitText(1890, 7, day, 2);
    EXPECT_EQ(EncodeDate(DecodeDate(d)), d) << DecodeDate(d);
    // The lone day is followed by a blank and the month's underscores, so it is read as a day
    // without the above-31 rule.
    PackedDate dayOnly = FromBitText(0, 0, day, 2);
    EXPECT_EQ(EncodeDate(DecodeDate(dayOnly)), dayOnly) << DecodeDate(dayOnly);
  }
  // A year alone reads back as a year from 32 on.
  for (int year = 32; year <= 4095; ++year) {
    // The year ends the text with no blank after it, so the above-31 rule applies; year 31 would
    // come back as day 31.
    PackedDate d = FromBitText(year, 0, 0, 1);
    ASSERT_EQ(EncodeDate(DecodeDate(d)), d) << DecodeDate(d);
  }
  // Survives only because year and day are 0 and the modifier is 2, which is what encoding the
  // bare word gives.
  PackedDate seeNotes = FromBitText(0, 13, 0, 2);
  EXPECT_EQ(EncodeDate(DecodeDate(seeNotes)), seeNotes);
}

// The arithmetic packing agrees with the bit-text layout for every field.
TEST(EncodeDate, AgreesWithTheBitTextLayout) {
  // The years lie around the places where the field is cut: 15 fills the four bits kept in the
  // second byte, 16 is the first to reach the first byte, and 2048 sets the top bit alone. With a
  // day always written first, even year 0 is read as the second number.
  for (int year : {0, 1, 15, 16, 255, 256, 1890, 2048, 4095}) {
    for (int day = 0; day <= 31; ++day) {
      for (int code = 1; code <= 12; ++code) {
        std::string text = std::to_string(day) + " " + DateWord(code) + " " + std::to_string(year);
        ASSERT_EQ(Hex(EncodeDate("ABT " + text)), Hex(FromBitText(year, code, day, 1))) << text;
      }
    }
  }
}

TEST(ByteToBits, WritesEveryByteInBase2) {
  for (int v = 0; v < 256; ++v) {
    std::string expected;
    // Builds the expected text by shifting, so the helper is not checked against itself.
    for (int bit = 7; bit >= 0; --bit) expected += ((v >> bit) & 1) ? '1' : '0';
    ASSERT_EQ(ByteToBits(int16_t(v)), expected) << v;
    ASSERT_EQ(BitsToNumber(ByteToBits(int16_t(v))), v);
    ASSERT_EQ(BitsToWord(ByteToBits(int16_t(v))), v);
  }
  // Outside 0-255 the weights are taken while they fit.
  EXPECT_EQ(ByteToBits(300), "11111111");
  // No weight fits into a negative number, so none is taken. 300 above takes all eight weights,
  // 255 in sum, and the remaining 45 is lost.
  EXPECT_EQ(ByteToBits(-1), "00000000");
}

TEST(BitsToWord, PadsKeepsTheLastSixteenAndCountsOnlyOnes) {
  // The 17-character texts show which end is cut: dropping the first 1 of the longer run leaves 1
  // and fifteen zeros, 0x8000.
  const struct {
    const char* bits;
    uint16_t word;
  } cases[] = {
      {"", 0},
      {"1", 1},
      {"10", 2},
      {"10000000", 128},
      {"1000000000000000", 0x8000},
      {"1111111111111111", 0xFFFF},
      {"11000000000000000", 0x8000},   // 17 characters: the first is dropped
      {"10000000000000000", 0},
      {"2x1", 1},                        // other characters count 0
      {"0111011000100000", 0x7620},
  };
  for (const auto& c : cases) EXPECT_EQ(BitsToWord(c.bits), c.word) << c.bits;
  // The top bit becomes the sign when the word is read as a signed 16-bit number.
  EXPECT_LT(int16_t(BitsToWord("1000000000000000")), 0);
}

TEST(BitsToNumber, AddsDigitValuesTimesPowersOfTwo) {
  // Unlike BitsToWord, a digit counts its own value: 12 is 1 * 2 + 2 = 4. Characters that are not
  // digits still add nothing.
  const struct {
    const char* bits;
    int16_t number;
  } cases[] = {
      {"0", 0},      {"1", 1},         {"01", 1},
      {"10", 2},     {"00101", 5},     {"011101100010", 1890},
      {"111111111111", 4095},          {"2", 2},
      {"12", 4},     {"x1", 1},        {"0111111111111111", 32767},
  };
  for (const auto& c : cases) EXPECT_EQ(BitsToNumber(c.bits), c.number) << c.bits;
}

TEST(BitsToNumber, TooLargeForSixteenBitsIsAnOverflow) {
  // The sums are 32768, then 9 * 4095 = 36855, then a 1 followed by twenty zeros; the first passes
  // the limit by exactly one.
  for (const char* bits : {"1000000000000000", "999999999999", "1" "00000000000000000000"}) {
    try {
      BitsToNumber(bits);
      // Reached only when nothing was thrown, so a missing overflow does not pass unnoticed.
      ADD_FAILURE() << bits;
    } catch (const RunError& e) {
      EXPECT_EQ(e.number, kErrOverflow) << bits;
    }
  }
  // Length alone is no overflow: zeros add nothing, however high their place.
  EXPECT_EQ(BitsToNumber(std::string(40, '0') + "1"), 1);
}

TEST(TodayText, ReadsTheSystemDateText) {
  const struct {
    const char* system;
    const char* text;
  } cases[] = {
      {"03-09-1996", "09 Mar 1996"},
      {"12-31-1999", "31 Dec 1999"},
      {"01-01-2000", "01 Jan 2000"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateTextFromSystemDate(c.system), c.text);
}

// Sets an environment variable for one test and restores it afterwards.
struct ScopedEnv {
  std::string name;
  bool had = false;
  std::string old;
  ScopedEnv(const char* n, const char* value) : name(n) {
    if (const char* previous = getenv(n)) {
      had = true;
      old = previous;
    }
    setenv(n, value, 1);
  }
  ~ScopedEnv() {
    if (had) setenv(name.c_str(), old.c_str(), 1); else unsetenv(name.c_str());
  }
};

TEST(TodayText, TakesTheFixedDateWhenGiven) {
  EXPECT_EQ(TodayText("03-09-1996"), "09 Mar 1996");
  EXPECT_EQ(TodayText("12-24-2026"), "24 Dec 2026");
}

TEST(TodayText, TakesTheClockForNoDateOrOneThatIsNone) {
  // The clock's date differs from run to run, so only its form can be checked; regex_match
  // requires the whole text to fit.
  const std::regex shape("[0-3][0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4}");
  for (const char* value : {"1996-03-09", "13-09-1996", "03-32-1996", "03/09/1996", "", "03-09-96",
                            "02-30-1996", "04-31-1996", "02-29-1900", "00-10-1996", "03-09-0000"}) {
    std::string today = TodayText(value);
    EXPECT_TRUE(std::regex_match(today, shape)) << value << " -> " << today;
    // Several of the rejected values are other spellings of this date, so getting it would mean
    // one had been accepted.
    EXPECT_NE(today, "09 Mar 1996") << value;
  }
}

TEST(IsFixedToday, TakesOnlyRealDates) {
  // 1900 is divisible by 100 but not by 400 and has no 29 February, while 2000 has one. The value
  // with a trailing blank shows that the whole text must match, not just its start.
  const struct {
    const char* value;
    bool valid;
  } cases[] = {
      {"", false},           {"03-09-1996", true},
      {"02-29-1996", true},  {"02-29-2000", true},  {"12-31-2099", true},
      {"02-29-1900", false}, {"02-30-1996", false}, {"06-31-1996", false},
      {"13-01-1996", false}, {"00-01-1996", false}, {"03-00-1996", false},
      {"3-9-1996", false},   {"03-09-96", false},   {"1996-03-09", false},
      {"03/09/1996", false}, {"03-09-1996 ", false}, {"today", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsFixedToday(c.value), c.valid) << c.value;
}

}  // namespace
}  // namespace brisvane
