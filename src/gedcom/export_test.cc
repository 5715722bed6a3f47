// The export of whole databases: the fixture database against its golden
// GEDCOM file, the sample database, and damaged databases, which must give
// a whole file whose every pointer names a record, with each problem
// reported once.
//
// To regenerate the golden file after a deliberate change, run
//   BRISVANE_WRITE_GOLDEN=1 <build>/export_test
// then check the differences by hand before keeping it.
#include "gedcom/export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testsupport/gedcom_check.h"
#include "pafmake/pafmake.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

const std::string kTestData = BRISVANE_SOURCE_DIR "/src/gedcom/testdata/";
const std::string kSample = BRISVANE_BINARY_DIR "/sample/";

struct Exported {
  std::string text;
  std::vector<std::string> problems;
  std::vector<GedcomLine> lines;
};

// Exports the database in `dir`, checking the grammar of every line and
// that every pointer and link resolves.
Exported Export(const std::string& dir) {
  EnvGuard today("BRISVANE_TODAY", "03-09-1996");
  GedcomProblems problems;
  Exported result;
  result.text = ExportDatabase(OpenDatabase(dir), problems).bytes;
  result.problems = problems.messages;
  std::string why;
  EXPECT_TRUE(ParseGedcomText(result.text, result.lines, why)) << why;
  GedcomLinkCheck links = CheckLinks(result.lines);
  EXPECT_EQ(links.dangling, std::vector<std::string>{});
  EXPECT_EQ(links.oneSided, std::vector<std::string>{});
  if (!result.lines.empty()) {
    EXPECT_EQ(result.lines.front().tag, "HEAD");
    EXPECT_EQ(result.lines.back().tag, "TRLR");
  }
  return result;
}

Exported ExportDescription(const std::string& description) {
  TempDatabase database = MakeTempDatabase(description);
  return Export(database.dir);
}

// The xrefs of the records with `tag`, in file order.
std::vector<std::string> Records(const Exported& exported, const std::string& tag) {
  std::vector<std::string> xrefs;
  for (const GedcomLine& line : exported.lines) {
    if (line.level == 0 && line.tag == tag) xrefs.push_back(line.xref);
  }
  return xrefs;
}

// The level-1 lines of record `xref` as "TAG value".
std::vector<std::string> RecordLines(const Exported& exported, const std::string& xref) {
  std::vector<std::string> lines;
  bool inside = false;
  for (const GedcomLine& line : exported.lines) {
    if (line.level == 0) inside = line.xref == xref;
    if (inside && line.level == 1) lines.push_back(line.tag + " " + line.value);
  }
  return lines;
}

std::string Description(const std::string& file) {
  std::string text = ReadHostFile(kTestData + file);
  EXPECT_FALSE(text.empty()) << file;
  return text;
}

// The golden file has "VERSION" where the program's version stands.
std::string WithoutVersion(std::string text) {
  const std::string version = "1 SOUR BRISVANE\r\n2 VERS " BRISVANE_VERSION "\r\n";
  size_t at = text.find(version);
  if (at != std::string::npos) {
    text.replace(at, version.size(), "1 SOUR BRISVANE\r\n2 VERS VERSION\r\n");
  }
  return text;
}

TEST(GedcomExport, FixtureMatchesTheGoldenFile) {
  Exported exported = ExportDescription(Description("export.paf.txt"));
  const std::string text = WithoutVersion(exported.text);
  const std::string path = kTestData + "export.ged";
  const char* regenerate = std::getenv("BRISVANE_WRITE_GOLDEN");
  if (regenerate != nullptr && *regenerate != '\0' && *regenerate != '0') {
    std::ofstream(path, std::ios::binary) << text;
    GTEST_SKIP() << "wrote " << path;
  }
  EXPECT_EQ(text, ReadHostFile(path)) << "differs from " << path;
  // The child that two children chains reach is the one problem.
  EXPECT_EQ(exported.problems,
            std::vector<std::string>{"marriage 4: its children chain holds RIN 5, whose "
                                     "parents' marriage is marriage 1"});
}

TEST(GedcomExport, GoldenFileObeysTheLineGrammar) {
  const std::string text = ReadHostFile(kTestData + "export.ged");
  ASSERT_FALSE(text.empty());
  std::vector<GedcomLine> lines;
  std::string why;
  EXPECT_TRUE(ParseGedcomText(text, lines, why)) << why;
  GedcomLinkCheck links = CheckLinks(lines);
  EXPECT_EQ(links.dangling, std::vector<std::string>{});
  EXPECT_EQ(links.oneSided, std::vector<std::string>{});
}

