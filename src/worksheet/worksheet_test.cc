/*
 * Builds small databases from text descriptions, has worksheets written from them and compares the
 * file's lines or bytes, the screen's cells or the failure reported with values spelt out here. A
 * test first makes its database with UseDescription or MakeDatabase, then adjusts `settings`, then
 * writes through Sheet, FileLines or WriteSheet, or calls WriteWorksheet itself when it needs its
 * own kept bytes and scratch. Settings, console and database belong to the fixture and keep their
 * state from one sheet to the next within a test, so the order of the steps matters. The expected
 * lines are put together from a few helpers for blanks, unknown events and joined blocks.
 */
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files/dos_paths.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "base/runerror.h"
#include "base/text.h"
#include "files/replacement.h"
#include "testsupport/guards.h"
#include "testsupport/sheet_fixture.h"

namespace brisvane {
namespace {

// Three parts of 12 underscores stand for an unknown place. A known place fills its leading parts
// and leaves the rest as underscores, as in "Oslo, ____________, ____________"; a fourth part
// appears just when it is known, as "Norway" does in the family test.
const std::string kNoPlace = "____________, ____________, ____________";
// Stands for an unknown father, mother or child's spouse. The round brackets matter: in braces, 27
// and '_' would be taken as two characters.
const std::string kUnknown(27, '_');

// `n` must not be negative: the cast would turn it into a huge size and the string's constructor
// would throw.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The four event lines of a person with no facts, after an indent.
std::vector<std::string> NoEvents(const std::string& indent) {
  // The order is that of the worksheet: birth, christening, death, burial. Tests that know the
  // birth replace the first line and take the rest through Tail.
  return {indent + "Birth: ___ ____ _____ at " + kNoPlace,
          indent + "Christening: ___ ____ _____ at " + kNoPlace,
          indent + "Death: ___ ____ _____ at " + kNoPlace,
          indent + "Burial: ___ ____ _____ at " + kNoPlace};
}

// The lines without the first.
std::vector<std::string> Tail(const std::vector<std::string>& lines) {
  // `lines` must hold at least one line, since begin() + 1 on an empty vector is undefined.
  return {lines.begin() + 1, lines.end()};
}

// Takes a braced list, so that single lines written in place and blocks from NoEvents or Tail can
// stand side by side in the order of the sheet.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  // The lines are copied, as the elements of an initializer_list are const and cannot be moved
  // from.
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

using WorksheetTest = SheetFixture;

// Covers the part that the other tests skip over: 11 lines from the title to the burial line, then
// the shortest body, "  No marriage", an empty line and the notes heading.
TEST_F(WorksheetTest, HeadOfAPersonWithoutParents) {
  UseDescription(R"(
individual 1
  given Anna
  surname Berg
  sex F
  id AB-1
  birth 5 Jan 1890 @ Oslo
)");
  // The identification line is laid out by columns: sex at 20, Soundex at 30, ID at 50, the date
  // at 69. "RIN:  1 " ends in column 8, so 11 blanks follow; "ID: AB-1" ends in column 57, so
  // another 11 lead to the date. A longer field gets fewer blanks after it. The date is a
  // constant, so the tests depend on today's date being held fixed.
  std::vector<std::string> lines = {
      Blanks(28) + "Worksheet for Anna BERG",  // (80 - 23) div 2 blanks
      "RIN:  1 " + Blanks(11) + "Sex: F" + Blanks(4) + "Soundex: B620" + Blanks(7) +
          "ID: AB-1" + Blanks(11) + "09 Mar 1996",
      "",
      "Father: " + kUnknown,
      "",
      "Mother: " + kUnknown,
      "",
      "Birth: 5 Jan 1890 at Oslo, ____________, ____________",
      "Christening: ___ ____ _____ at " + kNoPlace,
      "Death: ___ ____ _____ at " + kNoPlace,
      "Burial: ___ ____ _____ at " + kNoPlace,
      "  No marriage",
      "",
      "NOTES:"};
  // The whole text is compared here, not split lines, so that the CR LF after each line, the last
  // one included, is checked too.
  std::string expected;
  for (const std::string& line : lines) expected += line + "\r\n";
  EXPECT_EQ(Sheet(1, OutputTarget::kFile), expected);
}

// Per (1), son of Ole (2) and Kari (3), married Liv (4) with the children
// Eva (5), Nils (6) and Sofie (7). Nils married Mia (8), with Jon (10) and
// Ida (11), and then Une (9), with Ask (12); Sofie married Tor (13).
constexpr const char* kFamily = R"(
individual 1
  given Per
  surname Lund
  sex M
  birth 1 Feb 1900 @ Oslo
individual 2
  given Ole
  surname Lund
  sex M
individual 3
  given Kari
  surname Dahl
  sex F
individual 4
  given Liv
  surname Moe
  sex F
  birth 2 Mar 1902 @ Bergen
individual 5
  given Eva
  surname Lund
  sex F
individual 6
  given Nils
  surname Lund
  sex M
individual 7
  given Sofie
  surname Lund
  sex F
individual 8
  given Mia
  surname Ros
  sex F
individual 9
  given Une
  surname Vik
  sex F
individual 10
  given Jon
  surname Lund
  sex M
  birth 3 Apr 1952 @ Oslo
individual 11
  given Ida
  surname Lund
  sex F
individual 12
  given Ask
  surname Lund
individual 13
  given Tor
  surname Hauge
  sex M
marriage 1
  husband 2
  wife 3
  children 1
marriage 2
  husband 1
  wife 4
  married 5 May 1925 @ Oslo, , , Norway
  children 5 6 7
marriage 3
  husband 6
  wife 8
  married 1950
  children 10 11
marriage 4
  husband 6
  wife 9
  children 12
marriage 5
  husband 13
  wife 7
)";

// Checks the order in which the generations are walked: children run from the last of the chain to
// the first (7, 6, 5), and so do grandchildren (11 before 10), but marriages keep their chain's
// order (Mia before Une). For a grandchild just the name and the birth are written.
TEST_F(WorksheetTest, AFamilyOfThreeGenerationsInAFile) {
  UseDescription(kFamily);
  // The four blanks belong to a child's marriage; the individual's own marriage date starts in the
  // first column.
  const std::string marriedUnknown = "    Marriage date: ___ ____ _____ at " + kNoPlace;
  // The marriage of 1925 shows how gaps in a place are written: "Oslo, , , Norway" has empty
  // second and third parts, which become underscores because a fourth follows. A date of just a
  // year, 1950, keeps the blanks for day and month: "___ ____ 1950".
  std::vector<std::string> expected = Join({
      {Blanks(29) + "Worksheet for Per LUND",
       "RIN:  1 " + Blanks(11) + "Sex: M" + Blanks(4) + "Soundex: L530" + Blanks(7) +
           "ID: " + Blanks(15) + "09 Mar 1996",
       "", "Father: Ole LUND (2)", "", "Mother: Kari DAHL (3)", "",
       "Birth: 1 Feb 1900 at Oslo, ____________, ____________"},
      Tail(NoEvents("")),
      {"", "Marriage date: 5 May 1925 at Oslo, ____________, ____________, Norway",
       "Spouse: Liv MOE (4)", "  Birth: 2 Mar 1902 at Bergen, ____________, ____________"},
      Tail(NoEvents("  ")),
      // The last child of the chain comes first; a daughter's spouse is the
      // husband.
      {"", "  Child: (F) Sofie LUND (7)"}, NoEvents("  "),
      {marriedUnknown, "    Spouse: Tor HAUGE (13)"},
      {"", "  Child: (M) Nils LUND (6)"}, NoEvents("  "),
      {"    Marriage date: ___ ____ 1950 at " + kNoPlace, "    Spouse: Mia ROS (8)",
       "        Grandchild: (F) Ida LUND (11)",
       "          Birth: ___ ____ _____ at " + kNoPlace,
       "        Grandchild: (M) Jon LUND (10)",
       "          Birth: 3 Apr 1952 at Oslo, ____________, ____________",
       marriedUnknown, "    Spouse: Une VIK (9)",
       "        Grandchild: ( ) Ask LUND (12)",
       "          Birth: ___ ____ _____ at " + kNoPlace},
      {"", "  Child: (F) Eva LUND (5)"}, NoEvents("  "),
      {"    No marriage", "", "NOTES:"},
  });
  // One comparison covers the sheet from title to heading, so a block that is missing, doubled or
  // out of order fails it.
  EXPECT_EQ(FileLines(1), expected);
}

// The file has a child's event lines after two blanks, the screen after four; a spouse's events
// have two on both.
TEST_F(WorksheetTest, ScreenIndentsChildEventsByFourBlanks) {
  UseDescription(kFamily);
  // Without the notes heading Sofie's sheet is 18 lines long, so nothing scrolls and the rows can
  // be checked from the top.
  settings.printNotes = false;
  Sheet(7, OutputTarget::kScreen);  // Sofie: parents and one marriage, on one screen
  std::vector<std::string> rows;
  // Screen rows count from 1 and the vector from 0: rows[12] is screen row 13.
  for (int row = 1; row <= 25; ++row) rows.push_back(TrimRight(RowText(console.screen, row)));
  EXPECT_EQ(rows[0], Blanks(28) + "Worksheet for Sofie LUND");
  EXPECT_EQ(rows[1], "RIN:  7 " + Blanks(11) + "Sex: F" + Blanks(4) + "Soundex: L530" +
                         Blanks(7) + "ID: " + Blanks(15) + "09 Mar 1996");
  EXPECT_EQ(rows[3], "Father: Per LUND (1)");
  EXPECT_EQ(rows[5], "Mother: Liv MOE (4)");
  EXPECT_EQ(rows[12], "Marriage date: ___ ____ _____ at " + kNoPlace);
  EXPECT_EQ(rows[13], "Spouse: Tor HAUGE (13)");
  EXPECT_EQ(rows[15], "  Christening: ___ ____ _____ at " + kNoPlace);
  EXPECT_EQ(rows[18], "");
  // After 18 lines the cursor waits at the start of row 19, which is why rows[18] is empty.
  EXPECT_EQ(console.screen.row, 19);

  // Notes are switched on again so that the longer sheet ends with its heading. The last line end
  // puts the cursor on row 25 and leaves "NOTES:" on row 24; counting back, Eva's block begins on
  // row 17.
  settings.printNotes = true;
  Sheet(1, OutputTarget::kScreen);  // scrolls: the end of the sheet is on view
  EXPECT_EQ(TrimRight(RowText(console.screen, 24)), "NOTES:");
  EXPECT_EQ(TrimRight(RowText(console.screen, 23)), "");
  EXPECT_EQ(TrimRight(RowText(console.screen, 22)), "    No marriage");
  EXPECT_EQ(TrimRight(RowText(console.screen, 21)), "    Burial: ___ ____ _____ at " + kNoPlace);
  EXPECT_EQ(TrimRight(RowText(console.screen, 17)), "  Child: (F) Eva LUND (5)");
  EXPECT_EQ(console.screen.row, 25);
  EXPECT_EQ(console.screen.column, 1);
}

// Situations after the head, as the file gets them: the lines that follow
// the individual's burial line.
struct BodyCase {
  // Becomes part of the test's name, for which googletest accepts letters, digits and underscores;
  // two cases must not share a name.
  const char* name;
  // Goes straight after the lines of individual 1. Indented text at its start therefore still
  // belongs to him, as "  set marriageRef 5" or a note does, until a new record begins.
  const char* description;
  // Starts with the line after individual 1's burial line; empty lines and the notes heading
  // count.
  std::vector<std::string> body;
};

// SheetFixture is already a test class, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class WorksheetBodyTest : public SheetFixture,
                          public ::testing::WithParamInterface<BodyCase> {};

TEST_P(WorksheetBodyTest, WritesTheLinesAfterTheHead) {
  UseDescription(std::string("individual 1\n  given Per\n  surname Lund\n  sex M\n") +
                 GetParam().description);
  std::vector<std::string> lines = FileLines(1);
  // Has to be fatal: with fewer than 11 lines, begin() + 11 below would point past the end.
  ASSERT_GE(lines.size(), 11u);
  std::vector<std::string> body(lines.begin() + 11, lines.end());
  EXPECT_EQ(body, GetParam().body);
}

// Fits the cases in which Eva is individual 2; the text must change with her name, sex or RIN.
const std::string kChildLine = "  Child: (F) Eva LUND (2)";

// `set` overrides one reference to make a damaged record. A reference above the count reads as
// none: marriageRef 9 gives "    No marriage". The individual's marriage without a spouse gets no
// date or spouse line, yet its children are written, whereas a child's marriage without one gets
// both lines, the spouse as underscores. In the looping cases a chain runs 2, 3 and back to 2; it
// ends at the repeat and is written 3, 2. An empty marriage still counts as one, so "No marriage"
// is absent.
INSTANTIATE_TEST_SUITE_P(
    Situations, WorksheetBodyTest,
    ::testing::Values(
        BodyCase{"NoMarriage", "", {"  No marriage", "", "NOTES:"}},
        BodyCase{"MarriageAboveTheCount",
                 "  set marriageRef 5\nindividual 2\nmarriage 1\n  husband 2\n",
                 {"  No marriage", "", "NOTES:"}},
        BodyCase{"SpouseZeroWithChildren",
                 "individual 2\n  given Eva\n  surname Lund\n  sex F\n"
                 "individual 3\nmarriage 1\n  husband 1\n  wife 3\n  children 2\n"
                 "  set wifeRef 0\n",
                 Join({{"", kChildLine}, NoEvents("  "), {"    No marriage", "", "NOTES:"}})},
        BodyCase{"NeitherSpouseNorChildren", "marriage 1\n  husband 1\n", {"", "NOTES:"}},
        BodyCase{"ChildMarriageWithoutSpouse",
                 "individual 2\n  given Eva\n  surname Lund\n  sex F\n"
                 "individual 3\n  given Max\n  surname Berg\n  sex M\n"
                 "individual 4\n  given Ulf\n  surname Berg\n  sex M\n"
                 "marriage 1\n  husband 1\n  children 2\n"
                 "marriage 2\n  husband 3\n  wife 2\n  children 4\n  set husbandRef 0\n",
                 Join({{"", kChildLine}, NoEvents("  "),
                       {"    Marriage date: ___ ____ _____ at " + kNoPlace,
                        "    Spouse: " + kUnknown,
                        "        Grandchild: (M) Ulf BERG (4)",
                        "          Birth: ___ ____ _____ at " + kNoPlace, "", "NOTES:"}})},
        BodyCase{"ChildMarriageAboveTheCount",
                 "individual 2\n  given Eva\n  surname Lund\n  sex F\n  set marriageRef 9\n"
                 "marriage 1\n  husband 1\n  children 2\n",
                 Join({{"", kChildLine}, NoEvents("  "), {"    No marriage", "", "NOTES:"}})},
        BodyCase{"LoopingChildrenAndMarriages",
                 "individual 2\n  given Eva\n  surname Lund\n  sex F\n"
                 "individual 3\n  given Bo\n  surname Lund\n  sex M\n  set nextSiblingRef 2\n"
                 "marriage 1\n  husband 1\n  children 2 3\n  set husbandNextMarriageRef 1\n",
                 Join({{"", "  Child: (M) Bo LUND (3)"}, NoEvents("  "), {"    No marriage"},
                       {"", kChildLine}, NoEvents("  "), {"    No marriage", "", "NOTES:"}})},
        BodyCase{"LoopingGrandchildrenAndChildMarriages",
                 "individual 2\n  given Bo\n  surname Lund\n  sex M\n"
                 "individual 3\n  given Ada\n  surname Holm\n  sex F\n"
                 "individual 4\n  given Kim\n  surname Lund\n  sex M\n"
                 "individual 5\n  given Liv\n  surname Lund\n  sex F\n  set nextSiblingRef 4\n"
                 "marriage 1\n  husband 1\n  children 2\n"
                 "marriage 2\n  husband 2\n  wife 3\n  children 4 5\n"
                 "  set husbandNextMarriageRef 2\n",
                 Join({{"", "  Child: (M) Bo LUND (2)"}, NoEvents("  "),
                       {"    Marriage date: ___ ____ _____ at " + kNoPlace,
                        "    Spouse: Ada HOLM (3)",
                        "        Grandchild: (F) Liv LUND (5)",
                        "          Birth: ___ ____ _____ at " + kNoPlace,
                        "        Grandchild: (M) Kim LUND (4)",
                        "          Birth: ___ ____ _____ at " + kNoPlace, "", "NOTES:"}})},
        BodyCase{"NotesLinesAndEmptyLines",
                 "  note First line\n  note   indented\n  note+ After an empty line\n",
                 {"  No marriage", "", "NOTES:", "First line", "  indented", "",
                  "After an empty line"}}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

TEST_F(WorksheetTest, AWomansMarriagesFollowHerOwnSide) {
  // Ada's husbands are listed 2 then 3; Bo (3) also has an earlier wife (4),
  // whose chain runs through his side of the same records.
  UseDescription(R"(
individual 1
  given Ada
  surname Holm
  sex F
individual 2
  given Jan
  surname Ek
  sex M
individual 3
  given Bo
  surname Ek
  sex M
individual 4
  given Liv
  surname Ek
  sex F
marriage 7
  husband 3
  wife 4
  married 1915
marriage 1
  husband 2
  wife 1
  married 1920
marriage 2
  husband 3
  wife 1
  married 1930
)");
  // With notes off the body ends at the last marriage, so a further marriage could not hide before
  // the heading.
  settings.printNotes = false;
  std::vector<std::string> lines = FileLines(1);
  std::vector<std::string> body(lines.begin() + 11, lines.end());
  // A block for 1915 here would mean that the walk had left Ada's links for Bo's at the record
  // they share.
  EXPECT_EQ(body, Join({{"", "Marriage date: ___ ____ 1920 at " + kNoPlace, "Spouse: Jan EK (2)"},
                        NoEvents("  "),
                        {"", "Marriage date: ___ ____ 1930 at " + kNoPlace, "Spouse: Bo EK (3)"},
                        NoEvents("  ")}));
}

TEST_F(WorksheetTest, NotesOffWritesNoHeading) {
  UseDescription("individual 1\n  note Never shown\n");
  settings.printNotes = false;
  std::vector<std::string> lines = FileLines(1);
  // The 11 lines of the head and "  No marriage". The empty line before "NOTES:" belongs to the
  // heading and goes with it.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines.back(), "  No marriage");
}

TEST_F(WorksheetTest, ANoteLineRunningThroughSeveralRecordsIsWrittenWhole) {
  std::string longLine;
  for (int i = 0; i < 60; ++i) longLine += "word" + std::to_string(i % 10) + " ";
  // Takes off the blank after the last word: 60 words of 6 bytes make 360.
  longLine.pop_back();  // 359 bytes: crosses from the first record into the second
  // `note+` puts an empty line before its text, which shows that the line after the long one
  // starts at the right byte.
  UseDescription("individual 1\n  note " + longLine + "\n  note+ Second\n  note Third\n");
  std::vector<std::string> lines = FileLines(1);
  // The notes start at index 14: 11 lines of head, then "  No marriage", the empty line and
  // "NOTES:".
  std::vector<std::string> notes(lines.begin() + 14, lines.end());
  EXPECT_EQ(notes, (std::vector<std::string>{longLine, "", "Second", "Third"}));
}

TEST_F(WorksheetTest, MissingNotesFileGoesToTheErrorTrap) {
  UseDescription("individual 1\n  note A line\n");
  // Removed after the database is made, so that it is complete but for the notes; individual 1
  // still refers to them.
  std::filesystem::remove(database->dir + "NOTES2.DAT");
  settings.outputTarget = OutputTarget::kFile;
  try {
    WriteSheet(1);
    // Reached when WriteSheet throws nothing; FAIL then ends the test, as a missing error must not
    // pass for success.
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, kErrFileNotFound);
  }
  // Without notes to write the file is not needed.
  settings.printNotes = false;
  // The file is still missing here, so the sheet can be finished just because the notes are not
  // looked up.
  EXPECT_EQ(FileLines(1).back(), "  No marriage");
}

TEST_F(WorksheetTest, AFailurePartWayIsReportedEvenWhenTheLinesBeforeItCannotBeWritten) {
  UseDescription("individual 1\n  note A line\n");
  std::filesystem::remove(database->dir + "NOTES2.DAT");
  settings.outputTarget = OutputTarget::kFile;
  // Sets up two failures in one sheet: the notes file is missing, and writing out the lines built
  // before that fails as well. WriteToDestination drops the RunError of this last flush and
  // rethrows the first, so the number expected is the missing file's, not the full disk's.
  settings.outputFile = "/dev/full";  // every write fails: the disk is full
  try {
    WriteSheet(1);
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, kErrFileNotFound) << error.detail;
  }
}

TEST_F(WorksheetTest, AFailurePartWayAppendsTheLinesBuiltBeforeIt) {
  UseDescription("individual 1\n  given Ada\n  note A line\n");
  std::filesystem::remove(database->dir + "NOTES2.DAT");
  settings.printNotes = false;
  // With notes off the sheet ends just where the failing one will stop, which gives the expected
  // bytes without spelling them out.
  const std::string head = Sheet(1, OutputTarget::kFile);  // needs no notes
  settings.printNotes = true;
  // Puts known text in place of the file the first sheet left, to show that the failing sheet
  // appends to what is there.
  scratch.Write("PRINT.DAT", "kept\r\n");
  EXPECT_THROW(WriteSheet(1), RunError);
  // The heading is written before the notes are read, so it is among the lines that survive the
  // failure.
  EXPECT_EQ(ReadHostFile(outDir + "/PRINT.DAT"), "kept\r\n" + head + "\r\nNOTES:\r\n");
}

TEST_F(WorksheetTest, KeptBytesAreTheFileBytesAndNoFileIsOpened) {
  UseDescription("individual 1\n  given Ada\n  note A line\n");
  const std::string file = Sheet(1, OutputTarget::kFile);
  // The file left by Sheet must go first, or the check below that none was opened would find it.
  std::filesystem::remove(outDir + "/PRINT.DAT");
  Database db = OpenDatabase(database->dir);
  KeptBytes kept;
  kept.bytes = "earlier";
  // Hides the fixture's member of the same name, which is a directory helper and not the writer's
  // room.
  WorksheetScratch scratch;
  EXPECT_EQ(WriteWorksheet(db, settings, {console, &kept}, 1, scratch).result,
            SheetResult::kWritten);
  // The kept bytes are appended to: "earlier" must still stand in front.
  EXPECT_EQ(kept.bytes, "earlier" + file);
  EXPECT_FALSE(std::filesystem::exists(outDir + "/PRINT.DAT"));
  // After a failure the bytes hold what was built before it.
  std::filesystem::remove(database->dir + "NOTES2.DAT");
  // Opened anew after the removal, because a file that is already open can still be read once its
  // name is gone.
  Database other = OpenDatabase(database->dir);
  kept.bytes.clear();
  const SheetOutcome outcome = WriteWorksheet(other, settings, {console, &kept}, 1, scratch);
  EXPECT_EQ(outcome.result, SheetResult::kFailed);
  ASSERT_TRUE(outcome.failure);
  EXPECT_EQ(outcome.failure->number, kErrFileNotFound);
  // The 8 is the length of "NOTES:" with its CR LF, so the heading is the last line expected.
  EXPECT_EQ(kept.bytes, file.substr(0, file.find("NOTES:\r\n") + 8));
}

// Worksheets that share one scratch, as the batch's do, are each what they
// are alone: the sound code kept for a surname serves the next person of
// that surname, and a surname without letters keeps its three zeros.
TEST_F(WorksheetTest, WorksheetsSharingOneScratchAreEachAsAlone) {
  UseDescription(R"(
individual 1
  given Anna
  surname Berg
individual 2
  given Per
  surname 1066
individual 3
  given Ola
  surname Berg
)");
  // RIN 1 has the code for Berg made and RIN 3 uses it again. RIN 2's surname has no letters; its
  // second turn shows that three zero digits are told apart from a code not made yet. Going back
  // to 1 shows that nothing of the others stays behind.
  const std::vector<int32_t> rins = {1, 2, 3, 2, 1};
  std::string alone;
  for (int32_t rin : rins) alone += Sheet(rin, OutputTarget::kFile);
  Database db = OpenDatabase(database->dir);
  KeptBytes kept;
  WorksheetScratch scratch;
  // The five sheets gather one after another in `kept`, to match `alone`.
  for (int32_t rin : rins) WriteWorksheet(db, settings, {console, &kept}, rin, scratch);
  EXPECT_EQ(kept.bytes, alone);
  const std::vector<std::string> lines = CrLfLines(Sheet(2, OutputTarget::kFile));
  // "Soundex: 000" is one character shorter than a code with its letter, so 8 blanks instead of 7
  // lead to the ID in column 50.
  EXPECT_NE(lines[1].find("Soundex: 000" + Blanks(8) + "ID: "), std::string::npos) << lines[1];
}

// A damaged database in which every child's marriage is the parents' own:
// each child lists all the children again as grandchildren, so that the
// worksheet of the father grows with the square of their number. He has a
// note.
std::string LoopingChildren(int children) {
  std::string text = "individual 1\n  given Adam\n  surname Brändli\n  sex M\n  note A line\n"
                     "individual 2\n  given Eve\n  sex F\n";
  std::string list;
  // RINs 1 and 2 are the parents, so the children start at 3, the odd ones male.
  for (int rin = 3; rin < 3 + children; ++rin) {
    // The marriageRef of 1 closes the loop: each child's marriage is the one whose children are
    // being written.
    text += "individual " + std::to_string(rin) + "\n  given Kid" + std::to_string(rin) +
            "\n  surname Brändli\n  sex " + (rin % 2 != 0 ? "M" : "F") +
            "\n  birth 2 Feb 1830 @ Dayton, Ohio\n  set marriageRef 1\n";
    list += " " + std::to_string(rin);
  }
  return text + "marriage 1\n  husband 1\n  wife 2\n  children" + list + "\n";
}

// A worksheet larger than the bound goes out in pieces of whole lines as it
// is built, with the same bytes as when it is held whole; after a failure
// the whole lines built before it are all there.
TEST_F(WorksheetTest, AWorksheetPastTheBoundGoesOutInPiecesWithTheSameBytes) {
  // 120 children with 120 grandchildren each come to 14,400 grandchildren of two lines, which
  // takes the sheet past kOutputBound while the database stays small.
  UseDescription(LoopingChildren(120));
  settings.outputTarget = OutputTarget::kFile;
  // Opens the database on each call, so that the last call meets the notes file as missing.
  auto write = [&](KeptBytes& kept) {
    Database db = OpenDatabase(database->dir);
    WorksheetScratch scratch;
    return WriteWorksheet(db, settings, {console, &kept}, 1, scratch);
  };
  KeptBytes whole;
  // A bound that cannot be reached, so the sheet is held in one piece as the measure for the
  // others.
  whole.bound = SIZE_MAX;
  write(whole);
  // Guards the test itself: with a smaller sheet the file below would be written in one piece and
  // nothing about pieces would be shown.
  ASSERT_GT(whole.bytes.size(), kOutputBound);
  EXPECT_EQ(Sheet(1, OutputTarget::kFile), whole.bytes);  // the file, in pieces of the real bound

  KeptBytes pieces;
  pieces.bound = 4096;
  std::string spilled;
  int spills = 0;
  // The handler has to empty `bytes` after taking them; what it left would be counted again in the
  // joined text.
  pieces.spill = [&](std::string& bytes) {
    EXPECT_GE(bytes.size(), 4096u);
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    spilled += bytes;
    bytes.clear();
    ++spills;
  };
  write(pieces);
  EXPECT_GT(spills, 1);
  EXPECT_LT(pieces.bytes.size(), 4096u + 200);  // what is left: lines of the last block
  // What was never spilled is still in `pieces.bytes`, so a caller has to write that too after the
  // sheet ends.
  EXPECT_EQ(spilled + pieces.bytes, whole.bytes);

  // The second round starts from empty counters and bytes and fails at the notes, long after the
  // first pieces have gone out.
  std::filesystem::remove(database->dir + "NOTES2.DAT");
  spilled.clear();
  spills = 0;
  pieces.bytes.clear();
  EXPECT_EQ(write(pieces).result, SheetResult::kFailed);
  EXPECT_GT(spills, 1);
  EXPECT_EQ(spilled + pieces.bytes,
            whole.bytes.substr(0, whole.bytes.find("NOTES:\r\n") + 8));
}

TEST_F(WorksheetTest, ADatabaseChangedBetweenTwoWorksheetsIsReadAfresh) {
  UseDescription("individual 1\n  given Ada\n  surname Berg\n  note Old note\n");
  std::vector<std::string> before = FileLines(1);
  // Writes the new records over the old ones in the same directory, so that text kept from the
  // first sheet would show in the second.
  MakeDatabase("individual 1\n  given Ada\n  surname Dahl\n  note New note\n",
               database->dir);
  std::vector<std::string> after = FileLines(1);
  EXPECT_NE(before[0].find("Ada BERG"), std::string::npos);
  EXPECT_EQ(before.back(), "Old note");
  EXPECT_NE(after[0].find("Ada DAHL"), std::string::npos);
  EXPECT_EQ(after.back(), "New note");
}

TEST_F(WorksheetTest, FatherAboveTheCountIsUnknownWhileTheMotherIsShown) {
  // The reference is set to 999 with three individuals in the database. Each parent is judged
  // alone: one bad reference must not cost the other parent's name.
  UseDescription(R"(
individual 1
individual 2
  given Kari
  surname Dahl
individual 3
marriage 1
  husband 3
  wife 2
  children 1
  set husbandRef 999
)");
  std::vector<std::string> lines = FileLines(1);
  EXPECT_EQ(lines[3], "Father: " + kUnknown);
  EXPECT_EQ(lines[5], "Mother: Kari DAHL (2)");
}

TEST_F(WorksheetTest, AllChildrenAreWrittenBeyondThirty) {
  std::string description = "individual 1\n  sex M\nmarriage 1\n  husband 1\n  children";
  // RINs 2 to 36 are 35 children. The marriage names them before their own records follow in the
  // description.
  for (int rin = 2; rin <= 36; ++rin) description += " " + std::to_string(rin);
  description += "\n";
  for (int rin = 2; rin <= 36; ++rin) description += "individual " + std::to_string(rin) + "\n";
  UseDescription(description);
  std::vector<std::string> children;
  for (const std::string& line : FileLines(1)) {
    if (line.rfind("  Child:", 0) == 0) children.push_back(line);
  }
  ASSERT_EQ(children.size(), 35u);
  // A person without a name gets 16 underscores, and one without a sex a blank between the
  // brackets.
  EXPECT_EQ(children.front(), "  Child: ( ) ________________ (36)");
  EXPECT_EQ(children.back(), "  Child: ( ) ________________ (2)");
}

TEST_F(WorksheetTest, SuccessiveWorksheetsFollowOneAnotherInTheFile) {
  UseDescription(kFamily);
  settings.outputTarget = OutputTarget::kFile;
  WriteSheet(5);
  std::string first = ReadHostFile(outDir + "/PRINT.DAT");
  WriteSheet(13);
  std::string both = ReadHostFile(outDir + "/PRINT.DAT");
  ASSERT_EQ(both.substr(0, first.size()), first);
  // 28 blanks and "Wo" are 30 bytes: the second title begins right after the first sheet's last
  // line end, with nothing between the sheets.
  EXPECT_EQ(both.substr(first.size(), 30), Blanks(28) + "Wo");
  EXPECT_EQ(CrLfLines(both.substr(first.size()))[0], Blanks(28) + "Worksheet for Tor HAUGE");
}

TEST_F(WorksheetTest, EarlierOutputIsKeptWholeWhenTheDiskFills) {
  UseDescription(kFamily);
  const std::string sheet = Sheet(5, OutputTarget::kFile);
  // Long beside the line that is added, at 3022 bytes, so that damage to earlier output would show
  // in its beginning, middle or end.
  const std::string earlier = "earlier worksheets\r\n" + std::string(3000, 'x') + "\r\n";
  const std::string path = outDir + "/PRINT.DAT";
  settings.outputTarget = OutputTarget::kFile;
  // The disk fills (a file size limit in a child process) nowhere, at the
  // first byte of the worksheet, and within it.
  for (size_t room : {sheet.size() + 10, size_t(0), sheet.size() / 2}) {
    SCOPED_TRACE(room);
    std::filesystem::remove(path);
    scratch.Write("PRINT.DAT", earlier);
    // The limit is set in a child process because it holds for the whole process, and an ordinary
    // process cannot raise a hard limit again.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
      // the write fail with an error that the writer can report.
      IgnoreFileSizeSignal();
      // The limit counts from the start of the file, so the earlier bytes are added: with `room` 0
      // not one byte of the sheet fits.
      rlim_t limit = static_cast<rlim_t>(earlier.size() + room);
      rlimit small{limit, limit};
      setrlimit(RLIMIT_FSIZE, &small);
      int number = 0;
      try {
        WriteSheet(5);
      } catch (const RunError& error) {
        number = error.number;
      }
      // Hands the error number to the parent as the exit status, which holds values up to 255, and
      // leaves at once: a normal return would run the fixture's clean-up and the remaining tests
      // in the child as well.
      _exit(number);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const std::string after = ReadHostFile(path);
    ASSERT_GE(after.size(), earlier.size());
    EXPECT_EQ(after.substr(0, earlier.size()), earlier);
    // True for the first size alone, which leaves 10 bytes to spare.
    if (room > sheet.size()) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(after, earlier + sheet);
    } else {
      EXPECT_EQ(WEXITSTATUS(status), kErrDiskFull);
      // What did fit stays in the file: half a sheet for the last size, nothing for `room` 0.
      EXPECT_EQ(after, earlier + sheet.substr(0, room));
    }
  }
}

