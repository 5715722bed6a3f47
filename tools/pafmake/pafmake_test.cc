/*
 * Builds databases from short text descriptions and compares the resulting bytes with values
 * worked out by hand. Word reads a little-endian link out of a file image, and Indiv and Marr fix
 * the record length for it, so the tests can follow links as record numbers, where 0 ends a chain.
 * The tests from BuildDatabaseTest through LinkFaultTest stay in memory, covering derived links,
 * field offsets, note records, overrides and error lines. The MakeDatabaseTest cases go through
 * temporary directories, and the last one runs the built pafmake program.
 */
#include "pafmake/pafmake.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

// The stored word at `offset` of record `number` of a file.
int Word(const std::string& file, size_t length, int number, size_t offset) {
  // Record 0 is the header, so a RIN or marriage number is used as the record index without
  // subtracting 1: word 74 of individual 4 is at 4 * 92 + 74 = 442.
  size_t at = number * length + offset;
  // The casts keep a signed char from spreading its sign bit over the upper bits. at() throws when
  // the file is too short, so a missing record fails the test instead of reading stray memory.
  return static_cast<uint8_t>(file.at(at)) | static_cast<uint8_t>(file.at(at + 1)) << 8;
}

// Individual record word offsets.
constexpr size_t kNextSibling = 74, kMarriageRef = 76, kParents = 78, kNotesRef = 90;
// Marriage record word offsets.
constexpr size_t kHusband = 0, kWife = 2, kFirstChild = 4, kHusbandNext = 23, kWifeNext = 25;

int Indiv(const DatabaseFiles& files, int rin, size_t offset) {
  return Word(files.individuals, 92, rin, offset);
}
int Marr(const DatabaseFiles& files, int number, size_t offset) {
  return Word(files.marriages, 28, number, offset);
}

// A man (1) with two wives (2, then 3); his first wife marries again (7).
// Marriages are listed 5, 2, 3 so listing order, not number order, counts.
constexpr const char* kFamily = R"(
individual 1
  surname Oakhurst
  sex M
individual 2
  sex F
individual 3
  sex F
individual 4
individual 5
individual 6
individual 7
  sex M
marriage 5
  husband 1
  wife 2
  children 4 5 6
marriage 2
  husband 1
  wife 3
marriage 3
  husband 7
  wife 2
)";

// Marriage 5 lists children 4 5 6, so it points to 4, and the siblings run 4, 5, 6, 0. Children
// point back to marriage 5, while a person without parents and a marriage without children keep 0.
TEST(BuildDatabaseTest, DerivesChildrenChainsAndParents) {
  DatabaseFiles files = BuildDatabase(kFamily);
  EXPECT_EQ(Marr(files, 5, kFirstChild), 4);
  EXPECT_EQ(Indiv(files, 4, kNextSibling), 5);
  EXPECT_EQ(Indiv(files, 5, kNextSibling), 6);
  EXPECT_EQ(Indiv(files, 6, kNextSibling), 0);
  for (int child : {4, 5, 6}) EXPECT_EQ(Indiv(files, child, kParents), 5) << child;
  EXPECT_EQ(Indiv(files, 1, kParents), 0);
  EXPECT_EQ(Marr(files, 2, kFirstChild), 0);
}

// One marriage record sits in two chains at once. From marriage 5 the husband's link goes to 2 and
// the wife's to 3, because person 1 is in 5 then 2, and person 2 is in 5 then 3. Sorting by number
// would start person 1 at marriage 2 instead.
TEST(BuildDatabaseTest, ChainsEachSpouseSMarriagesInListingOrder) {
  DatabaseFiles files = BuildDatabase(kFamily);
  EXPECT_EQ(Indiv(files, 1, kMarriageRef), 5);
  EXPECT_EQ(Marr(files, 5, kHusbandNext), 2);
  EXPECT_EQ(Marr(files, 2, kHusbandNext), 0);
  EXPECT_EQ(Indiv(files, 2, kMarriageRef), 5);
  EXPECT_EQ(Marr(files, 5, kWifeNext), 3);
  EXPECT_EQ(Marr(files, 3, kWifeNext), 0);
  EXPECT_EQ(Indiv(files, 3, kMarriageRef), 2);
  EXPECT_EQ(Marr(files, 2, kWifeNext), 0);
  EXPECT_EQ(Indiv(files, 7, kMarriageRef), 3);
  EXPECT_EQ(Marr(files, 3, kHusbandNext), 0);
  EXPECT_EQ(Indiv(files, 4, kMarriageRef), 0);
  EXPECT_EQ(Marr(files, 3, kHusband), 7);
  EXPECT_EQ(Marr(files, 3, kWife), 2);
}

