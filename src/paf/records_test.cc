/*
 * Checks the decoding of record bytes, the reading of individuals, marriages and header counts
 * through an open database, and the set of references that stops looping chains. Tests on files
 * build records in memory, write them to a scratch directory, open a database on it and compare
 * what the readers return. Records filled with their own offsets make a field read from the wrong
 * place show up as a wrong value. Files must be written before the database that reads them is
 * opened, because the readers open data files on first use.
 */
#include "paf/records.h"

#include <algorithm>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/runerror.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// A header record of `length` bytes whose bytes 2-11 are `count`.
Bytes Header(const std::string& count, size_t length) {
  // Blanks fill whatever the count leaves free, and the copy stops at ten characters so that a
  // longer text cannot spill past byte 11.
  Bytes header(length, ' ');
  std::memcpy(header.data() + 1, count.data(), std::min<size_t>(count.size(), 10));
  return header;
}

// A record whose byte at offset i holds i + 1, so that every field shows
// exactly which offsets it was taken from.
Bytes Numbered(size_t length) {
  Bytes record(length);
  // Starting at 1 keeps zero out of the record, so a zero in a result can only come from bytes the
  // file does not hold. Lengths up to 255 keep the values distinct; the tests use 92 and 28.
  for (size_t i = 0; i < length; ++i) record[i] = uint8_t(i + 1);
  return record;
}

// The word stored at offset `o` of a Numbered record.
int32_t WordAt(int o) { return (o + 1) + 256 * (o + 2); }

// Stores a word low byte first, as DecodeReference reads it: 0x00, 0x80 becomes 32768.
void Put(Bytes& record, size_t offset, uint8_t low, uint8_t high) {
  record[offset] = low;
  record[offset + 1] = high;
}

// A database directory in a temporary host directory, named with
// backslashes and ending in one as the program holds it.
class RecordsTest : public ::testing::Test {
 protected:
  // `root` keeps the host's form of the path for creating files, while `dir` is the form given to
  // OpenDatabase. The closing backslash lets a test append a subdirectory name directly.
  void SetUp() override {
    root = scratch.path;
    dir = root.string();
    for (char& c : dir) {
      if (c == '/') c = '\\';
    }
    dir += "\\";
  }

  // Records are written end to end with no padding, so a record's position in the list is its
  // number as long as the ones before it have full length. A shorter last record makes a file that
  // ends inside it.
  void WriteRecords(const std::string& name, const std::vector<Bytes>& records) {
    std::ofstream out(root / name, std::ios::binary);
    for (const Bytes& record : records) {
      out.write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
    }
  }

  ScratchDir scratch;
  fs::path root;
  std::string dir;
};

// The cases cover blanks before, between and after digits, a stop at the first character that
// cannot continue the number, text without digits, a leading sign, and a value too large for the
// result. Zero bytes are not blanks: they stop the parse at once and give 0.
TEST(ParseRecordCount, ReadsBytesTwoToElevenAsDecimalText) {
  const struct {
    std::string count;
    int32_t value;
  } cases[] = {
      {"       123", 123},
      {"0000000123", 123},
      {"123       ", 123},
      {"  1 2  3  ", 123},
      {"      4660", 4660},
      {"     32768", 32768},
      {"12A45     ", 12},
      {"  7-3     ", 7},
      {"          ", 0},
      {"ABC       ", 0},
      {std::string(10, '\0'), 0},
      {"   -5     ", -5},
      {"9999999999", INT32_MAX},
  };
  for (const auto& c : cases) {
    Bytes header = Header(c.count, 21);
    EXPECT_EQ(ParseRecordCount(header.data()), c.value) << '"' << c.count << '"';
  }
}

TEST(ParseRecordCount, IgnoresByteOneAndBytesPastEleven) {
  Bytes header = Header("        42", 21);
  // Digits are placed directly around the count field. Starting one byte early would give 942, and
  // running one byte late would give 427.
  header[0] = '9';
  header[11] = '7';
  header[20] = '1';
  EXPECT_EQ(ParseRecordCount(header.data()), 42);
}