TEST_F(WorksheetTest, NoWorksheetGoesIntoAFileOfTheDatabase) {
  UseDescription(kFamily);
  const std::string individuals = database->dir + "INDIV2.DAT";
  const std::string names = database->dir + "NAME2.DAT";
  const std::string before = ReadHostFile(individuals) + ReadHostFile(names);
  // The printer named by the environment, and an output file however it is
  // spelt.
  PortDevice(console.printer)->path = individuals;
  settings.outputTarget = OutputTarget::kPrinter;
  // The error must come before a byte is written; the comparison at the end of the test shows that
  // both files are unchanged.
  EXPECT_EQ(ErrorOf([&] { WriteSheet(5); }),
            kErrPermissionDenied);
  // The file on disk is NAME2.DAT. The host may tell small letters from capitals, but a DOS name
  // does not, so this spelling still means the database's file.
  settings.outputFile = database->dir + "name2.dat";
  settings.outputTarget = OutputTarget::kFile;
  EXPECT_EQ(ErrorOf([&] { WriteSheet(5); }),
            kErrPermissionDenied);
  EXPECT_EQ(ReadHostFile(individuals) + ReadHostFile(names), before);
}

// The same in an accented directory: the output file is a name typed in
// code page 437, the printer a host path in UTF-8.
TEST_F(WorksheetTest, NoWorksheetGoesIntoAFileOfAnAccentedDatabaseDirectory) {
  const std::string dir = outDir + "/Brändli db/";
  MakeDatabase(kFamily, dir);
  // The fixture takes the directory as a DOS name, while MakeDatabase above was given the host's.
  UseDirectory(HostNameToDos(dir));
  const std::string before = ReadHostFile(dir + "INDIV2.DAT") + ReadHostFile(dir + "NAME2.DAT");
  PortDevice(console.printer)->path = dir + "INDIV2.DAT";
  settings.outputTarget = OutputTarget::kPrinter;
  EXPECT_EQ(ErrorOf([&] { WriteSheet(5); }),
            kErrPermissionDenied);
  // Here the directory's accented letter is a capital too, so folding A to Z alone would not find
  // the match.
  settings.outputFile = HostNameToDos(outDir + "/BRÄNDLI DB/name2.dat");
  settings.outputTarget = OutputTarget::kFile;
  EXPECT_EQ(ErrorOf([&] { WriteSheet(5); }),
            kErrPermissionDenied);
  EXPECT_EQ(ReadHostFile(dir + "INDIV2.DAT") + ReadHostFile(dir + "NAME2.DAT"), before);
}

