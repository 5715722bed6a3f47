// Accepted warnings: the lines of a file that name warnings take them out
// of the report, counted as accepted; lines that name none are stale.
// Also the check of a set of people.
#include "research/accepted.h"

#include <gtest/gtest.h>

#include "pafmake/pafmake.h"

namespace brisvane {
namespace {

// Ann's death before her birth (RIN 1) and Bo, linked to nobody (RIN 2);
// marriage 1 before the birth of its wife, Cy (RIN 3), whose husband is Dan
// (RIN 4); and a reference beyond the count (damage).
const char* const kDatabase =
    "individual 1\n given Ann\n sex F\n birth 1 Jan 1850\n death 1 Jan 1849\n"
    "individual 2\n given Bo\n sex M\n"
    "individual 3\n given Cy\n sex F\n birth 1 Jan 1830\n set surnameRef 999\n"
    "individual 4\n given Dan\n sex M\n birth 1 Jan 1828\n"
    "individual 5\n given Eli\n sex M\n"
    "marriage 1\n husband 4\n wife 3\n married 1 Jan 1829\n"
    "marriage 2\n husband 5\n wife 1\n";

// The report's lines as they are shown, in order, so that comparing two lists checks the wording,
// the order and the number of lines at once.
std::vector<std::string> Texts(const CheckReport& report) {
  std::vector<std::string> texts;
  for (const CheckLine& line : report.lines) texts.emplace_back(LineText(report, line));
  return texts;
}

// Runs one report through several accepted texts: both forms of line, tabs and blanks as
// separators, a "#" line, an empty line and a CR before the LF. The stale case has five lines that
// each miss for a different reason; its third has the right kind and record, but the marriage's
// warning lies in MARR2.DAT, not INDIV2.DAT.
TEST(AcceptedWarnings, AcceptedLeaveTheReportStaleAreListed) {
  TempDatabase database = MakeTempDatabase(kDatabase);
  CheckReport report = CheckDatabase(OpenDatabase(DriveMap{}, database.dir));
  // The three are RIN 1's death before birth, RIN 2 linked to nobody, and marriage 1 before its
  // wife's birth. The cases below count down from this number.
  ASSERT_EQ(report.warnings, 3);
  const struct {
    const char* name;
    // The text of the accepted file itself, not its name; the name is "accepted.txt" throughout.
    const char* file;
    // The lines expected to stay in the report, damage included.
    std::vector<std::string> left;
    int accepted;
    std::vector<std::string> stale;
  } cases[] = {
      {"nothing accepted", "", Texts(report), 0, {}},
      {"RIN and kind, and a whole row",
       "# looked into, 1996\n1\tdeath-before-birth\n"
       "warning\tmarriage-before-birth\tMARR2.DAT\t1\tmarriage 1: warning: ...\r\n",
       {"RIN 2: warning: linked to nobody (no parents, no marriage)",
        "RIN 3: the surname refers to name record 999, beyond the end of NAME2.DAT"},
       2,
       {}},
      {"separated by blanks", "2 unlinked\n\n",
       {"RIN 1: warning: the death (1 Jan 1849) is before the birth (1 Jan 1850)",
        "RIN 3: the surname refers to name record 999, beyond the end of NAME2.DAT",
        "marriage 1: warning: married 1 Jan 1829, before the birth of the wife, RIN 3 "
        "(1 Jan 1830)"},
       1,
       {}},
      {"stale: another RIN, another kind, another file, damage, no warning at all",
       "3\tdeath-before-birth\n1\tunlinked\n"
       "warning\tmarriage-before-birth\tINDIV2.DAT\t1\t\n3\tname\nnonsense\n",
       Texts(report),
       0,
       {"accepted.txt line 1: \"3 death-before-birth\" names no current warning",
        "accepted.txt line 2: \"1 unlinked\" names no current warning",
        "accepted.txt line 3: \"warning marriage-before-birth INDIV2.DAT 1 \" names no current "
        "warning",
        "accepted.txt line 4: \"3 name\" names no current warning",
        "accepted.txt line 5: \"nonsense\" names no current warning"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case works on a copy, since ApplyAccepted erases lines; `report` must stay whole for
    // the next case and for the counts compared with it.
    CheckReport applied = report;
    ApplyAccepted(applied, c.file, "accepted.txt");
    EXPECT_EQ(Texts(applied), c.left);
    EXPECT_EQ(applied.accepted, c.accepted);
    // The warnings are recounted after the erase: with two accepted, 3 - 2 leaves 1.
    EXPECT_EQ(applied.warnings, report.warnings - c.accepted);
    // Damage stays at 1 in every case, even where the line "3\tname" names the damaged record.
    EXPECT_EQ(applied.damage, 1);
    EXPECT_EQ(applied.stale, c.stale);
  }
  // One line that matches and one that doesn't, to see both counts in the summary: of 3 warnings 1
  // is accepted, leaving 2, and RIN 9 is stale.
  CheckReport applied = report;
  ApplyAccepted(applied, "1\tdeath-before-birth\n9\tunlinked\n", "accepted.txt");
  EXPECT_EQ(SummaryLine(applied),
            "Summary: damage 1 (reference 1), warnings 2 (marriage-before-birth 1, unlinked 1), "
            "accepted 1, stale 1");
}

// Checks a set that starts from Cy, RIN 3, in the same database. The warnings of RIN 1 and RIN 2
// drop out, while marriage 1 stays in through its wife, and so does the damage in Cy's own record.
TEST(CheckOfASet, KeepsItsPeopleAndTheirMarriages) {
  TempDatabase database = MakeTempDatabase(kDatabase);
  std::vector<int32_t> refused;
  SetRequest cy;
  ASSERT_TRUE(ParseSetRequest("3:0", SetDirection::kAncestors, cy));
  const CheckReport report =
      CheckDatabase(OpenDatabase(DriveMap{}, database.dir), CheckOptions{{cy}}, refused);
  EXPECT_EQ(Texts(report),
            (std::vector<std::string>{
                "RIN 3: the surname refers to name record 999, beyond the end of NAME2.DAT",
                "marriage 1: warning: married 1 Jan 1829, before the birth of the wife, RIN 3 "
                "(1 Jan 1830)"}));
  EXPECT_EQ(report.warnings, 1);
  EXPECT_EQ(report.damage, 1);
  // The database made above has individuals 1 to 5, so 99 names nobody.
  SetRequest nobody{SetDirection::kAncestors, 99, -1};
  // The report is dropped here; what counts is that the RIN comes back in `refused`.
  CheckDatabase(OpenDatabase(DriveMap{}, database.dir), CheckOptions{{nobody}}, refused);
  EXPECT_EQ(refused, (std::vector<int32_t>{99}));
}

}  // namespace
}  // namespace brisvane
