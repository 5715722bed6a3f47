#include "paf/notes.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/runerror.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

using Lines = std::vector<std::string>;

const std::string kNul(1, '\0');

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// A temporary database directory holding a NOTES2.DAT built record by
// record: each record is its link and up to 254 text bytes (zero-filled).
struct NotesFile : ::testing::Test {
  ScratchDir scratch;
  std::string host = scratch.path;
  std::string dir = host + "\\";
  std::map<int, std::string> records;

  void Record(int number, int next, std::string_view text) {
    ASSERT_LE(text.size(), kNoteTextLength);
    std::string bytes(kNoteRecordLength, '\0');
    bytes[0] = char(next & 255);
    bytes[1] = char((next >> 8) & 255);
    bytes.replace(2, text.size(), text);
    records[number] = bytes;
  }

  // The stream cut into 254-byte pieces, put into the records `chain` in
  // this order and linked in this order.
  void Chain(std::string_view stream, const std::vector<int>& chain) {
    for (size_t i = 0; i < chain.size(); ++i) {
      size_t from = std::min(stream.size(), i * kNoteTextLength);
      int next = i + 1 < chain.size() ? chain[i + 1] : 0;
      Record(chain[i], next, stream.substr(from, kNoteTextLength));
    }
    ASSERT_LE(stream.size(), chain.size() * kNoteTextLength);
  }

  void WriteFile() {
    std::ofstream out(host + "/NOTES2.DAT", std::ios::binary);
    out << Repeat(' ', kNoteRecordLength);  // header record
    int last = records.empty() ? 0 : records.rbegin()->first;
    for (int n = 1; n <= last; ++n) {
      auto found = records.find(n);
      out << (found != records.end() ? found->second : std::string(kNoteRecordLength, '\0'));
    }
  }

  // Every line of the notes from `ref`; stops the test when the notes do
  // not end.
  Lines ReadAll(int32_t ref) {
    WriteFile();
    Database database = OpenDatabase(DriveMap{}, dir);
    NoteReader reader;
    OpenNotes(reader, database, ref);
    Lines lines;
    std::string line;
    while (NextNoteLine(reader, line)) {
      lines.push_back(line);
      if (lines.size() > 2000) {
        ADD_FAILURE() << "notes do not end";
        break;
      }
    }
    EXPECT_FALSE(NextNoteLine(reader, line));
    return lines;
  }
};

// Streams that fit into one record.
TEST_F(NotesFile, CutsOneRecordIntoLines) {
  const struct {
    std::string stream;
    Lines lines;
  } cases[] = {
      {kNul + "Hello" + kNul + kNul + kNul, {"Hello"}},
      {"\x01" "Hello" + kNul + kNul + kNul, {"Hello"}},  // first flag ignored
      {kNul + "First" + kNul + "\x01" "Second" + kNul + kNul + kNul,
       {"First", "", "Second"}},
      {kNul + "First" + kNul + "\x02" "Second" + kNul + kNul + kNul, {"First", "Second"}},
      {kNul + "A" + kNul + "\x01" + kNul, {"A", ""}},      // flag 1, then the end
      {kNul + "A" + kNul + kNul + kNul + kNul + "B" + kNul, {"A"}},  // B is filler
      {kNul + "A\x07\x1B\xB3 z" + kNul + kNul + kNul, {"A\x07\x1B\xB3 z"}},
      {kNul + kNul, {}},
      {"", {}},                                            // all zeros
      {kNul + "A" + kNul + kNul + Repeat('T', 250), {"A", Repeat('T', 250)}},
      {kNul + Repeat('X', 252) + kNul, {Repeat('X', 252)}},  // NUL ends the record
      {kNul + Repeat('X', 253), {Repeat('X', 253)}},         // no NUL at all
  };
  for (const auto& c : cases) {
    records.clear();
    Record(1, 0, c.stream);
    EXPECT_EQ(ReadAll(1), c.lines) << c.stream;
  }
}

TEST_F(NotesFile, LineCrossingTwoRecordsIsWrittenWhole) {
  Chain(kNul + Repeat('A', 253) + "BCD" + kNul + "\x01" "E" + kNul + kNul + kNul, {1, 2});
  EXPECT_EQ(ReadAll(1), (Lines{Repeat('A', 253) + "BCD", "", "E"}));
}

// A NUL that is the last text byte of a record: the next record's first
// byte is the flag, tested and never written.
TEST_F(NotesFile, FlagByteAtTheStartOfTheNextRecord) {
  const struct {
    char flag;
    Lines lines;
  } cases[] = {
      {'\x01', {Repeat('X', 252), "", "Y"}},
      {'\x05', {Repeat('X', 252), "Y"}},
      {'\0', {Repeat('X', 252), "Y"}},
  };
  for (const auto& c : cases) {
    records.clear();
    Chain(kNul + Repeat('X', 252) + kNul + c.flag + "Y" + kNul + kNul + kNul, {1, 2});
    EXPECT_EQ(ReadAll(1), c.lines) << int(c.flag);
  }
}

TEST_F(NotesFile, NulAndFlagSplitBetweenRecords) {
  Chain(kNul + Repeat('X', 251) + kNul + "\x01" "Y" + kNul + kNul + kNul, {1, 2});
  EXPECT_EQ(ReadAll(1), (Lines{Repeat('X', 251), "", "Y"}));
}

// An empty line ends the notes only in the chain's last record.
TEST_F(NotesFile, EmptyLineInARecordThatIsNotTheLast) {
  Chain(kNul + Repeat('A', 250) + kNul + kNul + kNul + kNul + "B" + kNul + kNul + kNul, {1, 2});
  EXPECT_EQ(ReadAll(1), (Lines{Repeat('A', 250), "", "B"}));
  records.clear();
  // The empty line's NUL is the first byte of the last record.
  Chain(kNul + Repeat('A', 251) + kNul + kNul + kNul + kNul + "B" + kNul, {1, 2});
  EXPECT_EQ(ReadAll(1), (Lines{Repeat('A', 251)}));
}

TEST_F(NotesFile, TrailingTextOfTheLastRecordIsTheLastLine) {
  Chain(kNul + Repeat('A', 300) + kNul + "\x01" + Repeat('T', 205), {1, 2});
  EXPECT_EQ(ReadAll(1), (Lines{Repeat('A', 300), "", Repeat('T', 205)}));
}

TEST_F(NotesFile, FollowsTheChainNotTheFileOrder) {
  std::string stream = kNul + Repeat('a', 253) + Repeat('b', 254) + "c" + kNul + "\x01" "d" +
                       kNul + kNul + kNul;
  Chain(stream, {5, 2, 7});
  Record(3, 0, kNul + "other" + kNul);
  EXPECT_EQ(ReadAll(5), (Lines{Repeat('a', 253) + Repeat('b', 254) + "c", "", "d"}));
}

// A link back to a record already read ends the chain at the record holding
// it; that record then counts as the last.
TEST_F(NotesFile, LoopingChainStops) {
  Record(1, 2, kNul + Repeat('A', 253));
  Record(2, 1, Repeat('B', 254));
  EXPECT_EQ(ReadAll(1), (Lines{Repeat('A', 253) + Repeat('B', 254)}));

  records.clear();
  Record(1, 1, kNul + "Self" + kNul + kNul + kNul + "filler");
  EXPECT_EQ(ReadAll(1), (Lines{"Self"}));

  records.clear();
  Record(1, 2, kNul + Repeat('A', 253));
  Record(2, 3, Repeat('B', 254));
  Record(3, 2, "C" + kNul + kNul + kNul + "D" + kNul);
  EXPECT_EQ(ReadAll(1), (Lines{Repeat('A', 253) + Repeat('B', 254) + "C"}));
}

TEST_F(NotesFile, RecordPastTheEndReadsAsZeros) {
  Record(1, 9, kNul + Repeat('A', 253));
  EXPECT_EQ(ReadAll(1), (Lines{Repeat('A', 253)}));
  EXPECT_EQ(ReadAll(40), Lines{});
}

TEST_F(NotesFile, NoNotesNeedNoFile) {
  Database nowhere = OpenDatabase(DriveMap{}, "/no/such/directory\\");
  NoteReader reader;
  OpenNotes(reader, nowhere, 0);
  std::string line = "left over";
  EXPECT_FALSE(NextNoteLine(reader, line));
  EXPECT_EQ(line, "");
}

TEST_F(NotesFile, MissingFileAndNegativeReferenceAreRunErrors) {
  NoteReader reader;
  try {
    Database database = OpenDatabase(DriveMap{}, dir);
    OpenNotes(reader, database, 1);
    ADD_FAILURE();
  } catch (const RunError& e) {
    EXPECT_EQ(e.number, kErrFileNotFound);
  }
  Record(1, 0, kNul);
  WriteFile();
  try {
    Database database = OpenDatabase(DriveMap{}, dir);
    OpenNotes(reader, database, -3);
    ADD_FAILURE();
  } catch (const RunError& e) {
    EXPECT_EQ(e.number, kErrBadRecordNumber);
  }
}

TEST_F(NotesFile, ReopeningStartsAfresh) {
  Record(1, 0, kNul + "One" + kNul + kNul + kNul);
  Record(2, 0, kNul + "Two" + kNul + kNul + kNul);
  WriteFile();
  Database database = OpenDatabase(DriveMap{}, dir);
  NoteReader reader;
  std::string line;
  OpenNotes(reader, database, 1);
  ASSERT_TRUE(NextNoteLine(reader, line));
  EXPECT_EQ(line, "One");
  OpenNotes(reader, database, 2);
  ASSERT_TRUE(NextNoteLine(reader, line));
  EXPECT_EQ(line, "Two");
  EXPECT_FALSE(NextNoteLine(reader, line));
}

}  // namespace
}  // namespace brisvane