TEST_F(WorksheetTest, FileDestinationShowsTheFileAndTheTitle) {
  UseDescription(kFamily);
  // The 20 blanks must be trimmed before the file is opened, and the name is shown and created in
  // capitals.
  settings.outputFile = outDir + "/print.dat" + Blanks(20);
  Sheet(1, OutputTarget::kFile);
  // The name as far as its field of 60 holds it, running on into row 11
  // when the path is long.
  const std::string shown =
      "Writing to file: " + (UpperAZ(outDir) + "/PRINT.DAT").substr(0, 60);
  // From column 23 to the edge at 80 there are 58 cells. "Writing to file: " takes 17 of them, so
  // a name longer than 41 characters runs on; the longest, 60, leaves 19 for row 11.
  const std::string onRow10 = shown.substr(0, 58);
  EXPECT_EQ(TextAt(console.screen, 10, 23, static_cast<int>(onRow10.size())), onRow10);
  EXPECT_EQ(TrimRight(RowText(console.screen, 11)), shown.substr(onRow10.size()));
  EXPECT_EQ(CellAt(console.screen, 10, 23).fg, 14);
  EXPECT_EQ(CellAt(console.screen, 10, 23).bg, 4);
  // "Worksheet for Per LUND" is 22 long: column 40 - 11.
  EXPECT_EQ(TrimRight(RowText(console.screen, 15)), Blanks(28) + "Worksheet for Per LUND");
  EXPECT_EQ(CellAt(console.screen, 15, 29).fg, 14);
  EXPECT_EQ(CellAt(console.screen, 15, 29).bg, 4);
  // The cell before the title keeps the screen's background, so the colour covers the title and
  // not the whole row.
  EXPECT_EQ(CellAt(console.screen, 15, 28).bg, 1);
  // The colours are put back after the message, or later text would appear in those of the title.
  EXPECT_EQ(console.screen.fg, 7);
  EXPECT_EQ(console.screen.bg, 1);
  // Nothing else reaches the screen.
  for (int row : {1, 2, 3, 14, 16, 25}) EXPECT_EQ(TrimRight(RowText(console.screen, row)), "");
}

