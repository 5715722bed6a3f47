// The database check on damaged and implausible fixtures, one fault each,
// and the golden report of the sample database.
//
// To regenerate the golden report after a deliberate change, run
//   BRISVANE_WRITE_GOLDEN=1 <build>/check_test
// then check the differences by hand before keeping it.
#include "research/check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "pafmake/pafmake.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

const std::string kGolden = BRISVANE_SOURCE_DIR "/src/research/testdata/sample_check.txt";
const std::string kSample = BRISVANE_BINARY_DIR "/sample/";

// A family of four without a fault: Adam and Eve married in 1825, Cain and
// Abel (of no birth date) their sons. `given` replaces the dates ("fb" father's birth, "fd" his
// death, "mb", "md" the mother's, "cb", "cc", "cd", "cu" Cain's birth,
// christening, death and burial, "mar" the marriage, "as" Abel's sex) and adds lines to
// individual 1 to 4 ("i1" .. "i4"), to the marriage ("m1") and at the end
// ("end").
std::string Family(const std::map<std::string, std::string>& given) {
  std::map<std::string, std::string> v = {
      {"fb", "1 Jan 1800"}, {"fd", "1 Jan 1870"}, {"mb", "1 Jan 1805"}, {"md", "1 Jan 1875"},
      {"cb", "1 Jan 1830"}, {"cc", "-"},          {"cd", "-"},          {"cu", "-"},
      {"mar", "1 Jun 1825"}, {"as", "M"}};
  for (const auto& [key, value] : given) v[key] = value;
  return "individual 1\n given Adam\n surname Stone\n sex M\n birth " + v["fb"] +
         "\n death " + v["fd"] + "\n" + v["i1"] +
         "individual 2\n given Eve\n surname Stone\n sex F\n birth " + v["mb"] + "\n death " +
         v["md"] + "\n" + v["i2"] +
         "individual 3\n given Cain\n surname Stone\n sex M\n birth " + v["cb"] +
         "\n christening " + v["cc"] + "\n death " + v["cd"] + "\n burial " + v["cu"] + "\n" +
         v["i3"] + "individual 4\n given Abel\n surname Stone\n sex " + v["as"] + "\n" +
         v["i4"] + "marriage 1\n husband 1\n wife 2\n married " + v["mar"] +
         "\n children 3 4\n" + v["m1"] + v["end"];
}

std::vector<std::string> Texts(const CheckReport& report) {
  std::vector<std::string> texts;
  for (const CheckLine& line : report.lines) texts.emplace_back(LineText(report, line));
  return texts;
}

// Changes the bytes at `offset` of a file of the database (a negative
// length cuts that many bytes off its end instead).
void Patch(const std::string& path, long offset, const std::string& bytes) {
  namespace fs = std::filesystem;
  if (offset < 0) {
    fs::resize_file(path, fs::file_size(path) - size_t(-offset));
    return;
  }
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(offset);
  file.write(bytes.data(), long(bytes.size()));
}

struct Case {
  const char* name;
  std::map<std::string, std::string> family;
  std::vector<std::string> expected;  // the report's lines
  int status;
  // A change to a file after it is made: the file, an offset (or minus the
  // bytes to cut off) and the bytes.
  const char* patchFile = nullptr;
  long patchOffset = 0;
  std::string patchBytes = {};
};

class CheckCases : public ::testing::TestWithParam<Case> {};

TEST_P(CheckCases, ReportsExactlyTheFault) {
  const Case& c = GetParam();
  TempDatabase database = MakeTempDatabase(Family(c.family));
  if (c.patchFile != nullptr) Patch(database.dir + c.patchFile, c.patchOffset, c.patchBytes);
  CheckReport report = CheckDatabase(OpenDatabase(DriveMap{}, database.dir));
  EXPECT_EQ(Texts(report), c.expected);
  EXPECT_EQ(CheckStatus(report), c.status);
}

// Two bytes of a little-endian word.
std::string Word(int value) { return {char(value & 0xFF), char(value >> 8)}; }

