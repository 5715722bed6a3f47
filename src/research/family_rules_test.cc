// The family warnings of the database check, each at its limit and one day
// past it, and the faults of a researcher's database that none of the date
// rules sees.
#include "research/family_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "pafmake/pafmake.h"
#include "research/check.h"

namespace brisvane {
namespace {

// Adam and Eve, married 1 Jun 1825, and their sons Cain and Abel; Seth
// Stone, linked to nobody, when "seth" gives his facts. `v` replaces a
// fact: "ab" Adam's birth, "eb" Eve's, "cg" Cain's given name, "cb", "cd"
// his birth and death, "ag", "ab2" Abel's given name and birth, "sg", "ss",
// "sb" Seth's given name, surname and birth lines.
std::string Family(const std::map<std::string, std::string>& given) {
  std::map<std::string, std::string> v = {
      {"ab", "1 Jan 1800"}, {"eb", "1 Jan 1805"}, {"cg", "Cain"}, {"cb", "1 Jan 1830"},
      {"cd", "-"},          {"ag", "Abel"},       {"ab2", "1 Jan 1832"}};
  for (const auto& [key, value] : given) v[key] = value;
  std::string text =
      "individual 1\n given Adam\n surname Stone\n sex M\n birth " + v["ab"] +
      " @ Eden\nindividual 2\n given Eve\n surname Stone\n sex F\n birth " + v["eb"] +
      " @ Eden\nindividual 3\n given " + v["cg"] + "\n surname Stone\n sex M\n birth " +
      v["cb"] + " @ Eden\n death " + v["cd"] + "\nindividual 4\n given " + v["ag"] +
      "\n surname Stone\n sex M\n birth " + v["ab2"] + " @ Eden\n";
  if (v.count("sb") != 0) {
    text += "individual 5\n given " + v["sg"] + "\n surname " + v["ss"] + "\n sex M\n" + v["sb"];
  }
  return text + "marriage 1\n husband 1\n wife 2\n married 1 Jun 1825\n children 3 4\n";
}

std::vector<std::string> Warnings(const std::string& description) {
  TempDatabase database = MakeTempDatabase(description);
  const CheckReport report = CheckDatabase(OpenDatabase(DriveMap{}, database.dir));
  std::vector<std::string> texts;
  for (const CheckLine& line : report.lines) texts.emplace_back(LineText(report, line));
  return texts;
}

struct Case {
  const char* name;
  std::map<std::string, std::string> family;
  std::vector<std::string> expected;
};

class FamilyRules : public ::testing::TestWithParam<Case> {};

TEST_P(FamilyRules, WarnPastTheLimitOnly) {
  EXPECT_EQ(Warnings(Family(GetParam().family)), GetParam().expected);
}

const std::string kSeth = "RIN 5: warning: linked to nobody (no parents, no marriage)";

const Case kCases[] = {
    {"Whole", {}, {}},
    // A child born before the parents' marriage.
    {"ChildBornOnTheWeddingDay", {{"cb", "1 Jun 1825"}}, {}},
    {"ChildBornTheDayBefore",
     {{"cb", "31 May 1825"}},
     {"RIN 3: warning: born 31 May 1825, before the marriage of the parents, marriage 1 "
      "(1 Jun 1825)"}},
    {"ChildBornInTheMonthOfTheWedding", {{"cb", "Jun 1825"}}, {}},  // it may be after
    // Siblings less than nine months apart.
    {"SiblingNineMonthsLater", {{"ab2", "1 Oct 1830"}}, {}},
    {"SiblingADayLessThanNineMonths",
     {{"ab2", "30 Sep 1830"}},
     {"RIN 4: warning: born 30 Sep 1830, less than 9 months after the birth of the sibling "
      "RIN 3 (1 Jan 1830)"}},
    {"TwinsOnOneDay", {{"ab2", "1 Jan 1830"}}, {}},
    {"TwinsOverMidnight", {{"ab2", "2 Jan 1830"}}, {}},
    {"TwinsOverTheMonthsEnd", {{"cb", "30 Apr 1830"}, {"ab2", "1 May 1830"}}, {}},
    {"TwoDaysApart",
     {{"ab2", "3 Jan 1830"}},
     {"RIN 4: warning: born 3 Jan 1830, less than 9 months after the birth of the sibling "
      "RIN 3 (1 Jan 1830)"}},
    {"SiblingOfAYearAlone", {{"ab2", "1830"}}, {}},  // may be twins
    // Siblings of one name who lived at once.
    {"NamesakeBornTheDayAfterTheDeath",
     {{"cg", "Jakob"}, {"ag", "Jakob"}, {"cd", "1 Jan 1832"}, {"ab2", "2 Jan 1832"}},
     {}},
    {"NamesakeBornOnTheDayOfTheDeath",
     {{"cg", "Jakob"}, {"ag", "jakob"}, {"cd", "1 Jan 1832"}, {"ab2", "1 Jan 1832"}},
     {"RIN 4: warning: born 1 Jan 1832, of the same given name as the sibling RIN 3, who was "
      "still living (died 1 Jan 1832)"}},
    {"NamesakeWithoutADeath", {{"cg", "Jakob"}, {"ag", "Jakob"}}, {}},
    // Spouses born far apart.
    {"SpousesThirtyYearsApart", {{"ab", "1 Jan 1775"}}, {}},
    {"SpousesADayMore",
     {{"ab", "31 Dec 1774"}},
     {"marriage 1: warning: the husband, RIN 1 (born 31 Dec 1774), and the wife, RIN 2 (born "
      "1 Jan 1805), were born more than 30 years apart"}},
    {"WifeADayMoreThanThirtyYearsOlder",
     {{"eb", "31 Dec 1769"}, {"cb", "1 Jan 1826"}, {"ab2", "1 Jan 1828"}},
     {"marriage 1: warning: the husband, RIN 1 (born 1 Jan 1800), and the wife, RIN 2 (born "
      "31 Dec 1769), were born more than 30 years apart"}},
    // Possible duplicates: Seth "Cain Stoen" against Cain Stone (S350).
    {"DuplicateTwoYearsApart",
     {{"sg", "Cain"}, {"ss", "Stoen"}, {"sb", " birth 1832 @ Eden\n"}},
     {"RIN 5: warning: may be the same person as RIN 3 (Soundex S350, born ___ ____ 1832 and 1 Jan 1830)",
      kSeth}},
    {"DuplicateThreeYearsApart",
     {{"sg", "Cain"}, {"ss", "Stoen"}, {"sb", " birth 1833 @ Eden\n"}},
     {kSeth}},
    {"DuplicateOfNoPlace",
     {{"sg", "CAIN"}, {"ss", "Stoen"}, {"sb", " birth 1829\n"}},
     {"RIN 5: warning: may be the same person as RIN 3 (Soundex S350, born ___ ____ 1829 and 1 Jan 1830)",
      kSeth}},
    {"DuplicateOfAnotherPlace",
     {{"sg", "Cain"}, {"ss", "Stoen"}, {"sb", " birth 1830 @ Nod\n"}},
     {kSeth}},
    {"DuplicateOfAnotherGivenName",
     {{"sg", "Kain"}, {"ss", "Stone"}, {"sb", " birth 1830 @ Eden\n"}},
     {kSeth}},
    {"DuplicateOfAnotherSoundex",
     {{"sg", "Cain"}, {"ss", "Stout"}, {"sb", " birth 1830 @ Eden\n"}},
     {kSeth}},
    {"SiblingsOfOneNameAreNoDuplicates",
     {{"cg", "Jakob"}, {"ag", "Jakob"}, {"ab2", "1 Jan 1831"}},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FamilyRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FamilyRules, UnlinkedIsThePersonOfNoFamily) {
  EXPECT_EQ(Warnings("individual 1\n given Ann\n sex F\n"
                     "individual 2\n given Bo\n sex M\n"
                     "marriage 1\n husband 2\n"),
            (std::vector<std::string>{
                "RIN 1: warning: linked to nobody (no parents, no marriage)"}));
}

// Possible duplicates are found wherever their names and years fall among
// many others: 400 people of names of their own, born over 700 years in
// no order, and among them two pairs, one more of a pair's names born too
// long before, one 257 years after, and one of a Soundex code a digit
// apart born between the two of a pair.
TEST(FamilyRules, DuplicatesAreFoundAmongManyOthers) {
  std::string description;
  auto person = [&](int rin, const std::string& given, const std::string& surname, int year) {
    description += "individual " + std::to_string(rin) + "\n given " + given + "\n surname " +
                   surname + "\n sex M\n birth 1 Jan " + std::to_string(year) + "\n";
  };
  const std::map<int, std::tuple<std::string, std::string, int>> pairs = {
      {10, {"Karl", "Berg", 1500}},  {390, {"Karl", "Berg", 1502}}, {200, {"Olof", "Dahl", 1899}},
      {201, {"Olof", "Dahl", 1897}}, {120, {"Olof", "Dahl", 1880}}, {300, {"Karl", "Berg", 1757}},
      {50, {"Karl", "Bern", 1501}}};
  for (int rin = 1; rin <= 400; ++rin) {
    if (const auto it = pairs.find(rin); it != pairs.end()) {
      const auto& [given, surname, year] = it->second;
      person(rin, given, surname, year);
      continue;
    }
    // A given name of its own ("Fab"), a surname of one of a few codes.
    const std::string given = std::string("F") + char('a' + rin / 26 % 26) + char('a' + rin % 26);
    static const char* const kSurnames[] = {"Berg", "Dahl", "Stone", "Meier", "Huber"};
    person(rin, given, kSurnames[rin % 5], 1500 + rin * 131 % 700);
  }
  std::vector<std::string> found;
  for (const std::string& line : Warnings(description)) {
    if (line.find("may be the same person") != std::string::npos) found.push_back(line);
  }
  EXPECT_EQ(found, (std::vector<std::string>{
                       "RIN 201: warning: may be the same person as RIN 200 (Soundex D400, "
                       "born 1 Jan 1897 and 1 Jan 1899)",
                       "RIN 390: warning: may be the same person as RIN 10 (Soundex B620, "
                       "born 1 Jan 1502 and 1 Jan 1500)"}));
}

// The faults a researcher's database holds that the date rules alone let
// through: each of the new warnings fires on them.
TEST(FamilyRules, TheFaultsOfAResearchersDatabase) {
  const std::string description =
      "individual 1\n given Hans\n surname Meier\n sex M\n birth 1 Jan 1790 @ Thalwil\n"
      "individual 2\n given Anna\n surname Huber\n sex F\n birth 1 Jan 1832\n"
      "individual 3\n given Jakob\n surname Meier\n sex M\n birth 1 Mar 1852 @ Thalwil\n"
      " death 1 Jan 1900\n"
      "individual 4\n given Jakob\n surname Meier\n sex M\n birth 1 Jul 1852 @ Thalwil\n"
      " death 1 Jan 1901\n"
      "individual 5\n given Hans\n surname Meyer\n sex M\n birth 1790 @ Thalwil\n"
      "marriage 1\n husband 1\n wife 2\n married 1 Mar 1853\n children 3 4\n";
  TempDatabase database = MakeTempDatabase(description);
  const CheckReport report = CheckDatabase(OpenDatabase(DriveMap{}, database.dir));
  EXPECT_EQ(report.damage, 0);
  auto count = [&](DateRule rule) { return report.counts[size_t(kDamageKinds + int(rule))]; };
  EXPECT_EQ(count(DateRule::kChildBeforeMarriage), 2);
  EXPECT_EQ(count(DateRule::kCloseSiblings), 1);
  EXPECT_EQ(count(DateRule::kSameNameSiblings), 1);
  EXPECT_EQ(count(DateRule::kSpousesApart), 1);
  EXPECT_EQ(count(DateRule::kPossibleDuplicate), 1);
  EXPECT_EQ(count(DateRule::kUnlinked), 1);
  EXPECT_EQ(SummaryLine(report),
            "Summary: damage 0, warnings 7 (child-before-marriage 2, close-siblings 1, "
            "same-name-siblings 1, spouses-apart 1, possible-duplicate 1, unlinked 1)");
}

}  // namespace
}  // namespace brisvane