// However long the output file's path, the worksheet goes to the file
// named, whole; the screen shows the name's first 60 characters.
TEST_F(WorksheetTest, ALongPathIsWrittenWholeAndShownAsFarAsItsFieldHolds) {
  UseDescription(kFamily);
  const std::string expected = Sheet(1, OutputTarget::kFile);  // PRINT.DAT of outDir
  // 90 characters in one directory name take the path past the 60 shown, wherever outDir lies.
  const std::string dir = outDir + "/" + std::string(90, 'd');
  std::filesystem::create_directory(dir);
  settings.outputFile = dir + "/PRINT.DAT";
  WriteSheet(1);
  EXPECT_EQ(ReadHostFile(dir + "/PRINT.DAT"), expected);
  // Exactly one entry: a path cut to fit the field would have left a file under another name or in
  // another place.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                          std::filesystem::directory_iterator()),
            1);
  const std::string shown = "Writing to file: " + UpperAZ(settings.outputFile).substr(0, 60);
  EXPECT_EQ(TextAt(console.screen, 10, 23, 58) + TrimRight(RowText(console.screen, 11)), shown);
}

TEST_F(WorksheetTest, AnUnseenScreenIsLeftAsItIsAndTheFileGetsTheSameBytes) {
  UseDescription(kFamily);
  const std::string seen = Sheet(1, OutputTarget::kFile);
  // Unusual colours and a word give the screen something to lose; clearing it would show in the
  // text, in the colour of its first cell, or both.
  SetColour(console.screen, 2, 3);
  ClearScreen(console.screen);
  WriteText(console.screen, "before");
  const std::string rowsBefore = ScreenRows(console.screen);
  // Set after the first sheet, which was written with the screen in view and serves as the measure
  // for the bytes.
  console.unseen = true;
  EXPECT_EQ(Sheet(1, OutputTarget::kFile), seen);
  EXPECT_EQ(ScreenRows(console.screen), rowsBefore);
  EXPECT_EQ(CellAt(console.screen, 1, 1).bg, 3);
}