TEST(BuildDatabaseTest, HeadersCountTheHighestRecordAndFillGaps) {
  // The family ends at individual 7; two extra records make 9, and the header brings the file to
  // 10 records.
  DatabaseFiles files = BuildDatabase(std::string(kFamily) + "extra INDIV2.DAT 2\n");
  EXPECT_EQ(files.individuals.size(), 10u * 92u);
  // The explicit length is needed because the literal starts with a NUL, which would otherwise end
  // the string at once.
  EXPECT_EQ(files.individuals.substr(0, 11), std::string("\0         9", 11));
  EXPECT_EQ(files.individuals.substr(8 * 92), std::string(2 * 92, '\0'));
  // Marriages 1 and 4 are not described: zero records.
  ASSERT_EQ(files.marriages.size(), 6u * 28u);
  EXPECT_EQ(files.marriages.substr(1, 10), "         5");
  EXPECT_EQ(files.marriages.substr(28, 28), std::string(28, '\0'));
  EXPECT_EQ(files.marriages.substr(4 * 28, 28), std::string(28, '\0'));
  // Oakhurst is the one name text in the family, so the file holds the header and a single node.
  EXPECT_EQ(files.names.size(), 2u * 21u);
  EXPECT_EQ(files.names.substr(1, 10), "         1");
  ASSERT_EQ(files.notes.size(), 256u);
  EXPECT_EQ(files.notes.substr(1, 10), "         0");
}

TEST(BuildDatabaseTest, WritesTheRecordFieldsAtTheirOffsets) {
  // Texts are numbered as they first appear: Ann 1, Lou 2, Ode 3, Dr 4, Aby 5, Cy 6. An empty part
  // takes no number and is stored as 0, and the second Aby reuses 5.
  DatabaseFiles files = BuildDatabase(
      "individual 1\n given Ann Lou\n surname Ode\n title Dr\n sex F\n id X-1\n"
      " christening 10 Feb 1750/51 @ Aby, , Cy\n"
      "marriage 1\n wife 1\n married ABT 5 Jan 1890 @ , Aby\n");
  // The record is cut out on its own, so the Word calls below pass record number 0 and plain field
  // offsets.
  std::string person = files.individuals.substr(92, 92);
  EXPECT_EQ(Word(person, 92, 0, 0), 3);  // surname: the third text
  EXPECT_EQ(Word(person, 92, 0, 2), 1);
  EXPECT_EQ(Word(person, 92, 0, 4), 2);
  EXPECT_EQ(Word(person, 92, 0, 6), 0);
  EXPECT_EQ(Word(person, 92, 0, 8), 4);
  EXPECT_EQ(person[10], 'F');
  EXPECT_EQ(person.substr(11, 4), std::string(4, '\0'));
  EXPECT_EQ(person.substr(23, 4), "\x6D\x61\x2A\x01");
  EXPECT_EQ(Word(person, 92, 0, 27), 5);
  EXPECT_EQ(Word(person, 92, 0, 29), 0);
  EXPECT_EQ(Word(person, 92, 0, 31), 6);
  // The id field is ten bytes wide and filled up with blanks, not NULs.
  EXPECT_EQ(person.substr(80, 10), "X-1       ");
  std::string marriage = files.marriages.substr(28, 28);
  // These bytes end in a zero, so the expected string needs its length spelled out; the
  // christening date above has no zero byte and does not.
  EXPECT_EQ(marriage.substr(6, 4), std::string("\x76\x20\x95\x00", 4));
  EXPECT_EQ(Word(marriage, 28, 0, 10), 0);
  EXPECT_EQ(Word(marriage, 28, 0, 12), 5);
}

