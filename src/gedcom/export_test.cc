// The export of whole databases: the fixture database against its golden
// GEDCOM file, the sample database, and damaged databases, which must give
// a whole file whose every pointer names a record, with each problem
// reported once.
//
// To regenerate the golden files after a deliberate change, run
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
  bool lost = false;  // a problem lost data (exit status 1)
  std::vector<GedcomLine> lines;
};

// Checks the grammar of every line of `text`, in the form of `version`.
bool ParseVersionText(std::string_view text, GedcomVersion version,
                      std::vector<GedcomLine>& lines, std::string& why) {
  return version == GedcomVersion::k551 ? ParseGedcomText(text, lines, why)
                                        : CheckGedcom7Text(text, lines, why);
}

// Exports the database in `dir`, checking the grammar of every line and
// that every pointer and link resolves.
Exported Export(const std::string& dir, GedcomVersion version = GedcomVersion::k551) {
  DataProblems problems;
  Exported result;
  result.text = ExportDatabase(OpenDatabase(dir), problems, version, "03-09-1996").bytes;
  for (const DataProblem& problem : problems.list) result.problems.push_back(problem.text);
  result.lost = problems.lost;
  std::string why;
  EXPECT_TRUE(ParseVersionText(result.text, version, result.lines, why)) << why;
  GedcomLinkCheck links = CheckLinks(result.lines);
  EXPECT_EQ(links.dangling, std::vector<std::string>{});
  EXPECT_EQ(links.oneSided, std::vector<std::string>{});
  if (!result.lines.empty()) {
    EXPECT_EQ(result.lines.front().tag, "HEAD");
    EXPECT_EQ(result.lines.back().tag, "TRLR");
  }
  return result;
}

Exported ExportDescription(const std::string& description,
                           GedcomVersion version = GedcomVersion::k551) {
  TempDatabase database = MakeTempDatabase(description);
  return Export(database.dir, version);
}

// The xrefs of the records with `tag`, in file order.
std::vector<std::string> Records(const Exported& exported, const std::string& tag) {
  std::vector<std::string> xrefs;
  for (const GedcomLine& line : exported.lines) {
    if (line.level == 0 && line.tag == tag) xrefs.push_back(line.xref);
  }
  return xrefs;
}

// The lines of record `xref` at levels 1 to `deepest` as "TAG value"
// ("TAG" alone without a value), each deeper level indented by a blank.
std::vector<std::string> RecordLines(const Exported& exported, const std::string& xref,
                                     int deepest = 1) {
  std::vector<std::string> lines;
  bool inside = false;
  for (const GedcomLine& line : exported.lines) {
    if (line.level == 0) inside = line.xref == xref;
    if (inside && line.level >= 1 && line.level <= deepest) {
      lines.push_back(std::string(size_t(line.level - 1), ' ') + line.tag +
                      (line.value.empty() && deepest > 1 ? "" : " " + line.value));
    }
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

// The golden file of each form of GEDCOM.
struct GoldenCase {
  const char* file;
  GedcomVersion version;
};
const GoldenCase kGoldenFiles[] = {{"export.ged", GedcomVersion::k551},
                                   {"export7.ged", GedcomVersion::k70}};

TEST(GedcomExport, FixtureMatchesTheGoldenFiles) {
  for (const GoldenCase& golden : kGoldenFiles) {
    Exported exported = ExportDescription(Description("export.paf.txt"), golden.version);
    const std::string text = WithoutVersion(exported.text);
    const std::string path = kTestData + golden.file;
    const char* regenerate = std::getenv("BRISVANE_WRITE_GOLDEN");
    if (regenerate != nullptr && *regenerate != '\0' && *regenerate != '0') {
      std::ofstream(path, std::ios::binary) << text;
      continue;
    }
    EXPECT_EQ(text, ReadHostFile(path)) << "differs from " << path;
    // The child that two children chains reach is the one problem.
    EXPECT_EQ(exported.problems,
              std::vector<std::string>{"marriage 4: its children chain holds RIN 5, whose "
                                       "parents' marriage is marriage 1"});
  }
}

TEST(GedcomExport, GoldenFilesObeyTheLineGrammar) {
  for (const GoldenCase& golden : kGoldenFiles) {
    const std::string text = ReadHostFile(kTestData + golden.file);
    ASSERT_FALSE(text.empty()) << golden.file;
    std::vector<GedcomLine> lines;
    std::string why;
    EXPECT_TRUE(ParseVersionText(text, golden.version, lines, why)) << golden.file << ": " << why;
    GedcomLinkCheck links = CheckLinks(lines);
    EXPECT_EQ(links.dangling, std::vector<std::string>{}) << golden.file;
    EXPECT_EQ(links.oneSided, std::vector<std::string>{}) << golden.file;
  }
}

// The version 7.0 check refuses what 5.5.1 allows and 7.0 does not.
TEST(GedcomExport, Gedcom7CheckRefusesTheOlderForms) {
  const std::string head = "\xEF\xBB\xBF" "0 HEAD\r\n1 GEDC\r\n2 VERS 7.0\r\n";
  const std::string trailer = "0 TRLR\r\n";
  const struct {
    const char* lines;
    bool good;
  } cases[] = {
      {"0 @I1@ INDI\r\n1 NOTE a@b and @@x\r\n2 CONT @@starts\r\n", true},
      {"0 @I1@ INDI\r\n1 BIRT\r\n2 DATE\r\n3 PHRASE 5 Jan\r\n", true},
      {"0 @I1@ INDI\r\n1 BIRT\r\n2 DATE ABT 10 FEB 1751\r\n", true},
      {"0 @I1@ INDI\r\n1 NOTE @starts\r\n", false},
      {"0 @I1@ INDI\r\n1 NOTE a\r\n2 CONC b\r\n", false},
      {"0 @I1@ INDI\r\n1 RIN 1\r\n", false},
      {"0 @I1@ INDI\r\n1 BIRT\r\n2 DATE 10 FEB 1750/51\r\n", false},
      {"0 @I1@ INDI\r\n1 BIRT\r\n2 DATE INT 1890 (5 1890)\r\n", false},
      {"0 @I1@ INDI\r\n1 BIRT\r\n2 DATE (5 Jan)\r\n", false},
      {"0 @I1@ INDI\r\n1 BIRT\r\n2 PLAC X\r\n3 PHRASE Y\r\n", false},
      {"0 @i1@ INDI\r\n", false},
  };
  for (const auto& c : cases) {
    std::vector<GedcomLine> lines;
    std::string why;
    EXPECT_EQ(CheckGedcom7Text(head + c.lines + trailer, lines, why), c.good) << c.lines;
  }
  std::vector<GedcomLine> lines;
  std::string why;
  EXPECT_FALSE(CheckGedcom7Text("0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n" + trailer, lines, why));
  EXPECT_FALSE(CheckGedcom7Text(head + "1 CHAR UTF-8\r\n" + trailer, lines, why));
  EXPECT_FALSE(CheckGedcom7Text(head.substr(3) + trailer, lines, why));  // no mark
}

// The first bytes of each version: 7.0 begins with the byte order mark,
// 5.5.1 (which says its character set in CHAR) without it.
TEST(GedcomExport, OnlyTheSevenFileBeginsWithTheMark) {
  const std::string description = "individual 1\n given Verena\n surname Kündig\n sex F\n";
  EXPECT_EQ(ExportDescription(description, GedcomVersion::k70).text.substr(0, 11),
            "\xEF\xBB\xBF" "0 HEAD\r\n");
  EXPECT_EQ(ExportDescription(description).text.substr(0, 8), "0 HEAD\r\n");
}

// Every place has its four parts, each where PLAC.FORM puts it, the empty
// ones empty between the commas; a comma inside a part is its look-alike,
// so that the count stays four, and a warning.
TEST(GedcomExport, PlacesWithAllFourParts) {
  const std::string comma = "\xEF\xBC\x8C";
  const struct {
    const char* place;       // the four parts, as a description gives them
    const char* set;         // a part set to name record 1, the given name
    std::string plac;        // "" for no PLAC line
  } cases[] = {
      {"Thalwil, Horgen, Zürich, Switzerland", "", "Thalwil, Horgen, Zürich, Switzerland"},
      {"Thalwil", "", "Thalwil, , , "},
      {"Dayton, Montgomery, Ohio", "", "Dayton, Montgomery, Ohio, "},
      {"Thalwil, , Zürich, Switzerland", "", "Thalwil, , Zürich, Switzerland"},
      {", Montgomery", "", ", Montgomery, , "},
      {", , , USA", "", ", , , USA"},
      {"", "", ""},
      {", Horgen", "1", "St. Gallen" + comma + " Stadt, Horgen, , "},
      {"Thalwil, Horgen", "3", "Thalwil, Horgen, St. Gallen" + comma + " Stadt, "},
  };
  for (const auto& c : cases) {
    for (GedcomVersion version : {GedcomVersion::k551, GedcomVersion::k70}) {
      std::string description =
          std::string("individual 1\n given \"St. Gallen, Stadt\"\n sex F\n birth 1890 @ ") +
          c.place + "\n";
      if (*c.set != '\0') description += std::string(" set birthPlace") + c.set + " 1\n";
      Exported exported = ExportDescription(description, version);
      std::vector<std::string> lines = RecordLines(exported, "I1", 2);
      std::erase_if(lines, [](const std::string& line) { return line.rfind(" PLAC", 0) != 0; });
      EXPECT_EQ(lines, c.plac.empty() ? std::vector<std::string>{}
                                      : std::vector<std::string>{" PLAC " + c.plac})
          << c.place;
      EXPECT_FALSE(exported.lost) << c.place;  // a comma is a warning: status 0
      const std::vector<std::string> told =
          *c.set == '\0' ? std::vector<std::string>{}
                         : std::vector<std::string>{
                               std::string("RIN 1: part ") + c.set +
                               " of the birth place, \"St. Gallen, Stadt\", holds a comma, "
                               "written as \"" + comma +
                               "\" so that the place keeps its four parts"};
      EXPECT_EQ(exported.problems, told) << c.place;
    }
  }
}

// The header names the four levels as an importer that builds a place
// hierarchy knows them.
TEST(GedcomExport, PlaceFormNamesFourLevels) {
  Exported exported = ExportDescription("individual 1\n sex F\n");
  bool found = false;
  for (size_t i = 0; i + 1 < exported.lines.size(); ++i) {
    if (exported.lines[i].level == 1 && exported.lines[i].tag == "PLAC") {
      EXPECT_EQ(exported.lines[i + 1].tag, "FORM");
      EXPECT_EQ(exported.lines[i + 1].value, "City, County, State, Country");
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

// Years below 100: three digits in 5.5.1, as its grammar asks; 7.0's
// grammar takes any number of digits.
TEST(GedcomExport, EarlyYearsInEachVersion) {
  const struct {
    const char* date;
    const char* v551;
    const char* v70;
  } cases[] = {{"1 Jun 5", "1 JUN 005", "1 JUN 5"},
               {"Feb 1", "FEB 001", "FEB 1"},
               {"ABT 87", "ABT 087", "ABT 87"},
               {"10 Feb 45/46", "10 FEB 045/46", "10 FEB 46"},
               {"1 Jan 100", "1 JAN 100", "1 JAN 100"}};
  for (const auto& c : cases) {
    const std::string description = std::string("individual 1\n sex F\n birth ") + c.date + "\n";
    for (GedcomVersion version : {GedcomVersion::k551, GedcomVersion::k70}) {
      Exported exported = ExportDescription(description, version);
      std::vector<std::string> lines = RecordLines(exported, "I1", 2);
      std::erase_if(lines, [](const std::string& line) { return line.rfind(" DATE", 0) != 0; });
      EXPECT_EQ(lines, std::vector<std::string>{std::string(" DATE ") +
                                                (version == GedcomVersion::k551 ? c.v551 : c.v70)})
          << c.date;
    }
  }
}

// A family none of whose members is written is left out (LifeLines stops
// at a family without members), counted in the last line; a family with a
// member left is written with what is left.
TEST(GedcomExport, FamiliesWithNoMemberLeftOut) {
  const struct {
    const char* marriage;   // the marriage's own lines
    bool written;
    const char* problem;    // the family's own problem, "" for none
    bool lost;              // the family's own problem loses data
  } cases[] = {
      {" husband 1\n wife 2\n", true, "", false},
      {" husband 1\n set wifeRef 999\n", true, "", true},
      {" husband 3\n", false,
       "marriage 1: neither its husband, its wife nor a child is written; the family is left "
       "out",
       false},
      {" set husbandRef 999\n", false,
       "marriage 1: neither its husband, its wife nor a child is written; the family is left "
       "out",
       false},
      {" husband 3\n married 1890 @ Dayton\n", false,
       "marriage 1: neither its husband, its wife nor a child is written; the family is left "
       "out, its marriage date and place with it",
       true},
      {" husband 3\n children 2\n", true, "", false},
  };
  for (const auto& c : cases) {
    for (GedcomVersion version : {GedcomVersion::k551, GedcomVersion::k70}) {
      Exported exported = ExportDescription(
          std::string("individual 1\n sex M\nindividual 2\n sex F\nindividual 3\n sex D\n"
                      "marriage 1\n") +
              c.marriage,
          version);
      EXPECT_EQ(Records(exported, "FAM"),
                c.written ? std::vector<std::string>{"F1"} : std::vector<std::string>{})
          << c.marriage;
      if (*c.problem == '\0') {
        for (const std::string& problem : exported.problems) {
          EXPECT_EQ(problem.find("left out"), std::string::npos) << c.marriage << problem;
        }
      } else {
        ASSERT_GE(exported.problems.size(), 2u) << c.marriage;
        EXPECT_EQ(exported.problems[exported.problems.size() - 2], c.problem);
        EXPECT_EQ(exported.problems.back(),
                  "left out of the file: 1 family with no member in it");
      }
      if (c.lost) {
        EXPECT_TRUE(exported.lost) << c.marriage;
      }
    }
  }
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
  EXPECT_EQ(Records(exported, "SUBM"), std::vector<std::string>{"X1"});
  Exported seven = Export(kSample, GedcomVersion::k70);
  EXPECT_EQ(Records(seven, "INDI"), expected);
  EXPECT_EQ(Records(seven, "FAM").size(), 10u);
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

// The NAME line holds the given names and the surname, never the title,
// which an importer would read as a given name there (LifeLines takes
// every word outside the slashes for one; Gramps the word after a surname
// that begins the line): the title stands in NPFX or NSFX alone.
TEST(GedcomExport, NamesOfEveryShape) {
  const struct {
    const char* record;
    std::vector<std::string> lines;
  } cases[] = {
      {" given Mary\n", {"NAME Mary", " GIVN Mary"}},
      {" surname Smith\n title Jr\n", {"NAME /Smith/", " SURN Smith", " NSFX Jr"}},
      {" surname Lee\n title Rev.\n", {"NAME /Lee/", " NPFX Rev.", " SURN Lee"}},
      {" given Konrad Emil\n surname Brändli\n title Sr\n",
       {"NAME Konrad Emil /Brändli/", " GIVN Konrad Emil", " SURN Brändli", " NSFX Sr"}},
      {" given \"  Ann  \" - Lou\n surname \" de la Mare\"\n title Dr\n",
       {"NAME Ann Lou /de la Mare/", " NPFX Dr", " GIVN Ann Lou", " SURN de la Mare"}},
      {" given Ann\n title Capt\n", {"NAME Ann", " NPFX Capt", " GIVN Ann"}},
      // A title alone: an empty surname, so that nothing reads as a given name.
      {" title Jr\n", {"NAME //", " NSFX Jr"}},
      {" title Dr\n", {"NAME //", " NPFX Dr"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    for (GedcomVersion version : {GedcomVersion::k551, GedcomVersion::k70}) {
      Exported exported =
          ExportDescription(std::string("individual 1\n sex F\n") + c.record, version);
      std::vector<std::string> lines = RecordLines(exported, "I1", 2);
      std::erase_if(lines, [](const std::string& line) {
        return line.rfind("NAME", 0) != 0 && line.rfind(" NPFX", 0) != 0 &&
               line.rfind(" GIVN", 0) != 0 && line.rfind(" SURN", 0) != 0 &&
               line.rfind(" NSFX", 0) != 0;
      });
      EXPECT_EQ(lines, c.lines) << c.record;
    }
  }
  // A record that was never filled in (all zeros) is an individual too.
  Exported exported = ExportDescription("individual 1\n sex F\nindividual 3\n sex M\n");
  EXPECT_EQ(RecordLines(exported, "I2"), (std::vector<std::string>{"SEX U", "RIN 2"}));
}

// A "/" inside a given name or the surname: a look-alike on the NAME line,
// whose only slashes are the surname's own, and the exact text in the
// parts; the title, never on the NAME line, keeps its slash.
TEST(GedcomExport, SlashesInEachNamePart) {
  const std::string division = "\xE2\x88\x95";
  const struct {
    const char* record;
    std::vector<std::string> lines;
  } cases[] = {
      {" given Emil/Emile Hans\n surname Whitcomb/Witcomb\n title Jr/Sr\n",
       {"NAME Emil" + division + "Emile Hans /Whitcomb" + division + "Witcomb/",
        " GIVN Emil/Emile Hans", " SURN Whitcomb/Witcomb", " NSFX Jr/Sr", "SEX M"}},
      {" given Anna\n title Dr/Prof\n", {"NAME Anna", " GIVN Anna", " NSFX Dr/Prof", "SEX M"}},
      {" given /Anna/\n title \"Rev. A/B\"\n",
       {"NAME " + division + "Anna" + division, " NPFX Rev. A/B", " GIVN /Anna/"}},
      {" surname /\n", {"NAME /" + division + "/", " SURN /"}},
  };
  for (const auto& c : cases) {
    for (GedcomVersion version : {GedcomVersion::k551, GedcomVersion::k70}) {
      Exported exported =
          ExportDescription(std::string("individual 1\n sex M\n") + c.record, version);
      std::vector<std::string> lines = RecordLines(exported, "I1", 2);
      lines.resize(std::min(lines.size(), c.lines.size()));
      EXPECT_EQ(lines, c.lines) << c.record;
    }
  }
}

// The notes as the worksheet's notes section holds them: control
// characters as the PC shows them but a tab as a blank, blanks kept on a
// line with text, "@" doubled; blank lines (blanks, tabs and no-break
// spaces) are empty lines between lines with text, and none at the end, so
// that notes of nothing but blank lines give no NOTE.
TEST(GedcomExport, NotesAsTheWorksheetHoldsThem) {
  Exported exported = ExportDescription(
      "individual 1\n sex M\n note-bytes 00 41 07 42 09 43 00 01 20 20 40 78 00 00 00\n"
      " note-end none\n"
      "individual 2\n sex F\n note\n note\n"
      "individual 3\n sex F\n note first\n note\n note not on the worksheet\n"
      "individual 4\n sex F\n note-bytes 00 20 20 00 00 FF 00 00 09 FF 20 00\n"
      "individual 5\n sex F\n note-bytes 00 FF 00 00 41 20 FF 00 00 20 00 00 09 42 09 00 00 FF 00\n");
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
  EXPECT_EQ(notes("I1"), (std::vector<std::string>{"NOTE A•B C", "CONT", "CONT   @@x"}));
  EXPECT_EQ(notes("I2"), std::vector<std::string>{});
  EXPECT_EQ(notes("I4"), std::vector<std::string>{});
  EXPECT_EQ(notes("I5"), (std::vector<std::string>{"NOTE", "CONT A \u00A0", "CONT", "CONT  B "}));
  // An empty line in the chain's last record ends the notes, there as here.
  EXPECT_EQ(notes("I3"), std::vector<std::string>{"NOTE first"});
  EXPECT_EQ(exported.problems, std::vector<std::string>{});
}

// Damaged databases: the export ends, every pointer resolves (checked in
// Export), each problem is reported once, and only those that lose data
// count for the exit status.
struct DamageCase {
  const char* name;
  std::string description;
  std::vector<std::string> problems;
  bool lost;  // some of them lose data
  std::vector<std::string> individuals;  // INDI records written
  std::vector<std::string> families;     // FAM records written
};

class GedcomDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(GedcomDamage, WritesEverythingThatResolves) {
  const DamageCase& c = GetParam();
  Exported exported = ExportDescription(c.description);
  EXPECT_EQ(exported.problems, c.problems);
  EXPECT_EQ(exported.lost, c.lost);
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
                   false,
                   kAll,
                   {"F1"}},
        DamageCase{"MarriageChainLoop",
                   Family({}, "marriage 2\n husband 1\n wife 2\n set husbandNextMarriageRef 1\n"
                              " set wifeNextMarriageRef 2\n"),
                   {"RIN 1: its marriage chain loops back to marriage 1",
                    "RIN 2: its marriage chain loops back to marriage 2"},
                   false,
                   kAll,
                   {"F1", "F2"}},
        DamageCase{"NotesLoop", Family({}, "note-next 1 1\n"),
                   {"RIN 1: its notes chain loops back to notes record 1"},
                   false,
                   kAll,
                   {"F1"}},
        DamageCase{"HusbandAboveTheCount", Family({"", "", "", "", " set husbandRef 999\n"}),
                   {"marriage 1: the husband refers to RIN 999, above the count of INDIV2.DAT",
                    "RIN 1: its marriage chain holds marriage 1, which does not name it"},
                   true,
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
                   true,
                   kAll,
                   {"F1"}},
        DamageCase{"DeletedSpouseAndChild",
                   "individual 1\n given Karl\n sex M\nindividual 2\n given Elin\n sex D\n"
                   "individual 3\n given Nils\n sex M\nindividual 4\n given Anna\n sex D\n"
                   "marriage 1\n husband 1\n wife 2\n children 3 4\n",
                   {"marriage 1: the wife, RIN 2, is a deleted record",
                    "marriage 1: its children chain holds RIN 4, a deleted record"},
                   true,
                   {"I1", "I3"},
                   {"F1"}},
        DamageCase{"MarriageWithoutPartners",
                   Family({"", "", "", "", " set husbandRef 0\n set wifeRef 0\n"}),
                   {"RIN 1: its marriage chain holds marriage 1, which does not name it",
                    "RIN 2: its marriage chain holds marriage 1, which does not name it",
                    "RIN 3: its parents' marriage, marriage 1, names neither husband nor wife",
                    "RIN 4: its parents' marriage, marriage 1, names neither husband nor wife"},
                   true,
                   kAll,
                   {}},
        DamageCase{"ChainsThatMissALink",
                   Family({"", "", "", "", " set husbandNextMarriageRef 0\n set firstChildRef 4\n"},
                          "marriage 2\n husband 1\n wife 2\n"),
                   {"marriage 2 names RIN 1, whose marriage chain does not reach it",
                    "RIN 3 names marriage 1 as its parents' marriage, whose children chain "
                    "does not hold it"},
                   false,
                   kAll,
                   {"F1", "F2"}}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Chains longer than the loop guard's short list that lead back into
// themselves past it: the children chain of a family of 40 whose last child
// leads back to the 35th, and a man's chain of 40 marriages whose last leads
// back to the 35th. Each is written once, the loop reported once.
TEST(GedcomLongChains, LoopsBackPastTheThirtySecondEntryAreFoundOnce) {
  const int kMany = 40;
  std::string text = "individual 1\n given Karl\n sex M\n";
  std::string children;
  for (int rin = 2; rin < 2 + kMany; ++rin) {
    text += "individual " + std::to_string(rin) + "\n given Kid\n sex F\n";
    if (rin == 1 + kMany) text += " set nextSiblingRef 36\n";
    children += " " + std::to_string(rin);
  }
  text += "marriage 1\n husband 1\n children" + children + "\n";
  for (int m = 2; m <= kMany; ++m) {
    text += "marriage " + std::to_string(m) + "\n husband 1\n";
    if (m == kMany) text += " set husbandNextMarriageRef 35\n";
  }
  Exported exported = ExportDescription(text);
  EXPECT_EQ(exported.problems,
            (std::vector<std::string>{"RIN 1: its marriage chain loops back to marriage 35",
                                      "marriage 1: its children chain loops back to RIN 36"}));
  EXPECT_EQ(Records(exported, "INDI").size(), size_t(kMany + 1));
  EXPECT_EQ(Records(exported, "FAM").size(), size_t(kMany));
}

}  // namespace
}  // namespace brisvane