TEST_F(WorksheetTest, ALongOutputPathIsUsedWhole) {
  UseDescription(kFamily);
  std::string deep = outDir + "/a-directory-with-a-rather-long-name/and-another-one-below-it";
  std::filesystem::create_directories(deep);
  // The length of outDir varies, so the test makes sure that directory and file name, 10
  // characters, really pass 60.
  ASSERT_GT(deep.size() + 10, 60u);
  settings.outputFile = deep + "/SHEETS.TXT   ";
  settings.outputTarget = OutputTarget::kFile;
  WriteSheet(13);
  EXPECT_EQ(CrLfLines(ReadHostFile(deep + "/SHEETS.TXT"))[0],
            Blanks(28) + "Worksheet for Tor HAUGE");
}

TEST_F(WorksheetTest, ATitleLongerThanTheScreenIsNotCentred) {
  UseDescription(R"(
individual 1
  given Bartholomaeus-Ann Christophorus-Jo Maximilianus-Pet
  surname Vandersteenhoven
  title Archdeacon-Emerit
)");
  // The title is 100 characters long: centring would call for (80 - 100) div 2 blanks, a negative
  // count, so it starts in column 1. The surname alone is put in capitals.
  const std::string title =
      "Worksheet for Bartholomaeus-Ann Christophorus-Jo Maximilianus-Pet "
      "VANDERSTEENHOVEN Archdeacon-Emerit";
  ASSERT_GT(title.size(), 80u);
  std::vector<std::string> lines = FileLines(1);
  EXPECT_EQ(lines[0], title);
  EXPECT_EQ(TextAt(console.screen, 15, 1, 80), title.substr(0, 80));
  // The 20 characters that do not fit run on into row 16.
  EXPECT_EQ(TextAt(console.screen, 16, 1, static_cast<int>(title.size()) - 80), title.substr(80));
  // On the screen the title line starts at column 1 too.
  Sheet(1, OutputTarget::kScreen);
  EXPECT_EQ(RowText(console.screen, 1), title.substr(0, 80));
}