TEST(BuildDatabaseTest, ChainsNoteRecordsInRinOrder) {
  // Individual 3 is described first, yet the notes of individual 1 must take record 1, which
  // pushes those of 3 to records 2 and 3.
  DatabaseFiles files = BuildDatabase(
      "individual 3\n note " + std::string(300, 'w') + "\n note+ End\n"
      "individual 1\n note Short\n");
  ASSERT_EQ(files.notes.size(), 4u * 256u);
  EXPECT_EQ(files.notes.substr(1, 10), "         3");
  EXPECT_EQ(Indiv(files, 1, kNotesRef), 1);
  EXPECT_EQ(Indiv(files, 3, kNotesRef), 2);
  EXPECT_EQ(Word(files.notes, 256, 1, 0), 0);
  EXPECT_EQ(Word(files.notes, 256, 2, 0), 3);
  EXPECT_EQ(Word(files.notes, 256, 3, 0), 0);
  // A line is stored as a flag byte, its text and a NUL. The flag is 0 for "note" and 1 for
  // "note+".
  EXPECT_EQ(files.notes.substr(256 + 2, 8), std::string("\0Short\0\0", 8));
  // The long line runs on from record 2 into record 3.
  EXPECT_EQ(files.notes.substr(512 + 2, 254), std::string(1, '\0') + std::string(253, 'w'));
  std::string last = files.notes.substr(768 + 2, 254);
  // Record 2 holds the flag and 253 of the 300 letters, which leaves 47 here. With the six bytes
  // for the line's NUL and the End line, and one more zero, 54 bytes are used and 200 of the 254
  // remain as filler.
  EXPECT_EQ(last.substr(0, 54), std::string(47, 'w') + std::string("\0\1End\0", 6) + '\0');
  EXPECT_EQ(last.substr(54), std::string(200, '\0'));
  EXPECT_EQ(Indiv(files, 2, kNotesRef), 0);
}

// Each individual's notes text, its chain's record texts joined in chain
// order (at most 100 records).
std::string ChainText(const DatabaseFiles& files, int rin) {
  std::string text;
  // The limit on n lets a chain that loops back on itself end, so a bad link shows up as a wrong
  // text and not as a hanging test.
  for (int record = Indiv(files, rin, kNotesRef), n = 0; record != 0 && n < 100; ++n) {
    text += files.notes.substr(size_t(record) * 256 + 2, 254);
    record = Word(files.notes, 256, record, 0);
  }
  return text;
}

TEST(BuildDatabaseTest, NoteOrderScattersTheRecordsAndKeepsEveryChain) {
  std::string description;
  // The lengths grow from 37 to 1480 letters, so chains range from one record to several. The
  // letters repeat after 26 individuals, but the lengths still differ, so a chain mixed up with
  // another one is noticed.
  for (int rin = 1; rin <= 40; ++rin) {
    description += "individual " + std::to_string(rin) + "\n note " +
                   std::string(size_t(rin) * 37, char('a' + rin % 26)) + "\n note+ End\n";
  }
  const DatabaseFiles inOrder = BuildDatabase(description);
  const DatabaseFiles scattered = BuildDatabase(description + "note-order 7\n");
  ASSERT_EQ(scattered.notes.size(), inOrder.notes.size());
  // Scattering moves records without adding any, so the count in the header must stay the same.
  EXPECT_EQ(scattered.notes.substr(0, 256), inOrder.notes.substr(0, 256));  // the header
  EXPECT_NE(scattered.notes, inOrder.notes);
  int outOfOrder = 0;
  for (int rin = 1; rin <= 40; ++rin) {
    EXPECT_EQ(ChainText(scattered, rin), ChainText(inOrder, rin)) << "RIN " << rin;
    if (Indiv(scattered, rin, kNotesRef) != Indiv(inOrder, rin, kNotesRef)) ++outOfOrder;
  }
  // A shuffled record can land on its old number by chance, so the test asks for more than 30 of
  // the 40 first records to move, not for all of them.
  EXPECT_GT(outOfOrder, 30);
  // The same order number must give the same layout again, or fixtures built with it would change
  // from run to run.
  EXPECT_EQ(BuildDatabase(description + "note-order 7\n").notes, scattered.notes);
}