// The pairs around 0x7FFF and 0x8000 are where a signed 16-bit reading would turn negative.
TEST(DecodeReference, ReadsUnsignedLittleEndianWords) {
  const struct {
    uint8_t low, high;
    int32_t value;
  } cases[] = {
      {0x00, 0x00, 0},     {0x34, 0x12, 4660},  {0xFF, 0x7F, 32767},
      {0x00, 0x80, 32768}, {0xFF, 0xFF, 65535}, {0x01, 0x00, 1},
  };
  for (const auto& c : cases) {
    const uint8_t bytes[2] = {c.low, c.high};
    EXPECT_EQ(DecodeReference(bytes), c.value) << int(c.low) << " " << int(c.high);
  }
}

// Record 0 must be there as a header so that the numbered bytes fall at record 1. The expected
// values come from the offsets alone: surnameRef at offset 0 is 1 + 256 * 2 = 513.
TEST_F(RecordsTest, ReadIndividualTakesEveryFieldFromItsOffset) {
  WriteRecords("INDIV2.DAT", {Header("         1", 92), Numbered(92)});
  Database database = OpenDatabase(DriveMap{}, dir);
  IndividualRecord r;
  ReadIndividual(database, 1, r);
  EXPECT_EQ(r.surnameRef, WordAt(0));
  EXPECT_EQ(r.given1Ref, WordAt(2));
  EXPECT_EQ(r.given2Ref, WordAt(4));
  EXPECT_EQ(r.given3Ref, WordAt(6));
  EXPECT_EQ(r.titleRef, WordAt(8));
  // Offset 10 holds 11, as each byte is one more than its offset. The dates below follow the same
  // rule: offset 11 starts with 12.
  EXPECT_EQ(r.sex, char(11));
  EXPECT_EQ(r.birthDate, (PackedDate{12, 13, 14, 15}));
  EXPECT_EQ(r.christeningDate, (PackedDate{24, 25, 26, 27}));
  EXPECT_EQ(r.deathDate, (PackedDate{36, 37, 38, 39}));
  EXPECT_EQ(r.burialDate, (PackedDate{48, 49, 50, 51}));
  for (int part = 0; part < 4; ++part) {
    EXPECT_EQ(r.birthPlace[part], WordAt(15 + 2 * part)) << part;
    EXPECT_EQ(r.christeningPlace[part], WordAt(27 + 2 * part)) << part;
    EXPECT_EQ(r.deathPlace[part], WordAt(39 + 2 * part)) << part;
    EXPECT_EQ(r.burialPlace[part], WordAt(51 + 2 * part)) << part;
  }
  for (int g = 0; g < 3; ++g) {
    // Groups are five bytes apart, at 59, 64 and 69, each with three characters and then its word.
    int o = 59 + 5 * g;
    EXPECT_EQ(r.codeGroup[g].groupCode,
              (std::array<char, 3>{char(o + 1), char(o + 2), char(o + 3)})) << g;
    EXPECT_EQ(r.codeGroup[g].groupWord, WordAt(o + 3)) << g;
  }
  EXPECT_EQ(r.nextSiblingRef, WordAt(74));
  EXPECT_EQ(r.marriageRef, WordAt(76));
  EXPECT_EQ(r.parentsMarriageRef, WordAt(78));
  EXPECT_EQ(std::string(r.idText.data(), 10), "QRSTUVWXYZ");  // codes 81-90
  EXPECT_EQ(r.notesRef, WordAt(90));
}