// A RIN that is not in the database and a deleted record: nothing is
// written, nothing opened, and the screen is left as it is (the menus say
// why, start_menu_test.cc).
TEST_F(WorksheetTest, ARinNotWrittenSaysWhyAndTouchesNothing) {
  UseDescription("individual 1\nindividual 2\n  sex D\n  given Old\n");
  const std::pair<int32_t, SheetResult> cases[] = {
      {2, SheetResult::kDeleted},
      {999, SheetResult::kNotInDatabase},
      {-4, SheetResult::kNotInDatabase},
      {0, SheetResult::kNothing},
      {1, SheetResult::kWritten},
  };
  // Each RIN is tried on the three destinations, since each of them has something of its own to
  // open or clear.
  for (OutputTarget target : {OutputTarget::kScreen, OutputTarget::kPrinter, OutputTarget::kFile}) {
    for (const auto& [rin, result] : cases) {
      SCOPED_TRACE(std::to_string(int(target)) + ", RIN " + std::to_string(rin));
      settings.outputTarget = target;
      SetColour(console.screen, 2, 0);
      ClearScreen(console.screen);
      Locate(console.screen, 23, 1);
      // The row of x, the cursor at 5, 5 and the colour 2 are marks: a clear, a message or a
      // colour change would disturb one of them.
      WriteText(console.screen, std::string(80, 'x'));
      Locate(console.screen, 5, 5);
      const Screen before = console.screen;
      // Removes what an earlier case wrote, RIN 1 above all, so that a file found below comes from
      // this case.
      std::filesystem::remove(PortDevice(console.printer)->path);
      std::filesystem::remove(outDir + "/PRINT.DAT");
      const SheetOutcome outcome = WriteSheet(rin);
      EXPECT_EQ(outcome.result, result);
      // Being deleted or not in the database is a result, not a failure: no RunError goes with it.
      EXPECT_FALSE(outcome.failure);
      // RIN 1 is there to show that the same set-up does write; its screen and files do change, so
      // the checks below are not for it.
      if (result == SheetResult::kWritten) continue;
      EXPECT_TRUE(std::equal(&before.cells[0][0], &before.cells[0][0] + kScreenRows * kScreenColumns,
                             &console.screen.cells[0][0]));
      EXPECT_EQ(console.screen.row, 5);
      EXPECT_EQ(console.screen.column, 5);
      EXPECT_EQ(console.screen.fg, 2);
      EXPECT_FALSE(std::filesystem::exists(PortDevice(console.printer)->path));
      EXPECT_FALSE(std::filesystem::exists(outDir + "/PRINT.DAT"));
    }
  }
}