// Every individual but the deleted one, and every marriage, as a record.
TEST(GedcomExport, SampleDatabaseWhole) {
  ASSERT_TRUE(std::filesystem::exists(kSample + "INDIV2.DAT"))
      << "the sample database is missing: build the target sample_database";
  Exported exported = Export(kSample);
  EXPECT_EQ(exported.problems, std::vector<std::string>{});
  std::vector<std::string> individuals = Records(exported, "INDI");
  std::vector<std::string> expected;
  for (int rin = 1; rin <= 31; ++rin) expected.push_back("I" + std::to_string(rin));
  EXPECT_EQ(individuals, expected);  // RIN 32 is deleted
  EXPECT_EQ(Records(exported, "FAM").size(), 10u);
  EXPECT_EQ(Records(exported, "SUBM"), std::vector<std::string>{"U1"});
}

TEST(GedcomExport, TitleBeforeOrAfterTheName) {
  const struct {
    const char* title;
    const char* tag;
  } cases[] = {{"Jr", "NSFX"},   {"Sr.", "NSFX"}, {"III", "NSFX"},    {"Esq", "NSFX"},
               {"Dr", "NPFX"},   {"dr.", "NPFX"}, {"Rev. Dr", "NPFX"}, {"Capt", "NPFX"},
               {"SIR", "NPFX"},  {"Drs", "NSFX"}, {"", "NSFX"}};
  for (const auto& c : cases) EXPECT_EQ(TitleTag(c.title), c.tag) << c.title;
}

TEST(GedcomExport, NamesOfEveryShape) {
  Exported exported = ExportDescription(
      "individual 1\n given Mary\n sex F\n"
      "individual 2\n surname Smith\n title Jr\n sex M\n"
      "individual 3\n sex F\n"
      "individual 4\n given \"  Ann  \" - Lou\n surname \" de la Mare\"\n title Dr\n sex f\n"
      "individual 6\n sex M\n");
  EXPECT_EQ(RecordLines(exported, "I1"), (std::vector<std::string>{"NAME Mary", "SEX F", "RIN 1"}));
  EXPECT_EQ(RecordLines(exported, "I2"),
            (std::vector<std::string>{"NAME /Smith/ Jr", "SEX M", "RIN 2"}));
  EXPECT_EQ(RecordLines(exported, "I3"), (std::vector<std::string>{"SEX F", "RIN 3"}));
  EXPECT_EQ(RecordLines(exported, "I4"),
            (std::vector<std::string>{"NAME Dr Ann Lou /de la Mare/", "SEX U", "RIN 4"}));
  // A record that was never filled in (all zeros) is an individual too.
  EXPECT_EQ(RecordLines(exported, "I5"), (std::vector<std::string>{"SEX U", "RIN 5"}));
}

// The notes as the worksheet's notes section holds them: control
// characters as the PC shows them, blanks kept, "@" doubled; notes of
// nothing but empty lines give no NOTE.
TEST(GedcomExport, NotesAsTheWorksheetHoldsThem) {
  Exported exported = ExportDescription(
      "individual 1\n sex M\n note-bytes 00 41 07 42 09 43 00 01 20 20 40 78 00 00 00\n"
      " note-end none\n"
      "individual 2\n sex F\n note\n note\n"
      "individual 3\n sex F\n note first\n note\n note not on the worksheet\n");
  auto notes = [&](const std::string& xref) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const GedcomLine& line : exported.lines) {
      if (line.level == 0) inside = line.xref == xref;
      if (inside && line.level >= 1 && (line.tag == "NOTE" || line.tag == "CONT")) {
        lines.push_back(line.tag + (line.value.empty() ? "" : " " + line.value));
      }
    }
    return lines;
  };
  EXPECT_EQ(notes("I1"), (std::vector<std::string>{"NOTE A•B○C", "CONT", "CONT   @@x"}));
  EXPECT_EQ(notes("I2"), std::vector<std::string>{});
  // An empty line in the chain's last record ends the notes, there as here.
  EXPECT_EQ(notes("I3"), std::vector<std::string>{"NOTE first"});
  EXPECT_EQ(exported.problems, std::vector<std::string>{});
}

// Damaged databases: the export ends, every pointer resolves (checked in
// Export), and each problem is reported once.
struct DamageCase {
  const char* name;
  std::string description;
  std::vector<std::string> problems;
  std::vector<std::string> individuals;  // INDI records written
  std::vector<std::string> families;     // FAM records written
};

class GedcomDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(GedcomDamage, WritesEverythingThatResolves) {
  const DamageCase& c = GetParam();
  Exported exported = ExportDescription(c.description);
  EXPECT_EQ(exported.problems, c.problems);
  EXPECT_EQ(Records(exported, "INDI"), c.individuals);
  EXPECT_EQ(Records(exported, "FAM"), c.families);
}