TEST_F(RecordsTest, ReadIndividualByRinAndHighReferences) {
  // Zeros everywhere else let the test see that fields not set here stay 0.
  Bytes second(92, 0);
  second[10] = 'M';
  Put(second, 76, 0x00, 0x80);  // marriage 32768
  Put(second, 78, 0xFF, 0xFF);  // marriage 65535
  Put(second, 90, 0xFF, 0x7F);  // note 32767
  std::memcpy(second.data() + 80, "AB12      ", 10);
  // The numbered record stands between the header and the one under test, so reading one record
  // too early would give sex 11 instead of 'M'.
  WriteRecords("INDIV2.DAT", {Header("         2", 92), Numbered(92), second});

  Database database = OpenDatabase(DriveMap{}, dir);
  IndividualRecord r;
  ReadIndividual(database, 2, r);
  EXPECT_EQ(r.sex, 'M');
  EXPECT_EQ(r.surnameRef, 0);
  EXPECT_EQ(r.marriageRef, 32768);
  EXPECT_EQ(r.parentsMarriageRef, 65535);
  EXPECT_EQ(r.notesRef, 32767);
  EXPECT_EQ(std::string(r.idText.data(), 10), "AB12      ");  // blanks kept

  ReadIndividual(database, 0, r);  // RIN 0 is the header itself
  // The header is blank here, so each word is two blanks: 32 + 256 * 32 = 8224. The count field
  // ends at index 10, the offset of `sex`, which is why the digit turns up there.
  EXPECT_EQ(r.surnameRef, ' ' + 256 * ' ');
  EXPECT_EQ(r.given1Ref, ' ' + 256 * ' ');
  EXPECT_EQ(r.given2Ref, ' ' + 256 * ' ');
  EXPECT_EQ(r.given3Ref, ' ' + 256 * ' ');
  EXPECT_EQ(r.titleRef, ' ' + 256 * ' ');
  EXPECT_EQ(r.sex, '2');  // the last digit of the count
}

TEST_F(RecordsTest, IndividualPastTheEndReadsAsZeros) {
  Bytes shortRecord = Numbered(92);
  // Offsets 0 to 49 remain. burialDate lies at 47 to 50, so three of its bytes are read and the
  // fourth comes back as 0.
  shortRecord.resize(50);  // the file ends inside record 1
  WriteRecords("INDIV2.DAT", {Header("         1", 92), shortRecord});

  Database database = OpenDatabase(DriveMap{}, dir);
  IndividualRecord r;
  ReadIndividual(database, 1, r);
  EXPECT_EQ(r.surnameRef, WordAt(0));
  EXPECT_EQ(r.burialDate, (PackedDate{48, 49, 50, 0}));
  EXPECT_EQ(r.notesRef, 0);

  // Far past the end of the file. `r` still holds values from record 1, so the zeros below also
  // show that the reader overwrites old contents.
  ReadIndividual(database, 40000, r);
  EXPECT_EQ(r.surnameRef, 0);
  EXPECT_EQ(r.sex, '\0');
  EXPECT_EQ(r.birthDate, (PackedDate{0, 0, 0, 0}));
  EXPECT_EQ(r.birthPlace[0], 0);
  EXPECT_EQ(r.marriageRef, 0);
  EXPECT_EQ(r.idText, (std::array<char, 10>{}));
}

TEST_F(RecordsTest, ReadFailuresCarryTheirNumbers) {
  WriteRecords("INDIV2.DAT", {Header("         1", 92), Numbered(92)});
  WriteRecords("MARR2.DAT", {Header("         1", 28), Numbered(28)});
  IndividualRecord person;
  MarriageRecord marriage;
  Database database = OpenDatabase(DriveMap{}, dir);
  // Negative numbers are refused although the files exist and are readable.
  EXPECT_EQ(ErrorOf([&] { ReadIndividual(database, -1, person); }), 63);
  EXPECT_EQ(ErrorOf([&] { ReadMarriage(database, -32768, marriage); }), 63);
  fs::remove(root / "MARR2.DAT");
  // A fresh Database is opened after the removal, so the missing file is met on its first use and
  // does not depend on what the earlier one holds open.
  Database withoutMarriages = OpenDatabase(DriveMap{}, dir);
  EXPECT_EQ(ErrorOf([&] { ReadMarriage(withoutMarriages, 1, marriage); }), 53);
  // Opening stands outside ErrorOf, so the missing directory must be reported by the first read
  // and not by OpenDatabase.
  Database nowhere = OpenDatabase(DriveMap{}, dir + "NOPE\\");
  EXPECT_EQ(ErrorOf([&] { ReadIndividual(nowhere, 1, person); }), 76);
}