TEST(BuildDatabaseTest, NotesCanTakeTheOddShapesOfStoredChains) {
  // A first line of 252 characters puts its NUL in the last byte of record
  // 1, so the next line's flag byte opens record 2.
  DatabaseFiles files = BuildDatabase("individual 1\n note " + std::string(252, 'a') +
                                      "\n note+ b\n");
  // The flag, 252 letters and the NUL make exactly the 254 text bytes of a record, so byte 255 of
  // record 1 is that NUL.
  EXPECT_EQ(files.notes[256 + 255], '\0');
  // The flag is written as an octal escape because in "\x1b" the b would be read as a hex digit.
  EXPECT_EQ(files.notes.substr(512 + 2, 3), "\1b" + std::string(1, '\0'));
  // Raw bytes, no closing empty line and a non-zero filler: the last
  // record ends in text without a NUL.
  files = BuildDatabase("individual 1\n note A\n note-bytes 00 54 61 69 6c\n note-end none\n"
                        " note-pad 2e\n");
  std::string text = files.notes.substr(256 + 2, 254);
  // The line A gives three bytes and the raw bytes five more, so 8 are used and the other 246 take
  // the filler 2e, a full stop.
  EXPECT_EQ(text.substr(0, 8), std::string("\0A\0\0Tail", 8));
  EXPECT_EQ(text.substr(8), std::string(246, '.'));
}

TEST(BuildDatabaseTest, OverridesReplaceDerivedWordsAndCounts) {
  // The overrides change stored values only. A false count leaves the file at its real size, and
  // clearing husbandRef of marriage 6 does not undo the link from individual 9 to it.
  DatabaseFiles files = BuildDatabase(std::string(kFamily) +
                                      "individual 8\n note A\n note B\n"
                                      " set notesRef 1\n"
                                      "count INDIV2.DAT 3\n"
                                      "count NOTES2.DAT \"x\"\n"
                                      "note-next 1 1\n"
                                      "individual 9\n set parentsMarriageRef 700\n"
                                      "marriage 6\n husband 9\n set husbandRef 0\n"
                                      " set firstChildRef 9\n");
  EXPECT_EQ(files.individuals.substr(1, 10), "         3");
  EXPECT_EQ(files.individuals.size(), 10u * 92u);
  EXPECT_EQ(files.notes.substr(1, 10), "x         ");
  // Both notes fit in one record, whose derived link would be 0; the override makes it point to
  // itself.
  EXPECT_EQ(Word(files.notes, 256, 1, 0), 1);
  EXPECT_EQ(Indiv(files, 9, kParents), 700);
  EXPECT_EQ(Indiv(files, 9, kMarriageRef), 6);
  EXPECT_EQ(Marr(files, 6, kHusband), 0);
  EXPECT_EQ(Marr(files, 6, kFirstChild), 9);
}

TEST(BuildDatabaseTest, OverridesCanMakeLoopsAndOutOfRangeReferences) {
  // The 13 characters replaced are the line "individual 6" with its newline, so the two "set"
  // lines land inside that individual's block.
  DatabaseFiles files = BuildDatabase(std::string(kFamily).replace(
      std::string(kFamily).find("individual 6\n"), 13,
      "individual 6\n set nextSiblingRef 4\n set marriageRef 65535\n"));
  // This closes the ring 4, 5, 6, 4, while the derived link from 5 to 6 stays as it was.
  EXPECT_EQ(Indiv(files, 6, kNextSibling), 4);
  EXPECT_EQ(Indiv(files, 6, kMarriageRef), 65535);
  EXPECT_EQ(Indiv(files, 5, kNextSibling), 6);
}

// The line is counted from 1 within the description, and the words need only occur somewhere in
// the message.
struct LinkFault {
  const char* description;
  int line;
  const char* words;
};

class LinkFaultTest : public ::testing::TestWithParam<LinkFault> {};

TEST_P(LinkFaultTest, NamesTheLine) {
  try {
    BuildDatabase(GetParam().description);
    // FAIL returns from the test, so a description accepted by mistake does not reach the handler
    // below.
    FAIL() << "no error for: " << GetParam().description;
  } catch (const DescriptionError& error) {
    EXPECT_EQ(error.line, GetParam().line) << error.message;
    EXPECT_NE(error.message.find(GetParam().words), std::string::npos) << error.message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LinkFaultTest,
    ::testing::Values(
        LinkFault{"individual 1\nmarriage 1\n husband 2\n", 3, "husband 2 is not described"},
        LinkFault{"individual 1\nmarriage 1\n wife 2\n", 3, "wife 2 is not described"},
        LinkFault{"individual 1\nmarriage 1\n children 1\n children 3\n", 4, "child 3"},
        LinkFault{"individual 1\nmarriage 1\n husband 1\n wife 1\n", 4, "both husband and wife"},
        LinkFault{"individual 1\nmarriage 1\n children 1 1\n", 3, "already a child of marriage 1"},
        LinkFault{"individual 1\nmarriage 1\n children 1\nmarriage 2\n children 1\n", 5,
                  "already a child of marriage 1"},
        LinkFault{"individual 1\n note A\nnote-next 2 0\n", 3, "no note record 2"}));

TEST(MakeDatabaseTest, CreatesTheDirectoryAndTheFourFiles) {
  // An empty description is valid, and here it just supplies a temporary directory that is cleaned
  // up afterwards.
  TempDatabase base = MakeTempDatabase("");
  // Neither "new" nor "deeper" exists yet, so more than one level has to be created.
  std::string dir = base.dir + "new/deeper";
  MakeDatabase(kFamily, dir);
  DatabaseFiles files = BuildDatabase(kFamily);
  for (auto [name, bytes] : {std::pair{"INDIV2.DAT", &files.individuals},
                             std::pair{"MARR2.DAT", &files.marriages},
                             std::pair{"NAME2.DAT", &files.names},
                             std::pair{"NOTES2.DAT", &files.notes}}) {
    EXPECT_EQ(ReadHostFile(dir + "/" + name), *bytes) << name;
  }
}

TEST(MakeDatabaseTest, TemporaryDatabaseIsRemovedAtTheEndOfItsScope) {
  std::string dir;
  {
    TempDatabase database = MakeTempDatabase(kFamily);
    dir = database.dir;
    ASSERT_EQ(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(dir + "NAME2.DAT"));
    // The move must empty the source, since otherwise two values would own one directory. The
    // directory is checked after the block, when both are gone.
    TempDatabase moved = std::move(database);
    EXPECT_TRUE(database.dir.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(MakeDatabaseTest, TheToolReportsTheLineOfABadDescription) {
  TempDatabase work = MakeTempDatabase("");
  {
    // The inner block closes the stream, so the text is on disk before the tool reads it.
    std::ofstream bad(work.dir + "bad.txt");
    bad << "individual 1\n  surname Abcdefghijklmnopqrstu\n";
  }
  std::string command = std::string(BRISVANE_BINARY_DIR) + "/pafmake " + work.dir + "bad.txt " +
                        work.dir + "out 2>" + work.dir + "err.txt";
  int status = std::system(command.c_str());
  // The exit code has a meaning only if the process ended normally, so this is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream err(work.dir + "err.txt");
  std::string message;
  std::getline(err, message);
  EXPECT_NE(message.find("bad.txt:2: "), std::string::npos) << message;
  EXPECT_NE(message.find("at most 17"), std::string::npos) << message;
  // A bad description must be refused before any record file is written.
  EXPECT_FALSE(std::filesystem::exists(work.dir + "out/INDIV2.DAT"));
}

}  // namespace
}  // namespace brisvane