// A couple (RINs 1 and 2) with two children (3 and 4) in marriage 1; each
// `extra` text is added to the record of that number (0-3 the individuals
// 1-4, 4 the marriage), `more` after it all.
std::string Family(std::vector<std::string> extra, const std::string& more = "") {
  extra.resize(5);
  const char* const people[4] = {" given Karl\n sex M\n note Karl's notes\n",
                                 " given Elin\n sex F\n", " given Nils\n sex M\n",
                                 " given Anna\n sex F\n"};
  std::string text;
  for (int i = 0; i < 4; ++i) {
    text += "individual " + std::to_string(i + 1) + "\n" + people[i] + extra[size_t(i)];
  }
  return text + "marriage 1\n husband 1\n wife 2\n children 3 4\n" + extra[4] + more;
}

const std::vector<std::string> kAll = {"I1", "I2", "I3", "I4"};

INSTANTIATE_TEST_SUITE_P(
    Databases, GedcomDamage,
    ::testing::Values(
        DamageCase{"SiblingLoop", Family({"", "", "", " set nextSiblingRef 3\n"}),
                   {"marriage 1: its children chain loops back to RIN 3"},
                   kAll,
                   {"F1"}},
        DamageCase{"MarriageChainLoop",
                   Family({}, "marriage 2\n husband 1\n wife 2\n set husbandNextMarriageRef 1\n"
                              " set wifeNextMarriageRef 2\n"),
                   {"RIN 1: its marriage chain loops back to marriage 1",
                    "RIN 2: its marriage chain loops back to marriage 2"},
                   kAll,
                   {"F1", "F2"}},
        DamageCase{"NotesLoop", Family({}, "note-next 1 1\n"),
                   {"RIN 1: its notes chain loops back to notes record 1"},
                   kAll,
                   {"F1"}},
        DamageCase{"HusbandAboveTheCount", Family({"", "", "", "", " set husbandRef 999\n"}),
                   {"marriage 1: the husband refers to RIN 999, above the count of INDIV2.DAT",
                    "RIN 1: its marriage chain holds marriage 1, which does not name it"},
                   kAll,
                   {"F1"}},
        DamageCase{"ReferencesBeyondTheEnds",
                   Family({" set birthPlace2 900\n", " set notesRef 40\n",
                           " set parentsMarriageRef 7\n",
                           " set parentsMarriageRef 3\n set nextSiblingRef 6\n"},
                          "count INDIV2.DAT 6\ncount MARR2.DAT 3\n"),
                   {"INDIV2.DAT counts 6 individuals but holds 4; the others are not written",
                    "MARR2.DAT counts 3 marriages but holds 1; the others are not written",
                    "marriage 1: its children chain refers to RIN 6, beyond the end of INDIV2.DAT",
                    "RIN 3: its parents' marriage refers to marriage 7, above the count of "
                    "MARR2.DAT",
                    "RIN 4: its parents' marriage refers to marriage 3, beyond the end of "
                    "MARR2.DAT",
                    "marriage 1: its children chain holds RIN 3, whose parents' marriage is "
                    "marriage 7",
                    "marriage 1: its children chain holds RIN 4, whose parents' marriage is "
                    "marriage 3",
                    "RIN 1: part 2 of the birth place refers to name record 900, beyond the end "
                    "of NAME2.DAT",
                    "RIN 2: its notes refer to notes record 40, beyond the end of NOTES2.DAT"},
                   kAll,
                   {"F1"}},
        DamageCase{"DeletedSpouseAndChild",
                   "individual 1\n given Karl\n sex M\nindividual 2\n given Elin\n sex D\n"
                   "individual 3\n given Nils\n sex M\nindividual 4\n given Anna\n sex D\n"
                   "marriage 1\n husband 1\n wife 2\n children 3 4\n",
                   {"marriage 1: the wife, RIN 2, is a deleted record",
                    "marriage 1: its children chain holds RIN 4, a deleted record"},
                   {"I1", "I3"},
                   {"F1"}},
        DamageCase{"MarriageWithoutPartners",
                   Family({"", "", "", "", " set husbandRef 0\n set wifeRef 0\n"}),
                   {"RIN 1: its marriage chain holds marriage 1, which does not name it",
                    "RIN 2: its marriage chain holds marriage 1, which does not name it",
                    "RIN 3: its parents' marriage, marriage 1, names neither husband nor wife",
                    "RIN 4: its parents' marriage, marriage 1, names neither husband nor wife"},
                   kAll,
                   {}},
        DamageCase{"ChainsThatMissALink",
                   Family({"", "", "", "", " set husbandNextMarriageRef 0\n set firstChildRef 4\n"},
                          "marriage 2\n husband 1\n wife 2\n"),
                   {"marriage 2 names RIN 1, whose marriage chain does not reach it",
                    "RIN 3 names marriage 1 as its parents' marriage, whose children chain "
                    "does not hold it"},
                   kAll,
                   {"F1", "F2"}}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisvane
