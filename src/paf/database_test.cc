/*
 * Tests how long an open Database holds on to its files and when it opens them. Each test builds a
 * small family on disk, opens it and then changes, moves, removes or renames files under it. A
 * file is opened by the first read that needs it and then stays open, so an operation keeps
 * reading what it has, while a later one starts afresh. Look gathers facts from all four data
 * files, so that two operations can be compared.
 */
#include "paf/database.h"

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "base/runerror.h"
#include "paf/names.h"
#include "paf/notes.h"
#include "paf/records.h"
#include "pafmake/pafmake.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// Two states of one small family: the second changes a fact in each file.
constexpr const char* kBefore = R"(
individual 1
  given Anna
  surname Berg
  sex F
  note First state
individual 2
  given Olof
  surname Berg
  sex M
marriage 1
  husband 2
  wife 1
  married 3 Jun 1911 @ Dayton
)";
// Individual 3 is there so that the wife can change from 1 to 3 and the header count from 2 to 3;
// the surname, the sex letter and the note of RIN 1 change too.
constexpr const char* kAfter = R"(
individual 1
  given Anna
  surname Dahl
  sex D
  note Second state
individual 2
  given Olof
  surname Dahl
  sex M
individual 3
marriage 1
  husband 2
  wife 3
  married 3 Jun 1911 @ Dayton
)";

// What one operation sees of the family.
struct Seen {
  char sex = ' ';
  std::string surname;
  int32_t wife = 0;
  std::string firstNote;
  int32_t individuals = 0;
};

// Reads something from each of the four data files, so that all of them are open afterwards; the
// test that moves the directory depends on this.
Seen Look(Database& database) {
  Seen seen;
  IndividualRecord individual;
  ReadIndividual(database, 1, individual);
  seen.sex = individual.sex;
  seen.surname = ReadNameText(database, individual.surnameRef);
  MarriageRecord marriage;
  ReadMarriage(database, 1, marriage);
  seen.wife = marriage.wifeRef;
  NoteReader notes;
  OpenNotes(notes, database, individual.notesRef);
  NextNoteLine(notes, seen.firstNote);
  seen.individuals = ReadRecordCount(database, kIndividualsFile);
  return seen;
}

TEST(DatabaseTest, AChangeBetweenTwoOperationsIsSeenByTheSecond) {
  TempDatabase db = MakeTempDatabase(kBefore);
  Seen first;
  {
    // The block closes the first Database before the files are rewritten, as one operation ends
    // before the next begins.
    Database database = OpenDatabase(DriveMap{}, db.dir);
    first = Look(database);
  }
  MakeDatabase(kAfter, db.dir);  // the same files, rewritten in place
  Database database = OpenDatabase(DriveMap{}, db.dir);
  Seen second = Look(database);
  EXPECT_EQ(first.sex, 'F');
  EXPECT_EQ(first.surname, "Berg");
  EXPECT_EQ(first.wife, 1);
  EXPECT_EQ(first.firstNote, "First state");
  EXPECT_EQ(first.individuals, 2);
  EXPECT_EQ(second.sex, 'D');
  EXPECT_EQ(second.surname, "Dahl");
  EXPECT_EQ(second.wife, 3);
  EXPECT_EQ(second.firstNote, "Second state");
  EXPECT_EQ(second.individuals, 3);
}

TEST(DatabaseTest, EachFileIsOpenedOnceForTheWholeOperation) {
  TempDatabase db = MakeTempDatabase(kBefore);
  Database database = OpenDatabase(DriveMap{}, db.dir);
  Seen before = Look(database);
  // Once open, the files no longer need their names: the operation goes on
  // reading them, while a new operation finds nothing.
  const std::string moved = db.dir.substr(0, db.dir.size() - 1) + "-moved";
  // Look has opened all four files by now, and an open file stays readable when its directory is
  // renamed. `db.dir` ends in a separator, which had to be cut off before the suffix was added.
  fs::rename(db.dir, moved);
  Seen again = Look(database);
  EXPECT_EQ(again.surname, before.surname);
  EXPECT_EQ(again.firstNote, before.firstNote);
  // Opening a missing directory raises nothing here; the error comes with the first read.
  Database fresh = OpenDatabase(DriveMap{}, db.dir);
  IndividualRecord individual;
  try {
    ReadIndividual(fresh, 1, individual);
    ADD_FAILURE() << "read a database that was moved away";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, kErrPathNotFound);
  }
  fs::rename(moved, db.dir);
}

