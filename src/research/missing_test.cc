// The research list on a fixture: which facts count as gaps (those the
// worksheet shows with underscores), the order by gaps then RIN, the
// families of given RINs, and the RIN list written from it.
#include "research/missing.h"

#include <gtest/gtest.h>

#include "pafmake/pafmake.h"

namespace brisvane {
namespace {

// Every event of a person known in full.
#define FULL_EVENTS                                       \
  " birth 1 Jan 1800 @ Town, County, State\n"             \
  " christening 5 Jan 1800 @ Town, County, State\n"       \
  " death 1 Jan 1870 @ Town, County, State, Land\n"       \
  " burial 3 Jan 1870 @ Town, County, State\n"

// Eve (2) mixes partial, absent and status dates, while 3 has nothing but a surname and a sex.
// Record 6 is deleted. Seth (7) is in no marriage, so only the list of everyone reaches him.
// Marriage 2 has no children but has both spouses, so its gaps count for each of them.
const char* const kFixture =
    "individual 1\n given Adam\n surname Stone\n sex M\n" FULL_EVENTS
    "individual 2\n given Eve\n surname Stone\n sex F\n"
    " birth Jan 1805 @ , County, State\n"
    " christening SUBMITTED @ Town, County, State\n"
    " death ABT 1875 @ Town, County, State\n"
    " burial @ Town, County, State\n"
    "individual 3\n surname Stone\n sex M\n"
    "individual 4\n given Abel\n surname Stone\n sex M\n" FULL_EVENTS
    "individual 5\n given Ada\n surname Brook\n sex F\n" FULL_EVENTS
    "individual 6\n given Gone\n sex D\n"
    "individual 7\n given Seth\n surname Stone\n sex M\n" FULL_EVENTS
    "marriage 1\n husband 1\n wife 2\n married 1 Jun 1825 @ Town, County, State\n"
    " children 3 4\n"
    "marriage 2\n husband 4\n wife 5\n married 1850 @ Dayton\n";

// The parts of a row that the fixture tests compare; the name is left out and is checked through
// the formatted lines instead.
struct Expected {
  int32_t rin;
  int gaps;
  std::string missing;
};

std::vector<Expected> Rows(const std::vector<MissingRow>& rows) {
  std::vector<Expected> got;
  for (const MissingRow& row : rows) got.push_back({row.rin, row.gaps, row.missing});
  return got;
}

bool operator==(const Expected& a, const Expected& b) {
  return a.rin == b.rin && a.gaps == b.gaps && a.missing == b.missing;
}

// GoogleTest finds this by argument-dependent lookup and prints a failing row readably instead of
// as raw bytes.
void PrintTo(const Expected& e, std::ostream* out) {
  *out << "{" << e.rin << ", " << e.gaps << ", \"" << e.missing << "\"}";
}

// The nine are 1 for the birth day, 1 for the birth place, 2 for the death day and month, 3 for
// the whole burial date and 2 for the parents. SUBMITTED adds none, nor does the complete marriage
// 1.
const Expected kEve{2, 9,
                    "birth day, birth place 1, death day, death month, burial date, father, "
                    "mother"};
// Two parents and four gaps of marriage 2: "1850" lacks day and month, "Dayton" fills only the
// first place.
const Expected kAda{5, 6, "father, mother, marriage 2 day, marriage 2 month, marriage 2 place 2, "
                          "marriage 2 place 3"};
// The same four gaps as his wife's, but his parents are known through marriage 1.
const Expected kAbel{4, 4, "marriage 2 day, marriage 2 month, marriage 2 place 2, "
                           "marriage 2 place 3"};
const Expected kAdam{1, 2, "father, mother"};

TEST(ResearchList, EveryoneByGapsThenRin) {
  TempDatabase database = MakeTempDatabase(kFixture);
  std::vector<int32_t> skipped;
  const std::vector<Expected> expected = {
      {3, 25,
       "given name, birth date, birth place, christening date, christening place, death date, "
       "death place, burial date, burial place"},
      kEve,
      kAda,
      kAbel,
      kAdam,
      {7, 2, "father, mother"},
  };
  EXPECT_EQ(Rows(ResearchList(OpenDatabase(DriveMap{}, database.dir), {}, skipped)), expected);
  EXPECT_TRUE(skipped.empty());
}

TEST(ResearchList, GivenRinsTheirFamiliesOnly) {
  TempDatabase database = MakeTempDatabase(kFixture);
  std::vector<int32_t> skipped;
  // Abel, his parents and his wife; the deleted record and one beyond the
  // count are skipped.
  EXPECT_EQ(Rows(ResearchList(OpenDatabase(DriveMap{}, database.dir), {4, 6, 99, 4}, skipped)),
            (std::vector<Expected>{kEve, kAda, kAbel, kAdam}));
  EXPECT_EQ(skipped, (std::vector<int32_t>{6, 99}));
}

TEST(ResearchList, RowsOfAsManyGapsGoByRinWhateverTheOrderMet) {
  TempDatabase database = MakeTempDatabase(kFixture);
  std::vector<int32_t> skipped;
  // Met as 7, then 1 and his family: Seth and Adam have two gaps each.
  const std::vector<Expected> rows = Rows(ResearchList(OpenDatabase(DriveMap{}, database.dir), {7, 1}, skipped));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].rin, 3);
  EXPECT_EQ(rows[1], kEve);
  EXPECT_EQ(rows[2], kAbel);
  EXPECT_EQ(rows[3], kAdam);
  EXPECT_EQ(rows[4], (Expected{7, 2, "father, mother"}));
}

TEST(ResearchList, LinesAndRinList) {
  TempDatabase database = MakeTempDatabase(
      "individual 1\n given Åsa\n surname Ström\n sex F\n" FULL_EVENTS
      "individual 2\n given Per\n sex M\n" FULL_EVENTS);
  std::vector<int32_t> skipped;
  const std::vector<MissingRow> rows = ResearchList(OpenDatabase(DriveMap{}, database.dir), {}, skipped);
  ASSERT_EQ(rows.size(), 2u);
  // The surname in the worksheet's capitals: a to z only.
  EXPECT_EQ(MissingLine(rows[0]), "2 gaps  RIN 1  Åsa STRÖM: father, mother");
  EXPECT_EQ(MissingTsvRow(rows[1]), "2\t2\tPer\tfather, mother\tno\t");
  EXPECT_EQ(RinListText({rows[0].rin, rows[1].rin}), "1\r\n2\r\n");
}

}  // namespace
}  // namespace brisvane
