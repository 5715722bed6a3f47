#include "gedcom/gedcom_date.h"

#include <gtest/gtest.h>

#include "paf/dates.h"
#include "testsupport/guards.h"

namespace brisvane {
namespace {

// The packed date of year, code, day, modifier and dual-year offset.
PackedDate Pack(int year, int code, int day, int modifier, int dual = 0) {
  uint32_t v = (uint32_t(year) << 12) | (uint32_t(code) << 7) | (uint32_t(day) << 2) |
               uint32_t(modifier);
  return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(dual)};
}

TEST(GedcomDate, EveryKindOfPackedDate) {
  const struct {
    PackedDate date;
    const char* gedcom;
  } cases[] = {
      {{0, 0, 0, 0}, ""},                                    // the empty date
      {Pack(0, 0, 0, 2), ""},                                // a typed date with nothing in it
      {Pack(0, 0, 0, 2, 3), ""},                             // a second year without a first
      {Pack(1890, 1, 5, 2), "5 JAN 1890"},
      {Pack(1890, 12, 31, 2), "31 DEC 1890"},
      {Pack(1890, 1, 0, 2), "JAN 1890"},
      {Pack(1890, 0, 0, 2), "1890"},
      {Pack(1890, 1, 5, 0), "BEF 5 JAN 1890"},
      {Pack(1890, 1, 5, 1), "ABT 5 JAN 1890"},
      {Pack(1890, 0, 0, 3), "AFT 1890"},
      {Pack(1900, 3, 0, 0), "BEF MAR 1900"},
      {Pack(1750, 2, 10, 2, 1), "10 FEB 1750/51"},
      {Pack(1799, 0, 0, 1, 1), "ABT 1799/00"},
      // A year has three digits at least, as the 5.5.1 grammar asks.
      {Pack(5, 6, 1, 2), "1 JUN 005"},
      {Pack(1, 2, 0, 2), "FEB 001"},
      {Pack(99, 0, 0, 1), "ABT 099"},
      {Pack(100, 0, 0, 2), "100"},
      {Pack(45, 2, 10, 2, 1), "10 FEB 045/46"},
      {Pack(9, 0, 5, 2), "INT 009 (day 5 in 9)"},
      {Pack(999, 1, 5, 2), "5 JAN 999"},
      {Pack(1896, 2, 29, 2), "29 FEB 1896"},                 // a leap year
      {Pack(2000, 2, 29, 2), "29 FEB 2000"},
      // Year 0: a modifier does not show, and what is left has no GEDCOM form.
      {Pack(0, 1, 5, 2), "(5 Jan)"},
      {Pack(0, 1, 5, 1), "(5 Jan)"},
      {Pack(0, 12, 19, 2, 2), "(19 Dec)"},               // the second year without a first
      {Pack(0, 1, 0, 0), "(Jan)"},
      {Pack(0, 0, 5, 2), "(day 5)"},
      // What the grammar cannot hold, after the date as far as it fits.
      {Pack(1890, 0, 5, 2), "INT 1890 (day 5 in 1890)"},
      {Pack(1890, 2, 31, 2), "INT FEB 1890 (31 Feb 1890)"},
      {Pack(1900, 2, 29, 2), "INT FEB 1900 (29 Feb 1900)"},
      {Pack(1890, 4, 31, 2, 1), "INT APR 1890/91 (31 Apr 1890/1891)"},
      {Pack(1750, 6, 3, 2, 5), "INT 3 JUN 1750 (3 Jun 1750/1755)"},
      // ... and with a modifier, which an interpreted date cannot carry.
      {Pack(1890, 0, 5, 1), "(ABT day 5 in 1890)"},
      {Pack(1900, 2, 29, 3), "(AFT 29 Feb 1900)"},
      {Pack(1750, 6, 3, 0, 5), "(BEF 3 Jun 1750/1755)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GedcomDate(c.date), c.gedcom) << DecodeDate(c.date);
  }
}

// The same dates in GEDCOM 7.0: no dual years, no INT, no parentheses; what
// the grammar cannot hold is the PHRASE, beside the date as far as it fits
// (a modifier included), or beside an empty DATE.
TEST(GedcomDate, Gedcom7DatesAndPhrases) {
  const struct {
    PackedDate date;
    const char* value;
    const char* phrase;
  } cases[] = {
      {{0, 0, 0, 0}, "", ""},
      {Pack(0, 0, 0, 2, 3), "", ""},
      {Pack(1890, 1, 5, 2), "5 JAN 1890", ""},
      {Pack(1890, 0, 0, 3), "AFT 1890", ""},
      {Pack(1750, 2, 10, 2, 1), "10 FEB 1751", "10 Feb 1750/1751"},
      {Pack(1799, 0, 0, 1, 1), "ABT 1800", "ABT 1799/1800"},
      {Pack(0, 1, 5, 1), "", "5 Jan"},
      {Pack(0, 1, 0, 0), "", "Jan"},
      {Pack(0, 0, 5, 2), "", "day 5"},
      {Pack(1890, 0, 5, 2), "1890", "day 5 in 1890"},
      {Pack(1890, 0, 5, 1), "ABT 1890", "ABT day 5 in 1890"},
      {Pack(1900, 2, 29, 3), "AFT FEB 1900", "AFT 29 Feb 1900"},
      {Pack(1890, 4, 31, 2, 1), "APR 1891", "31 Apr 1890/1891"},
      {Pack(1750, 6, 3, 0, 5), "BEF 3 JUN 1750", "BEF 3 Jun 1750/1755"},
      {Pack(1890, 21, 5, 1), "", "DNS/CAN"},
      {Pack(0, 28, 0, 0), "", "Not Married"},
      {Pack(0, 26, 0, 0), "", ""},  // a status code without a word
  };
  for (const auto& c : cases) {
    std::string value, phrase;
    AppendGedcom7Date(value, phrase, c.date);
    EXPECT_EQ(value, c.value) << DecodeDate(c.date);
    EXPECT_EQ(phrase, c.phrase) << DecodeDate(c.date);
  }
}

// A status code stands for its word alone, whatever the other bits hold.
TEST(GedcomDate, StatusWordsBecomeDatePhrases) {
  for (int code = 13; code <= 31; ++code) {
    std::string word = DateWord(code);
    std::string expected = word.empty() ? "" : "(" + word + ")";
    EXPECT_EQ(GedcomDate(Pack(1890, code, 5, 1, 1)), expected) << code;
    EXPECT_EQ(GedcomDate(Pack(0, code, 0, 0)), expected) << code;
  }
  EXPECT_EQ(GedcomDate(Pack(0, 21, 0, 0)), "(DNS/CAN)");
  EXPECT_EQ(GedcomDate(Pack(0, 28, 0, 0)), "(Not Married)");
}

TEST(GedcomDate, TodayWithoutTheLeadingZero) {
  EXPECT_EQ(GedcomToday("03-09-1996"), "9 MAR 1996");
  EXPECT_EQ(GedcomToday("12-24-2026"), "24 DEC 2026");
}

}  // namespace
}  // namespace brisvane