// A file, or the whole directory, removed after the operation has begun
// and before the file was first needed.
struct RemovedCase {
  // Ends up in the test's name, so it must be unique and made of letters and digits only.
  const char* name;
  const char* removed;  // relative to the directory; "" the directory
  std::function<void(Database&)> read;
  int error;
};

class RemovedHalfWayTest : public ::testing::TestWithParam<RemovedCase> {};

TEST_P(RemovedHalfWayTest, TheReadThatNeedsItFailsWithItsNumber) {
  const RemovedCase& c = GetParam();
  TempDatabase db = MakeTempDatabase(kBefore);
  Database database = OpenDatabase(DriveMap{}, db.dir);
  IndividualRecord individual;
  // Opens INDIV2.DAT alone. Were the file under test opened here as well, its removal would go
  // unnoticed and the read below would succeed.
  ReadIndividual(database, 1, individual);  // the operation is under way
  std::string moved;
  // The directory is renamed and not deleted, so that it can be put back and the same read tried
  // again on the same Database. A single removed file is gone, and `moved` stays empty to skip
  // that retry.
  if (*c.removed == '\0') {
    moved = db.dir.substr(0, db.dir.size() - 1) + "-gone";
    fs::rename(db.dir, moved);
  } else {
    fs::remove(db.dir + c.removed);
  }
  try {
    c.read(database);
    ADD_FAILURE() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, c.error);
  }
  // A file that failed to open is looked for again: once it is back, it reads.
  if (!moved.empty()) {
    fs::rename(moved, db.dir);
    EXPECT_NO_THROW(c.read(database));
  }
}

// The reads use reference 1, not 0, because 0 opens no file and so could not fail. A missing file
// and a missing directory must give different error numbers.
INSTANTIATE_TEST_SUITE_P(
    Files, RemovedHalfWayTest,
    ::testing::Values(
        RemovedCase{"Names", "NAME2.DAT",
                    [](Database& d) { ReadNameText(d, 1); }, kErrFileNotFound},
        RemovedCase{"Marriages", "MARR2.DAT",
                    [](Database& d) {
                      MarriageRecord m;
                      ReadMarriage(d, 1, m);
                    },
                    kErrFileNotFound},
        RemovedCase{"Notes", "NOTES2.DAT",
                    [](Database& d) {
                      NoteReader notes;
                      OpenNotes(notes, d, 1);
                    },
                    kErrFileNotFound},
        RemovedCase{"NameSearch", "NAME2.DAT",
                    [](Database& d) { FindNameRecord(d, "Berg"); },
                    kErrFileNotFound},
        RemovedCase{"Directory", "", [](Database& d) { ReadNameText(d, 1); },
                    kErrPathNotFound}),
    [](const ::testing::TestParamInfo<RemovedCase>& info) { return info.param.name; });

TEST(DatabaseTest, NameZeroAndNotesZeroOpenNothing) {
  TempDatabase db = MakeTempDatabase(kBefore);
  fs::remove(db.dir + "NAME2.DAT");
  fs::remove(db.dir + "NOTES2.DAT");
  Database database = OpenDatabase(DriveMap{}, db.dir);
  EXPECT_EQ(ReadNameText(database, 0), "");
  NoteReader notes;
  OpenNotes(notes, database, 0);
  std::string line;
  EXPECT_FALSE(NextNoteLine(notes, line));
  // An empty slot shows that the file was never opened; the results above alone would not tell
  // that from an error passed over.
  EXPECT_FALSE(database.files[kNamesFile].has_value());
  EXPECT_FALSE(database.files[kNotesFile].has_value());
}

TEST(DatabaseTest, LowerCaseFileNamesAreFound) {
  TempDatabase db = MakeTempDatabase(kBefore);
  for (const char* name : {"INDIV2.DAT", "NAME2.DAT"}) {
    std::string lower = name;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    fs::rename(db.dir + name, db.dir + lower);
  }
  Database database = OpenDatabase(DriveMap{}, db.dir);
  IndividualRecord individual;
  ReadIndividual(database, 1, individual);
  EXPECT_EQ(ReadNameText(database, individual.surnameRef), "Berg");
  // Three records: the header, which is record 0, and two individuals.
  EXPECT_EQ(RecordsIn(database, kIndividualsFile, kIndividualRecordLength), 3);
}

}  // namespace
}  // namespace brisvane