TEST_F(WorksheetTest, RinZeroWritesAndShowsNothing) {
  UseDescription("individual 1\n");
  for (OutputTarget target : {OutputTarget::kScreen, OutputTarget::kPrinter, OutputTarget::kFile}) {
    Locate(console.screen, 4, 9);
    // For the screen Sheet returns the rows as they stand, so this compares the screen with
    // itself; that it stayed empty is checked after the loop.
    EXPECT_EQ(Sheet(0, target), target == OutputTarget::kScreen ? ScreenRows(console.screen) : "");
    EXPECT_EQ(console.screen.row, 4);
    EXPECT_EQ(console.screen.column, 9);
    EXPECT_FALSE(std::filesystem::exists(PortDevice(console.printer)->path));
    EXPECT_FALSE(std::filesystem::exists(outDir + "/PRINT.DAT"));
  }
  // An empty screen of 25 rows gives 25 line ends and nothing else.
  EXPECT_EQ(ScreenRows(console.screen), std::string(25, '\n'));
}

// A chain of children longer than the loop guard's short list that leads
// back into itself past it: every child is written once, last first, and
// the worksheet ends.
TEST_F(WorksheetTest, AChildrenChainThatLoopsBackPastItsThirtySecondChildEnds) {
  // The children are RINs 2 to 41. The chain runs to 41 and from there back to 36, the 35th child,
  // which lies beyond the first 32.
  const int kChildren = 40;
  std::string text = "individual 1\n  given Adam\n  surname Lund\n  sex M\n";
  std::string list;
  for (int rin = 2; rin < 2 + kChildren; ++rin) {
    text += "individual " + std::to_string(rin) + "\n  given Kid" + std::to_string(rin) +
            "\n  surname Lund\n  sex M\n";
    // The last child's next sibling is the 35th child.
    if (rin == 1 + kChildren) text += "  set nextSiblingRef 36\n";
    list += " " + std::to_string(rin);
  }
  text += "marriage 1\n  husband 1\n  children" + list + "\n";
  UseDescription(text);
  std::vector<std::string> children;
  for (const std::string& line : FileLines(1)) {
    if (line.starts_with("  Child: ")) children.push_back(line);
  }
  // Fewer than 40 would mean that the walk stopped too early; more, that the six children from 36
  // to 41 were written again.
  ASSERT_EQ(children.size(), size_t(kChildren));
  EXPECT_EQ(children.front(), "  Child: (M) Kid41 LUND (41)");
  EXPECT_EQ(children.back(), "  Child: (M) Kid2 LUND (2)");
}

}  // namespace
}  // namespace brisvane