TEST_F(RecordsTest, ReadMarriageTakesEveryFieldFromItsOffset) {
  WriteRecords("MARR2.DAT", {Header("         1", 28), Numbered(28)});
  Database database = OpenDatabase(DriveMap{}, dir);
  MarriageRecord m;
  ReadMarriage(database, 1, m);
  EXPECT_EQ(m.husbandRef, WordAt(0));
  EXPECT_EQ(m.wifeRef, WordAt(2));
  EXPECT_EQ(m.firstChildRef, WordAt(4));
  EXPECT_EQ(m.marriageDate, (PackedDate{7, 8, 9, 10}));
  for (int part = 0; part < 4; ++part) {
    EXPECT_EQ(m.marriagePlace[part], WordAt(10 + 2 * part)) << part;
  }
  // The code group starts at offset 18, so its characters are 19, 20 and 21 and its word begins at
  // offset 21.
  EXPECT_EQ(m.codeGroup.groupCode, (std::array<char, 3>{19, 20, 21}));
  EXPECT_EQ(m.codeGroup.groupWord, WordAt(21));
  EXPECT_EQ(m.husbandNextMarriageRef, WordAt(23));
  EXPECT_EQ(m.wifeNextMarriageRef, WordAt(25));
  EXPECT_EQ(m.statusChar, char(28));
}

TEST_F(RecordsTest, TwoSeparateNextMarriageChains) {
  // A man's three marriages 1 -> 2 -> 3; the wives' links lead elsewhere.
  auto marriage = [](uint8_t husband, uint8_t wife, uint8_t husbandNext,
                     uint8_t wifeNext) {
    // Only the four links matter here; the offsets are those UnpackMarriage uses, and the other
    // fields stay zero.
    Bytes m(28, 0);
    Put(m, 0, husband, 0);
    Put(m, 2, wife, 0);
    Put(m, 23, husbandNext, 0);
    Put(m, 25, wifeNext, 0);
    return m;
  };
  // Record 1 has wife 5, whose other marriage is record 4, while the husband link leads to record
  // 2. Mixing up the two links would therefore lead to a different record.
  WriteRecords("MARR2.DAT",
               {Header("         4", 28), marriage(0, 5, 2, 4), marriage(7, 6, 3, 0),
                marriage(7, 8, 0, 0), marriage(9, 5, 0, 0)});
  Database database = OpenDatabase(DriveMap{}, dir);
  MarriageRecord m;
  ReadMarriage(database, 1, m);
  EXPECT_EQ(m.husbandRef, 0);  // no husband: still a valid record
  EXPECT_EQ(m.wifeRef, 5);
  EXPECT_EQ(m.husbandNextMarriageRef, 2);
  EXPECT_EQ(m.wifeNextMarriageRef, 4);
  // The number is passed by value, so `m` can supply the next link and be overwritten by the
  // record it leads to.
  ReadMarriage(database, m.husbandNextMarriageRef, m);
  EXPECT_EQ(m.husbandNextMarriageRef, 3);
  EXPECT_EQ(m.wifeNextMarriageRef, 0);
  ReadMarriage(database, m.husbandNextMarriageRef, m);
  EXPECT_EQ(m.wifeRef, 8);
  // A link of 0 ends the chain.
  EXPECT_EQ(m.husbandNextMarriageRef, 0);
}

TEST_F(RecordsTest, ReadRecordCountFromTheFirst21Bytes) {
  // The three files have 92, 21 and 20 bytes, on both sides of the 21-byte minimum. The lower-case
  // marr2.dat must also be found under its usual name.
  WriteRecords("INDIV2.DAT", {Header("       250", 92)});
  WriteRecords("marr2.dat", {Header("0000000017", 21)});  // exactly 21 bytes
  WriteRecords("NOTES2.DAT", {Header("        99", 20)});  // one byte short
  Database database = OpenDatabase(DriveMap{}, dir);
  EXPECT_EQ(ReadRecordCount(database, kIndividualsFile), 250);
  EXPECT_EQ(ReadRecordCount(database, kMarriagesFile), 17);
  // The count text itself is complete in the 20 bytes; the length alone causes the error.
  EXPECT_EQ(ErrorOf([&] { ReadRecordCount(database, kNotesFile); }), 62);
  EXPECT_EQ(ErrorOf([&] { ReadRecordCount(database, kNamesFile); }), 53);
  Database gone = OpenDatabase(DriveMap{}, dir + "GONE\\");
  EXPECT_EQ(ErrorOf([&] { ReadRecordCount(gone, kIndividualsFile); }), 76);
}

TEST_F(RecordsTest, ReadsThroughAMappedDrive) {
  fs::create_directories(root / "Paf");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before a database opens it. The explicit lengths keep the zero bytes, and 2 + 90 bytes make up
  // record 1.
  std::ofstream(root / "Paf/indiv2.dat", std::ios::binary)
      << std::string(reinterpret_cast<const char*>(Header("         1", 92).data()), 92)
      << std::string("\x34\x12", 2) << std::string(90, '\0');
  DriveMap drives;
  // Drive directories are indexed by letter from A, so Q is entry 16.
  drives.directories['Q' - 'A'] = root.string();
  IndividualRecord r;
  // The drive letter, the directory and the file name differ in case from what is on disk, and
  // both spellings must reach the same file.
  Database lower = OpenDatabase(drives, "q:\\PAF\\");
  ReadIndividual(lower, 1, r);
  Database upper = OpenDatabase(drives, "Q:\\paf\\");
  EXPECT_EQ(ReadRecordCount(upper, kIndividualsFile), 1);
  EXPECT_EQ(r.surnameRef, 4660);
}

// The set of references met along a chain: a short list at first, a hash
// set once it holds kFew; every reference put in is found again, before
// and after the change, and only those.
TEST(RefSet, FindsEveryReferenceOnBothSidesOfTheShortList) {
  // The sizes are 1, 31, 32, 33 and 128: a short list, one below the change, the change itself,
  // one past it and well beyond.
  for (size_t size : {size_t(1), RefSet::kFew - 1, RefSet::kFew, RefSet::kFew + 1,
                      RefSet::kFew * 4}) {
    RefSet set;
    std::vector<int32_t> refs;
    for (size_t i = 0; i < size; ++i) {
      // Values fall from 1000 in steps of 7, down to 111 for the largest set, so they are distinct
      // and neither 0 nor 1001 is among them.
      const int32_t ref = int32_t(1000 - 7 * i);  // not in order
      EXPECT_TRUE(InsertRef(set, ref)) << size << " " << i;
      refs.push_back(ref);
    }
    for (int32_t ref : refs) {
      EXPECT_TRUE(HasRef(set, ref)) << size << " " << ref;
      // A second insertion must be refused in both forms of the set, and the comparison at the end
      // shows that it left no extra entry.
      EXPECT_FALSE(InsertRef(set, ref)) << size << " " << ref;
    }
    EXPECT_FALSE(HasRef(set, 1001)) << size;
    EXPECT_FALSE(HasRef(set, 0)) << size;
    // Both lists are sorted because RefsIn promises no order once the hash set is in use.
    std::vector<int32_t> held = RefsIn(set);
    std::sort(held.begin(), held.end());
    std::sort(refs.begin(), refs.end());
    EXPECT_EQ(held, refs) << size;
  }
}

}  // namespace
}  // namespace brisvane
