#include "paf/record_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runerror.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

// A file of `records` records of `length` bytes whose every byte tells
// its record and position, then `tail` bytes of a cut-off record.
std::string NumberedRecords(int records, size_t length, size_t tail) {
  std::string bytes;
  for (int record = 0; record < records; ++record) {
    for (size_t i = 0; i < length; ++i) bytes += char((record * 7 + int(i)) % 251 + 1);
  }
  bytes += std::string(tail, '\xEE');
  return bytes;
}

struct RecordBlocksTest : ::testing::Test {
  ScratchDir scratch;
  std::string path = scratch.File("INDIV2.DAT");
};

// Record length, records in the file, the cut-off tail, records per block.
struct BlockCase {
  size_t length;
  int records;
  size_t tail;
  size_t perBlock;
};

TEST_F(RecordBlocksTest, EveryRecordReadsAsReadRecordReadsIt) {
  const BlockCase cases[] = {{92, 1100, 0, kRecordsPerBlock}, {92, 1100, 40, kRecordsPerBlock},
                             {92, 1024, 0, kRecordsPerBlock}, {92, 30, 91, 7},
                             {21, 10, 0, 1},                  {92, 0, 0, 4}};
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, tail " + std::to_string(c.tail) +
                 ", blocks of " + std::to_string(c.perBlock));
    scratch.Write("INDIV2.DAT", NumberedRecords(c.records, c.length, c.tail));
    RecordBlocks blocks = OpenRecordBlocks(path, c.length, c.perBlock);
    DosFile file = OpenForReading(path);
    std::vector<uint8_t> expected(c.length);
    // In order, past the end of the file, and then back again.
    const int last = c.records + 2 * static_cast<int>(c.perBlock) + 3;
    std::vector<int> numbers;
    for (int number = 0; number <= last; ++number) numbers.push_back(number);
    numbers.insert(numbers.end(), {3, 0, c.records, 1});
    for (int number : numbers) {
      ReadRecord(file, number, c.length, expected.data());
      const uint8_t* got = RecordBytes(blocks, number);
      ASSERT_EQ(std::vector<uint8_t>(got, got + c.length), expected) << "record " << number;
    }
    // The end is known once it has been read: the cut-off record still
    // has bytes in the file, the one after it has none.
    const int end = c.records + (c.tail > 0 ? 1 : 0);
    EXPECT_FALSE(PastEnd(blocks, end - 1));
    EXPECT_TRUE(PastEnd(blocks, end));
    EXPECT_TRUE(PastEnd(blocks, last + 1000));
  }
}

TEST_F(RecordBlocksTest, TheEndIsUnknownUntilItIsRead) {
  scratch.Write("INDIV2.DAT", NumberedRecords(2000, 92, 0));
  RecordBlocks blocks = OpenRecordBlocks(path, 92);
  RecordBytes(blocks, 1);
  EXPECT_FALSE(PastEnd(blocks, 5000));
}

TEST_F(RecordBlocksTest, ANegativeRecordNumberIsRunError63) {
  scratch.Write("INDIV2.DAT", NumberedRecords(3, 92, 0));
  RecordBlocks blocks = OpenRecordBlocks(path, 92);
  EXPECT_EQ(ErrorOf([&] { RecordBytes(blocks, -1); }), kErrBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { RecordBytes(blocks, INT64_MAX / 10); }), kErrBadRecordNumber);
}

TEST_F(RecordBlocksTest, TheLastNumberWhoseOffsetFitsReadsAsZeros) {
  scratch.Write("INDIV2.DAT", "abc");
  for (size_t length : {size_t(1), size_t(3)}) {
    SCOPED_TRACE(length);
    RecordBlocks blocks = OpenRecordBlocks(path, length);
    const int64_t last = INT64_MAX / int64_t(length);
    for (int64_t number : {last, last - 1, last}) {
      const uint8_t* got = RecordBytes(blocks, number);
      EXPECT_EQ(std::vector<uint8_t>(got, got + length), std::vector<uint8_t>(length, 0));
    }
    EXPECT_TRUE(PastEnd(blocks, last));
  }
}

TEST_F(RecordBlocksTest, AMissingFileIsRunError53) {
  EXPECT_EQ(ErrorOf([&] { OpenRecordBlocks(path, 92); }), kErrFileNotFound);
}

}  // namespace
}  // namespace brisvane
