// The presumed-living rule on one database of one case a person: each way
// of being presumed living or not, on either side of the 100-year edge,
// with today fixed at 3 Sep 1996.
#include "paf/living.h"

#include <gtest/gtest.h>

#include "paf/date_span.h"
#include "pafmake/pafmake.h"

namespace brisvane {
namespace {

struct Case {
  const char* name;
  const char* facts;  // the person's lines of the description
  const char* child = nullptr;  // the birth of a child, when it has one
  bool living;
};

const Case kCases[] = {
    {"BornADayShortOf100Years", " birth 4 Sep 1896\n", nullptr, true},
    {"Born100YearsToTheDay", " birth 3 Sep 1896\n", nullptr, false},
    {"BornInTheYearAHundredYearsAgo", " birth 1896\n", nullptr, true},  // its last day counts
    {"BornTheYearBefore", " birth 1895\n", nullptr, false},
    {"BornInTheMonth", " birth Sep 1896\n", nullptr, true},
    {"BornTheMonthBefore", " birth Aug 1896\n", nullptr, false},
    {"AboutIsLeftOut", " birth ABT 1894\n", nullptr, false},  // ABT 1894 is not 1899
    {"WithADeathDate", " birth 1950\n death 1990\n", nullptr, false},
    {"WithADeathPlaceOnly", " birth 1950\n death @ Dayton\n", nullptr, false},
    {"WithADeathStatusWord", " birth 1950\n death STILLBORN\n", nullptr, false},
    {"WithABurialOnly", " birth 1950\n burial 1990\n", nullptr, false},
    {"WithABurialPlaceOnly", " birth 1950\n burial @ Woodland\n", nullptr, false},
    {"ChristenedADayShortOf100Years", " christening 4 Sep 1896\n", nullptr, true},
    {"Christened100YearsToTheDay", " christening 3 Sep 1896\n", nullptr, false},
    {"TheBirthBeforeTheChristening", " birth 1850\n christening 1990\n", nullptr, false},
    {"AChildBornADayShortOf100Years", "", "4 Sep 1896", true},
    {"AChildBorn100YearsToTheDay", "", "3 Sep 1896", false},
    {"TheChristeningBeforeAChild", " christening 1850\n", "1990", false},
    {"NoDatesAtAll", "", nullptr, false},
};

class Living : public ::testing::TestWithParam<Case> {};

TEST_P(Living, FollowsTheRule) {
  const Case& c = GetParam();
  std::string description = "individual 1\n given Ann\n surname Holm\n sex F\n" +
                            std::string(c.facts);
  if (c.child != nullptr) {
    description += "individual 2\n given Bo\n sex M\n birth " + std::string(c.child) +
                   "\nmarriage 1\n wife 1\n children 2\n";
  }
  TempDatabase database = MakeTempDatabase(description);
  DataProblems problems;
  const DatabaseImage image = ReadDatabaseImage(OpenDatabase(DriveMap{}, database.dir), problems);
  const FamilyLinks links = LinkFamilies(image, problems);
  const int32_t today = DayKey(1996, 9, 3);
  EXPECT_EQ(PresumedLiving(image, links, 1, today), c.living);
  EXPECT_EQ(PresumedLivingAll(image, links, today)[1], c.living);
}

INSTANTIATE_TEST_SUITE_P(Cases, Living, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisvane
