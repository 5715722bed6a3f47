// Sets of ancestors and descendants at depth 0, 1 and all, over a loop in
// the data, and the ends of lines with their Ahnentafel numbers.
#include "paf/people_set.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pafmake/pafmake.h"

namespace brisvane {
namespace {

// Four generations: Karl (1) and Kora (2) the parents of Paul (3); Paul and
// Pia (4, of no parents) the parents of Emil (5) and Ella (6); Emil and
// Eva (7) the parents of Otto (8). Nils (9) is linked to nobody.
const char* const kFamily =
    "individual 1\n given Karl\n sex M\n"
    "individual 2\n given Kora\n sex F\n"
    "individual 3\n given Paul\n sex M\n"
    "individual 4\n given Pia\n sex F\n"
    "individual 5\n given Emil\n sex M\n"
    "individual 6\n given Ella\n sex F\n"
    "individual 7\n given Eva\n sex F\n"
    "individual 8\n given Otto\n sex M\n"
    "individual 9\n given Nils\n sex M\n"
    "marriage 1\n husband 1\n wife 2\n children 3\n"
    "marriage 2\n husband 3\n wife 4\n children 5 6\n"
    "marriage 3\n husband 5\n wife 7\n children 8\n";

FamilyLinks LinksOf(const TempDatabase& database) {
  DataProblems problems;
  const DatabaseImage image = ReadDatabaseImage(OpenDatabase(DriveMap{}, database.dir), problems);
  return LinkFamilies(image, problems);
}

SetRequest Request(const char* text, SetDirection direction) {
  SetRequest request;
  EXPECT_TRUE(ParseSetRequest(text, direction, request)) << text;
  return request;
}

TEST(PeopleSet, ReadsRinAndGenerations) {
  SetRequest request;
  EXPECT_TRUE(ParseSetRequest("12:3", SetDirection::kAncestors, request));
  EXPECT_EQ(request.rin, 12);
  EXPECT_EQ(request.generations, 3);
  EXPECT_TRUE(ParseSetRequest("12", SetDirection::kDescendants, request));
  EXPECT_EQ(request.generations, -1);
  EXPECT_EQ(request.direction, SetDirection::kDescendants);
  for (const char* wrong : {"", "0", "-3", "12:", "12:-1", "x", "12:3:4", "1 2", "12:x"}) {
    EXPECT_FALSE(ParseSetRequest(wrong, SetDirection::kAncestors, request)) << wrong;
  }
}

TEST(PeopleSet, AncestorsAndDescendantsByDepth) {
  TempDatabase database = MakeTempDatabase(kFamily);
  const FamilyLinks links = LinksOf(database);
  const struct {
    const char* request;
    SetDirection direction;
    std::vector<int32_t> order;
  } cases[] = {
      {"8:0", SetDirection::kAncestors, {8}},
      {"8:1", SetDirection::kAncestors, {8, 5, 7}},
      {"8:2", SetDirection::kAncestors, {8, 5, 7, 3, 4}},
      {"8", SetDirection::kAncestors, {8, 5, 7, 3, 4, 1, 2}},
      {"1:0", SetDirection::kDescendants, {1}},
      {"1:1", SetDirection::kDescendants, {1, 3}},
      {"1", SetDirection::kDescendants, {1, 3, 5, 6, 8}},
      {"9", SetDirection::kDescendants, {9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    std::vector<int32_t> refused;
    const PeopleSet set = ChoosePeople(links, {Request(c.request, c.direction)}, refused);
    EXPECT_EQ(set.order, c.order);
    EXPECT_TRUE(refused.empty());
    for (int32_t rin = 1; rin <= 9; ++rin) {
      EXPECT_EQ(InSet(set, rin), std::count(c.order.begin(), c.order.end(), rin) == 1) << rin;
    }
  }
}

TEST(PeopleSet, SetsTogetherEachPersonOnceAndNobodyOfAWrongRin) {
  TempDatabase database = MakeTempDatabase(kFamily + std::string("individual 10\n sex D\n"));
  const FamilyLinks links = LinksOf(database);
  std::vector<int32_t> refused;
  const PeopleSet set = ChoosePeople(
      links,
      {Request("5:1", SetDirection::kAncestors), Request("3:1", SetDirection::kDescendants),
       Request("10", SetDirection::kAncestors), Request("99", SetDirection::kAncestors)},
      refused);
  EXPECT_EQ(set.order, (std::vector<int32_t>{5, 3, 4, 6}));
  EXPECT_EQ(refused, (std::vector<int32_t>{10, 99}));
}

// Two people each the other's father: the data loops, the sets end.
const char* const kLoop =
    "individual 1\n given Abe\n sex M\n"
    "individual 2\n given Ben\n sex M\n"
    "individual 3\n given Cy\n sex M\n"
    "marriage 1\n husband 2\n children 1\n"
    "marriage 2\n husband 1\n children 2 3\n";

TEST(PeopleSet, ALoopInTheDataEnds) {
  TempDatabase database = MakeTempDatabase(kLoop);
  const FamilyLinks links = LinksOf(database);
  std::vector<int32_t> refused;
  EXPECT_EQ(ChoosePeople(links, {Request("1", SetDirection::kAncestors)}, refused).order,
            (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(ChoosePeople(links, {Request("1", SetDirection::kDescendants)}, refused).order,
            (std::vector<int32_t>{1, 2, 3}));
  // Abe's line runs to Ben and back: each is met once, and the end of the
  // line is where the mothers are missing.
  const std::vector<LineEnd> ends = EndsOfLines(links, 1);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].rin, 1);
  EXPECT_EQ(ends[1].rin, 2);
  EXPECT_EQ(ends[1].ahnentafel, 2u);
  EXPECT_EQ(MissingParents(ends[1]), "no mother");
}

TEST(PeopleSet, EndsOfLinesByAhnentafelNumber) {
  TempDatabase database = MakeTempDatabase(kFamily);
  const FamilyLinks links = LinksOf(database);
  const std::vector<LineEnd> ends = EndsOfLines(links, 8);
  // Otto 1, Emil 2, Eva 3, Paul 4, Pia 5, Karl 8, Kora 9.
  const struct {
    uint64_t number;
    int generation;
    int32_t rin;
    const char* missing;
    std::vector<int32_t> line;
  } expected[] = {
      {3, 2, 7, "no parents", {7, 8}},
      {5, 3, 4, "no parents", {4, 5, 8}},
      {8, 4, 1, "no parents", {1, 3, 5, 8}},
      {9, 4, 2, "no parents", {2, 3, 5, 8}},
  };
  ASSERT_EQ(ends.size(), std::size(expected));
  for (size_t i = 0; i < ends.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ends[i].ahnentafel, expected[i].number);
    EXPECT_EQ(ends[i].generation, expected[i].generation);
    EXPECT_EQ(ends[i].rin, expected[i].rin);
    EXPECT_EQ(MissingParents(ends[i]), expected[i].missing);
    EXPECT_EQ(ends[i].line, expected[i].line);
  }
  // Someone of no parents is the end of the one line.
  const std::vector<LineEnd> alone = EndsOfLines(links, 9);
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0].ahnentafel, 1u);
  EXPECT_TRUE(EndsOfLines(links, 99).empty());
}

}  // namespace
}  // namespace brisvane