const Case kCases[] = {
    {"Whole", {}, {}, 0},
    // Chains that loop.
    {"SiblingLoop",
     {{"i4", " set nextSiblingRef 3\n"}},
     {"marriage 1: its children chain loops back to RIN 3"},
     3},
    {"MarriageLoop",
     {{"end", "marriage 2\n husband 1\n wife 2\n set husbandNextMarriageRef 1\n"}},
     {"RIN 1: its marriage chain loops back to marriage 1"},
     3},
    {"NotesLoop",
     {{"i1", " note " + std::string(300, 'x') + "\n"}, {"end", "note-next 2 1\n"}},
     {"RIN 1: its notes chain loops back to notes record 1"},
     3},
    // Node 1 is the first name stored (Adam); its right branch back to it.
    {"NameTreeLoop", {}, {"NAME2.DAT: node 1: its left branch leads back to node 1, already in the tree"},
     3, "NAME2.DAT", 21, Word(1)},
    // References out of range.
    {"FatherOutOfRange",
     {{"m1", " set husbandRef 999\n"}},
     {"RIN 1: its marriage chain holds marriage 1, which does not name it",
      "marriage 1: the husband refers to RIN 999, above the count of INDIV2.DAT"},
     3},
    {"SurnameBeyondNames",
     {{"i3", " set surnameRef 999\n"}},
     {"RIN 3: the surname refers to name record 999, beyond the end of NAME2.DAT"},
     3},
    {"NameBranchBeyondTheFile", {},
     {"NAME2.DAT: node 1: its right branch refers to node 900, beyond the end of the file"},
     3, "NAME2.DAT", 21 + 19, Word(900)},
    {"NotesRunPastTheFile",
     {{"i1", " note one line\n"}, {"end", "note-next 1 50\n"}},
     {"RIN 1: its notes refer to notes record 50, beyond the end of NOTES2.DAT"},
     3},
    {"DeletedChild",
     {{"as", "D"}},
     {"marriage 1: its children chain holds RIN 4, a deleted record"},
     3},
    // Links that disagree from their two ends.
    {"ChildWithoutParents",
     {{"i4", " set parentsMarriageRef 0\n"}},
     {"marriage 1: its children chain holds RIN 4, which names no parents' marriage"},
     3},
    {"WifeWhoseChainMissesTheMarriage",
     {{"i2", " set marriageRef 0\n"}},
     {"marriage 1 names RIN 2, whose marriage chain does not reach it"},
     3},
    // Sizes and counts.
    {"IndividualsCutShort", {},
     {"INDIV2.DAT counts 4 individuals but holds 3 whole",
      "INDIV2.DAT: its last record, 4, is cut short: 42 of its 92 bytes",
      "marriage 1: its children chain holds RIN 4, which names no parents' marriage"},
     3, "INDIV2.DAT", -50, ""},
    {"RecordBeyondTheCount",
     {{"end", "count INDIV2.DAT 3\n"}},
     {"INDIV2.DAT holds 4 individuals, 1 beyond its count of 3",
      "marriage 1: its children chain refers to RIN 4, above the count of INDIV2.DAT"},
     3},
    // Past what a 16-bit reference can name: reported, and not read.
    {"CountBeyondTheFormat",
     {{"end", "count INDIV2.DAT \"2147483647\"\n"}},
     {"INDIV2.DAT counts 2147483647 records, more than the 65535 that a reference can name; "
      "none past 65535 is read",
      "INDIV2.DAT counts 2147483647 individuals but holds 4 whole"},
     3},
    {"RecordsBeyondTheFormat",
     {{"end", "extra MARR2.DAT 65535\n"}},
     {"MARR2.DAT counts 65536 records, more than the 65535 that a reference can name; none "
      "past 65535 is read",
      "MARR2.DAT holds records past 65535, which no reference can name; they are not read"},
     3},
    {"NameNodeWithoutItsEnd", {},
     {"NAME2.DAT counts 5 name nodes but holds 4 whole",
      "NAME2.DAT: its last record, 5, is cut short: 11 of its 21 bytes"},
     3, "NAME2.DAT", -10, ""},
    // Each date rule at its limit (nothing) and one day past it.
    {"DeathOnTheBirthDay", {{"cd", "1 Jan 1830"}}, {}, 0},
    {"DeathBeforeBirth", {{"cd", "31 Dec 1829"}},
     {"RIN 3: warning: the death (31 Dec 1829) is before the birth (1 Jan 1830)"}, 1},
    {"BurialOnTheBirthDay", {{"cu", "1 Jan 1830"}}, {}, 0},
    {"BurialBeforeBirth", {{"cu", "31 Dec 1829"}},
     {"RIN 3: warning: the burial (31 Dec 1829) is before the birth (1 Jan 1830)"}, 1},
    {"ChristeningTwentyYearsOn", {{"cc", "1 Jan 1850"}}, {}, 0},
    {"ChristeningTooLate", {{"cc", "2 Jan 1850"}},
     {"RIN 3: warning: the christening (2 Jan 1850) is more than 20 years after the birth "
      "(1 Jan 1830)"},
     1},
    {"BurialAYearOn", {{"cd", "1 Jan 1880"}, {"cu", "1 Jan 1881"}}, {}, 0},
    {"BurialTooLate", {{"cd", "1 Jan 1880"}, {"cu", "2 Jan 1881"}},
     {"RIN 3: warning: the burial (2 Jan 1881) is more than 1 year after the death (1 Jan 1880)"},
     1},
    {"MotherTwelve", {{"mb", "1 Jan 1818"}, {"mar", "-"}}, {}, 0},
    {"MotherYoungerThanTwelve", {{"mb", "2 Jan 1818"}, {"mar", "-"}},
     {"RIN 3: warning: born 1 Jan 1830, less than 12 years after the birth of the mother, RIN 2 "
      "(2 Jan 1818)"},
     1},
    {"MotherSixty", {{"cb", "1 Jan 1865"}}, {}, 0},
    {"MotherOlderThanSixty", {{"cb", "2 Jan 1865"}},
     {"RIN 3: warning: born 2 Jan 1865, more than 60 years after the birth of the mother, RIN 2 "
      "(1 Jan 1805)"},
     1},
    {"FatherEighty", {{"cb", "1 Jan 1880"}, {"fd", "1 Jan 1890"}, {"mb", "-"}, {"md", "-"}}, {}, 0},
    {"FatherOlderThanEighty", {{"cb", "2 Jan 1880"}, {"fd", "1 Jan 1890"}, {"mb", "-"}, {"md", "-"}},
     {"RIN 3: warning: born 2 Jan 1880, more than 80 years after the birth of the father, RIN 1 "
      "(1 Jan 1800)"},
     1},
    {"BornOnTheMothersDeath", {{"md", "1 Jan 1830"}}, {}, 0},
    {"BornAfterTheMothersDeath", {{"md", "31 Dec 1829"}},
     {"RIN 3: warning: born 1 Jan 1830, after the death of the mother, RIN 2 (31 Dec 1829)"}, 1},
    {"BornAYearAfterTheFathersDeath", {{"fd", "1 Jan 1829"}}, {}, 0},
    {"BornTooLongAfterTheFathersDeath", {{"fd", "31 Dec 1828"}},
     {"RIN 3: warning: born 1 Jan 1830, more than 1 year after the death of the father, RIN 1 "
      "(31 Dec 1828)"},
     1},
    {"MarriedOnTheBirthDay", {{"mar", "1 Jan 1805"}}, {}, 0},
    {"MarriedBeforeBirth", {{"mar", "31 Dec 1804"}},
     {"marriage 1: warning: married 31 Dec 1804, before the birth of the wife, RIN 2 (1 Jan 1805)"},
     1},
    {"MarriedOnTheDeathDay", {{"mar", "1 Jan 1870"}, {"cb", "-"}}, {}, 0},
    {"MarriedAfterDeath", {{"mar", "2 Jan 1870"}, {"cb", "-"}},
     {"marriage 1: warning: married 2 Jan 1870, after the death of the husband, RIN 1 "
      "(1 Jan 1870)"},
     1},
    // What the stored dates still allow is never reported.
    {"AboutYearAgainstTheNext", {{"cd", "ABT 1829"}}, {}, 0},
    {"DualYear", {{"cb", "5 Jan 1830"}, {"cd", "10 Feb 1829/30"}}, {}, 0},
    {"BeforeAYear", {{"cb", "BEF 1830"}, {"cd", "1829"}}, {}, 0},
    {"AfterAYear", {{"cd", "AFT 1820"}}, {}, 0},
    {"MonthOnly", {{"cb", "15 Jan 1830"}, {"cd", "Jan 1830"}}, {}, 0},
    {"StatusWord", {{"cd", "STILLBORN"}, {"cu", "1 Jan 1700"}},
     {"RIN 3: warning: the burial (1 Jan 1700) is before the birth (1 Jan 1830)"}, 1},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, CheckCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseCheck, SummaryAndRowsNameTheKinds) {
  TempDatabase database =
      MakeTempDatabase(Family({{"i4", " set nextSiblingRef 3\n"}, {"cd", "31 Dec 1829"}}));
  CheckReport report = CheckDatabase(OpenDatabase(DriveMap{}, database.dir));
  EXPECT_EQ(SummaryLine(report),
            "Summary: damage 1 (loop 1), warnings 1 (death-before-birth 1)");
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_EQ(TsvRow(report, report.lines[0]),
            "warning\tdeath-before-birth\tINDIV2.DAT\t3\tRIN 3: warning: the death (31 Dec 1829) "
            "is before the birth (1 Jan 1830)");
  EXPECT_EQ(TsvRow(report, report.lines[1]),
            "damage\tloop\tMARR2.DAT\t1\tmarriage 1: its children chain loops back to RIN 3");
}

TEST(DatabaseCheck, SampleDatabaseMatchesTheGoldenReport) {
  CheckReport report = CheckDatabase(OpenDatabase(DriveMap{}, kSample));
  std::string text;
  for (const CheckLine& line : report.lines) text += std::string(LineText(report, line)) + "\n";
  text += SummaryLine(report) + "\n";
  if (std::getenv("BRISVANE_WRITE_GOLDEN") != nullptr) {
    std::ofstream(kGolden, std::ios::binary) << text;
  }
  EXPECT_EQ(text, ReadHostFile(kGolden));
}

}  // namespace
}  // namespace brisvane
