#include "worksheet/soundex.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

struct SoundexCase {
  const char* surname;
  const char* code;
};

class SoundexTest : public ::testing::TestWithParam<SoundexCase> {};

TEST_P(SoundexTest, GivesTheCode) {
  EXPECT_EQ(SoundexCode(GetParam().surname), GetParam().code)
      << "surname \"" << GetParam().surname << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Surnames, SoundexTest,
    ::testing::Values(
        SoundexCase{"Pfister", "P236"},     // second letter shares P's code
        SoundexCase{"Tymczak", "T522"},     // Z repeats C; K after A is coded
        SoundexCase{"Ashcraft", "A226"},    // H separates S and C
        SoundexCase{"Lee", "L000"},
        SoundexCase{"O'Brien", "O165"},     // the apostrophe is dropped
        SoundexCase{"Washington", "W252"},  // first W is written
        SoundexCase{"tymczak", "T522"},     // lower case as capitals
        SoundexCase{"pFiStEr", "P236"},
        SoundexCase{"abbott", "A130"},      // a and z, the ends of the
        SoundexCase{"lutz", "L320"},        // lower-case letters, are letters
        SoundexCase{"zimmer", "Z560"},
        SoundexCase{"", "000"},
        SoundexCase{"1890 - ?", "000"},     // no letters at all
        SoundexCase{"Jackson", "J250"},     // C, K and S in one run
        SoundexCase{"Schmidt-Bauer", "S531"},  // hyphen dropped, cut to four
        SoundexCase{"Br\x84ndli", "B653"},  // a byte above 127 is dropped
        SoundexCase{"Bbbbb", "B000"},       // a run of the first letter's code
        SoundexCase{"Gauss", "G200"}));

}  // namespace
}  // namespace brisvane
