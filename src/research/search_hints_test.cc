// When and where to look: each neighbour that bounds the years of a
// missing birth, death or marriage, the likely places, and the research
// list's place filter and presumed living.
#include "research/search_hints.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "pafmake/pafmake.h"
#include "base/cp437.h"
#include "paf/date_span.h"
#include "research/missing.h"

namespace brisvane {
namespace {

constexpr int kOpen = INT_MIN;
constexpr int kShut = INT_MAX;

// Paul (3, of sex `sex`), son of Karl (1) and Kora (2) by marriage 1,
// married to Pia (4) by marriage 2, father of Emil (5). Each fact line goes
// to the person its key names: "k" Karl, "o" Kora, "p" Paul, "i" Pia, "e"
// Emil, "m1" and "m2" the marriages.
std::string Family(std::map<std::string, std::string> v, const char* sex = "M") {
  return "individual 1\n given Karl\n sex M\n" + v["k"] +
         "individual 2\n given Kora\n sex F\n" + v["o"] +
         "individual 3\n given Paul\n sex " + sex + "\n" + v["p"] +
         "individual 4\n given Pia\n sex " + (sex[0] == 'M' ? "F" : "M") + "\n" + v["i"] +
         "individual 5\n given Emil\n sex M\n" + v["e"] +
         "marriage 1\n husband 1\n wife 2\n children 3\n" + v["m1"] + "marriage 2\n" +
         (sex[0] == 'M' ? " husband 3\n wife 4\n" : " husband 4\n wife 3\n") +
         " children 5\n" + v["m2"];
}

struct Image {
  TempDatabase database;
  DatabaseImage image;
  FamilyLinks links;
};

Image Read(const std::string& description) {
  Image read{MakeTempDatabase(description), {}, {}};
  DataProblems problems;
  read.image = ReadDatabaseImage(OpenDatabase(DriveMap{}, read.database.dir), problems);
  read.links = LinkFamilies(read.image, problems);
  return read;
}

struct Case {
  const char* name;
  std::map<std::string, std::string> facts;
  int from;
  int to;
  const char* sex = "M";
};

TEST(SearchHints, EachNeighbourBoundsTheBirth) {
  const Case cases[] = {
      {"nothing around it", {}, kOpen, kShut},
      {"the father's birth", {{"k", " birth 1800\n"}}, 1812, 1880},
      {"the mother's birth", {{"o", " birth 1805\n"}}, 1817, 1865},
      {"the father's death", {{"k", " death 1850\n"}}, kOpen, 1851},
      {"the mother's death", {{"o", " death 1845\n"}}, kOpen, 1845},
      {"the christening", {{"p", " christening 1830\n"}}, 1810, 1830},
      {"the death", {{"p", " death 1870\n"}}, kOpen, 1870},
      {"the burial", {{"p", " burial 1871\n"}}, kOpen, 1871},
      {"the marriage", {{"m2", " married 1855\n"}}, kOpen, 1855},
      {"a father's child", {{"e", " birth 1860\n"}}, 1780, 1848},
      {"a mother's child", {{"e", " birth 1860\n"}}, 1800, 1848, "F"},
      {"about, either side", {{"k", " birth ABT 1800\n"}}, 1807, 1885},
      {"the tightest of all",
       {{"k", " birth 1800\n death 1850\n"}, {"o", " birth 1805\n"}, {"p", " death 1849\n"}},
       1817, 1849},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image read = Read(Family(c.facts, c.sex));
    const YearRange years = BirthYears(read.image, read.links, 3);
    EXPECT_EQ(years.from, c.from);
    EXPECT_EQ(years.to, c.to);
  }
}

TEST(SearchHints, EachNeighbourBoundsTheDeathAndTheMarriage) {
  const Case deaths[] = {
      {"the birth", {{"p", " birth 1830\n"}}, 1830, kShut},
      {"the christening", {{"p", " christening 1831\n"}}, 1831, kShut},
      {"the burial", {{"p", " burial 1870\n"}}, 1869, 1870},
      {"the marriage", {{"m2", " married 1855\n"}}, 1855, kShut},
      {"a father's child", {{"e", " birth 1860\n"}}, 1859, kShut},
      {"a mother's child", {{"e", " birth 1860\n"}}, 1860, kShut, "F"},
  };
  for (const Case& c : deaths) {
    SCOPED_TRACE(c.name);
    const Image read = Read(Family(c.facts, c.sex));
    const YearRange years = DeathYears(read.image, read.links, 3);
    EXPECT_EQ(years.from, c.from);
    EXPECT_EQ(years.to, c.to);
  }
  const Case marriages[] = {
      {"a spouse's birth", {{"p", " birth 1830\n"}, {"i", " birth 1833\n"}}, 1833, kShut},
      {"a spouse's death", {{"p", " death 1880\n"}, {"i", " death 1870\n"}}, kOpen, 1870},
      {"a child's birth", {{"e", " birth 1860\n"}}, kOpen, 1860},
  };
  for (const Case& c : marriages) {
    SCOPED_TRACE(c.name);
    const Image read = Read(Family(c.facts, c.sex));
    const YearRange years = MarriageYears(read.image, read.links, 2);
    EXPECT_EQ(years.from, c.from);
    EXPECT_EQ(years.to, c.to);
  }
}

TEST(SearchHints, TextsAndLikelyPlaces) {
  Image read = Read(Family({{"k", " birth 1800\n"},
                                  {"p", " christening @ Thalwil, Horgen\n"
                                        " burial 1871 @ Woodland\n"},
                                  {"i", " birth 1810 @ Wädenswil\n"},
                                  {"m1", " married 1825 @ Kilchberg\n"}}));
  Image copy = Read(Family({}));
  std::vector<std::string> texts;
  DatabaseImage& image = read.image;
  for (const SearchHint& hint : SearchHints(image, read.links, 3, {2}, false)) {
    texts.push_back(Cp437ToUtf8(HintText(image, hint)));
  }
  // The birth where he was christened, the marriage in the bride's parish,
  // the death where he was buried.
  EXPECT_EQ(texts, (std::vector<std::string>{"birth 1812-1871 at Thalwil, Horgen",
                                             "marriage 2 1810 or later at Wädenswil",
                                             "death 1870-1871 at Woodland"}));
  // Nothing around it, and dates that disagree.
  EXPECT_EQ(HintText(copy.image, {SoughtEvent::kBirth, 0, {kOpen, kShut}, {}}),
            "birth in any year");
  EXPECT_EQ(HintText(copy.image, {SoughtEvent::kDeath, 0, {kOpen, 1850}, {}}),
            "death 1850 or earlier");
  EXPECT_EQ(HintText(copy.image, {SoughtEvent::kDeath, 0, {1850, 1850}, {}}), "death 1850");
  EXPECT_EQ(HintText(copy.image, {SoughtEvent::kBirth, 0, {1850, 1840}, {}}),
            "birth (the dates around it disagree: 1850-1840)");
  EXPECT_EQ(HintText(copy.image, {SoughtEvent::kDeath, 0, {}, {}, true}), "death place");
  // Without the death: a living man's is not looked for.
  EXPECT_EQ(SearchHints(image, read.links, 3, {2}, true).size(), 2u);
}

TEST(SearchHints, AKnownYearOfNoPlaceGetsTheLikelyPlace) {
  Image read = Read(Family({{"p", " birth 1830\n christening 1830 @ Thalwil\n death 1890\n"
                                  " burial 1890 @ Woodland\n"},
                            {"m2", " married 1855\n"},
                            {"i", " birth 1833\n"}}));
  std::vector<std::string> texts;
  for (const SearchHint& hint : SearchHints(read.image, read.links, 3, {2}, false)) {
    texts.push_back(HintText(read.image, hint));
  }
  // The marriage's place is not known, nor likely: nothing said of it.
  EXPECT_EQ(texts, (std::vector<std::string>{"birth place: Thalwil", "death place: Woodland"}));
  // A recorded place is its own likely place: a birth of no year at Horgen.
  Image born = Read(Family({{"p", " birth @ Horgen\n christening 1830 @ Thalwil\n"}}));
  EXPECT_EQ(HintText(born.image, SearchHints(born.image, born.links, 3, {}, true).at(0)),
            "birth 1810-1830 at Horgen");
}

// Two families in two parishes; Vera, born 1950, presumed living in 1996.
const char* const kParishes =
    "individual 1\n given Hans\n surname Egli\n sex M\n birth 1800 @ Thalwil, Horgen\n"
    " death 1 Jan 1870 @ Thalwil\n burial 3 Jan 1870 @ Thalwil\n"
    "individual 2\n given Lina\n surname Egli\n sex F\n christening 1802 @ Oberrieden\n"
    "individual 3\n given Vera\n surname Holm\n sex F\n birth 1 Jan 1950 @ Dayton\n"
    "marriage 1\n husband 1\n wife 2\n married 1825 @ Thalwil\n";

std::vector<int32_t> Rins(const MissingList& list) {
  std::vector<int32_t> rins;
  for (const MissingRow& row : list.rows) rins.push_back(row.rin);
  return rins;
}

TEST(ResearchList, ThePlaceFilterKeepsTheRowsOfGapsThere) {
  TempDatabase database = MakeTempDatabase(kParishes);
  const struct {
    const char* place;
    std::vector<int32_t> rins;
  } cases[] = {
      {"", {2, 1, 3}},
      {"thalwil", {2, 1}},      // Hans's birth and christening, the marriage
      {"OBERRIEDEN", {2}},      // Lina's christening place, and her likely birth place
      {"horg", {1}},            // a part of a part
      {"Dayton", {3}},
      {"Zürich", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    MissingOptions options;
    options.today = DayKey(1996, 9, 3);
    options.place = Utf8ToCp437(c.place);
    EXPECT_EQ(Rins(ResearchList(OpenDatabase(DriveMap{}, database.dir), options)), c.rins);
  }
}

TEST(ResearchList, ThePresumedLivingKeepTheirDeathAndBurialBlanks) {
  TempDatabase database = MakeTempDatabase(kParishes);
  MissingOptions options;
  options.rins = {3};
  options.today = DayKey(1996, 9, 3);
  MissingList list = ResearchList(OpenDatabase(DriveMap{}, database.dir), options);
  ASSERT_EQ(list.rows.size(), 1u);
  EXPECT_TRUE(list.rows[0].living);
  EXPECT_EQ(list.living, 1);
  EXPECT_EQ(list.rows[0].missing, "birth place 2, birth place 3, christening date, "
                                  "christening place, father, mother");
  EXPECT_EQ(MissingHeader(list.living, "03 Sep 1996", false),
            "Presumed living on 03 Sep 1996 (no death or burial, born less than 100 years "
            "before): 1 person; their death and burial blanks are not counted "
            "(--count-living counts them)");
  options.countLiving = true;
  list = ResearchList(OpenDatabase(DriveMap{}, database.dir), options);
  EXPECT_EQ(list.rows[0].gaps, 10 + 12);
  EXPECT_EQ(list.rows[0].search, "death 1950 or later at Dayton");
  // A hundred years on she is not presumed living.
  options.countLiving = false;
  options.today = DayKey(2050, 1, 1);
  list = ResearchList(OpenDatabase(DriveMap{}, database.dir), options);
  EXPECT_EQ(list.living, 0);
  EXPECT_EQ(list.rows[0].gaps, 10 + 12);
}

}  // namespace
}  // namespace brisvane
