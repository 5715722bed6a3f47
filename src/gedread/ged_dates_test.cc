/*
 * Tests PackGedcomDate from both sides. Accepted values are packed and turned back into text by
 * DecodeDate, so each row checks the packed fields through what they show; refused values need
 * only give false. No state passes from one row to the next.
 */
#include "gedread/ged_dates.h"

#include <gtest/gtest.h>

#include "paf/dates.h"

namespace brisvane {
namespace {

// The second year of "1799/00" is completed from the first: 1700 + 0 is not after 1799, so a
// century is added, giving 1800 and an offset of 1. "31 Feb" passes because a day is checked
// against 1 to 31, not against its month.
TEST(GedDatesTest, DatesAWorksheetShowsAreStoredAsThey) {
  struct Case {
    const char* value;
    const char* phrase;
    const char* shown;  // DecodeDate of the packed date
  } cases[] = {
      {"5 JAN 1890", "", " 5 Jan 1890"},
      {"JAN 1890", "", " ___ Jan 1890"},
      {"1890", "", " ___ ____ 1890"},
      {"abt 5 jan 1890", "", " ABT  5 Jan 1890"},
      {"BEF 1890", "", " BEF ___ ____ 1890"},
      {"AFT MAR 1900", "", " AFT ___ Mar 1900"},
      {"10 FEB 1750/51", "", " 10 Feb 1750/ 1751"},
      {"1799/00", "", " ___ ____ 1799/ 1800"},
      {"1 JUN 005", "", "  1 Jun    5"},
      {"@#DGREGORIAN@ 5 JAN 1890", "", " 5 Jan 1890"},
      {"(5 Jan)", "", " 5 Jan _____"},
      {"(Jan)", "", " ___ Jan _____"},
      {"(day 5)", "", " 5 ____ _____"},
      {"INT 1890 (day 5 in 1890)", "", " 5 ____ 1890"},
      {"INT FEB 1890 (31 Feb 1890)", "", " 31 Feb 1890"},
      {"INT 3 JUN 1750 (3 Jun 1750/1755)", "", " 3 Jun 1750/ 1755"},
      {"(ABT day 5 in 1890)", "", " ABT  5 ____ 1890"},
      {"(SUBMITTED)", "", " SUBMITTED"},
      {"(Not Married)", "", " Not Married"},
      {"1890", "day 5 in 1890", " 5 ____ 1890"},
      {"10 FEB 1751", "10 Feb 1750/1751", " 10 Feb 1750/ 1751"},
      {"", "", " ___ ____ _____"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    PackedDate date;
    // A refused row ends the test here, since its date would not be worth decoding; a wrong text
    // below lets the later rows run.
    ASSERT_TRUE(PackGedcomDate(c.value, c.phrase, date));
    // Compare without the blanks that pad the fields.
    auto squeeze = [](std::string s) {
      std::string out;
      for (char ch : s) if (ch != ' ') out += ch;
      return out;
    };
    EXPECT_EQ(squeeze(DecodeDate(date)), squeeze(c.shown));
  }
}

// "32 JAN 1890" fails late: 32 is no day, so it is taken as the year, and the words left over
// refuse it.
TEST(GedDatesTest, OtherDatesAreLeftToTheirText) {
  for (const char* value :
       {"BET 1850 AND 1860", "FROM 1850 TO 1860", "EST 1890", "CAL 1890", "@#DJULIAN@ 5 JAN 1700",
        "@#DHEBREW@ 1 TSH 5600", "5000", "(about Easter)", "INT 1890 (about Easter)",
        "5 1890", "32 JAN 1890", "Easter 1890", "1890/1500", "ABT"}) {
    SCOPED_TRACE(value);
    PackedDate date;
    EXPECT_FALSE(PackGedcomDate(value, "", date));
  }
  // "1890" alone would pack; a phrase that is given decides instead.
  PackedDate date;
  EXPECT_FALSE(PackGedcomDate("1890", "about Easter 1890", date));
}

}  // namespace
}  // namespace brisvane
