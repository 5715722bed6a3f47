#include "files/file_image.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/runerror.h"
#include "testsupport/dos_tree.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

TEST_F(DosFsTest, AnImageNotesARecordReadPastItsEnd) {
  scratch.Write("rec.dat", "ABCDEFGHIJ");  // two 4-byte records and a half
  FileImage image = ImageOf(OpenForReading("Q:\\REC.DAT"));
  uint8_t buffer[4];
  ReadImageRecord(image, 1, 4, buffer);
  EXPECT_FALSE(image.readPastEnd);
  ReadImageRecord(image, 2, 4, buffer);  // the half record
  EXPECT_TRUE(image.readPastEnd);
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string("IJ\0\0", 4));
}

// The bytes 0, 1, 2, ... 250, 0, 1, ... of a file of `size` bytes.
std::string Counting(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char(i % 251);
  return bytes;
}

TEST_F(DosFsTest, AnImageReadsAsTheFileAndZeroFillsPastTheEnd) {
  const std::string content = Counting(3 * FileImage::kImagePiece + 100);
  scratch.Write("big.dat", content);
  FileImage image = ImageOf(OpenForReading("Q:\\BIG.DAT"));
  EXPECT_EQ(image.size, content.size());
  // Reads inside one piece, across pieces, and running past the end.
  const uint64_t piece = FileImage::kImagePiece;
  for (uint64_t offset : {uint64_t(0), piece - 3, 2 * piece + 7, content.size() - 5}) {
    uint8_t buffer[10];
    std::memset(buffer, 0x55, sizeof buffer);
    ReadImage(image, offset, sizeof buffer, buffer);
    std::string expected = content.substr(offset, 10);
    expected.resize(10, '\0');
    EXPECT_EQ(std::string(buffer, buffer + 10), expected) << offset;
  }
  uint8_t record[4];
  ReadImageRecord(image, 1, 4, record);
  EXPECT_EQ(std::string(record, record + 4), content.substr(4, 4));
  ReadImageRecord(image, 1000000, 4, record);
  EXPECT_EQ(std::string(record, record + 4), std::string(4, '\0'));
  EXPECT_EQ(ErrorOf([&] { ReadImageRecord(image, -1, 4, record); }), 63);
  EXPECT_EQ(ErrorOf([&] { ReadImageRecord(image, INT64_MAX, 4, record); }), 63);
}

// The image reads the file into a buffer rather than mapping it, so a file
// cut short by another program while it is open cannot fault the reader:
// what was read stays, what is lost reads as 0.
TEST_F(DosFsTest, AFileCutShortWhileOpenReadsItsLostBytesAsZero) {
  const std::string content = Counting(4 * FileImage::kImagePiece);
  scratch.Write("cut.dat", content);
  FileImage image = ImageOf(OpenForReading("Q:\\CUT.DAT"));
  uint8_t buffer[8];
  ReadImage(image, 5, 8, buffer);
  ASSERT_EQ(truncate((root / "cut.dat").c_str(), 10), 0);
  ReadImage(image, 5, 8, buffer);  // a piece read before the cut
  EXPECT_EQ(std::string(buffer, buffer + 8), content.substr(5, 8));
  ReadImage(image, 3 * FileImage::kImagePiece, 8, buffer);  // lost
  EXPECT_EQ(std::string(buffer, buffer + 8), std::string(8, '\0'));
}

TEST_F(DosFsTest, FarBytesOfALargeSparseFileAreRead) {
  const uint64_t far = uint64_t(32) * 1024 * 1024 + 1000;
  {
    int fd = open((root / "huge.dat").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "far", 3, off_t(far)), 3);  // a sparse file
    close(fd);
  }
  FileImage image = ImageOf(OpenForReading("Q:\\HUGE.DAT"));
  uint8_t buffer[6];
  ReadImage(image, far - 1, 6, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 6), std::string("\0far\0\0", 6));
  ReadImage(image, 5 * FileImage::kImagePiece - 2, 4, buffer);  // across pieces
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string(4, '\0'));
  EXPECT_EQ(image.reads, 3u);  // a page for each piece read
  EXPECT_LT(image.bytesRead, 3 * FileImage::kImagePage);
}

// However much of the file is read, and in whatever order, the image holds
// at most its cache of pieces, reads only the pages asked for at first and
// whole pieces later, and every read gives the file's bytes, a piece given
// up and read again included.
TEST_F(DosFsTest, AnImageHoldsAFixedCacheAndReadsTheFileRight) {
  const uint64_t piece = FileImage::kImagePiece;
  const size_t pieces = 2 * FileImage::kCachePieces + 3;
  const std::string content = Counting(pieces * piece - 17);
  scratch.Write("many.dat", content);
  FileImage image = ImageOf(OpenForReading("Q:\\MANY.DAT"));
  ASSERT_EQ(image.slots, FileImage::kCachePieces);
  // One record first: one page is read.
  ASSERT_NE(ImageRecord(image, 3, 100), nullptr);
  EXPECT_EQ(image.bytesRead, FileImage::kImagePage);
  EXPECT_EQ(image.reads, 1u);
  // Then every piece, front to back, back to front and in a scattered
  // order, each read checked against the file.
  std::vector<uint64_t> offsets;
  for (size_t p = 0; p < pieces; ++p) offsets.push_back(p * piece + 5000);
  for (size_t p = pieces; p-- > 0;) offsets.push_back(p * piece + piece - 30);
  for (size_t p = 0; p < pieces; ++p) offsets.push_back(((p * 11) % pieces) * piece + 123);
  // Front to back again, as often as it takes to read past the first reads.
  while (offsets.size() < 2 * FileImage::kSmallReads) {
    for (size_t p = 0; p < pieces; ++p) offsets.push_back(p * piece + 777);
  }
  for (uint64_t offset : offsets) {
    uint8_t buffer[40];
    ReadImage(image, offset, sizeof buffer, buffer);
    std::string expected = content.substr(size_t(std::min<uint64_t>(offset, content.size())), 40);
    expected.resize(40, '\0');
    ASSERT_EQ(std::string(buffer, buffer + 40), expected) << offset;
    size_t loaded = 0;
    for (int16_t slot : image.slotOf) loaded += slot >= 0 ? 1 : 0;
    ASSERT_LE(loaded, FileImage::kCachePieces);
  }
  // After its first reads the image reads whole pieces: far more bytes than
  // pages, in not many more reads than pieces were asked for.
  EXPECT_GT(image.bytesRead, uint64_t(offsets.size() - FileImage::kSmallReads) * piece / 2);
  // A record across two pieces is not held in place, but reads right.
  const int64_t across = int64_t(piece / 100);  // 100-byte records
  EXPECT_EQ(ImageRecord(image, across, 100), nullptr);
  uint8_t record[100];
  ReadImageRecord(image, across, 100, record);
  EXPECT_EQ(std::string(record, record + 100), content.substr(size_t(across) * 100, 100));
  EXPECT_FALSE(image.readPastEnd);
}

// A pass through the file takes each piece in one read, the records it
// holds wholly in place.
TEST_F(DosFsTest, AnImageRunGoesToTheEndOfItsPiece) {
  const uint64_t piece = FileImage::kImagePiece;
  const std::string content = Counting(2 * piece + 300);
  scratch.Write("run.dat", content);
  FileImage image = ImageOf(OpenForReading("Q:\\RUN.DAT"));
  struct Case {
    uint64_t offset;
    size_t length;
    size_t held;
  };
  for (const Case& c : {Case{0, size_t(piece), size_t(piece)}, Case{piece - 10, 500, 10},
                        Case{piece + 7, 20, 20}, Case{2 * piece, size_t(piece), 300},
                        Case{2 * piece + 300, 1, 0}, Case{5 * piece, 1, 0}}) {
    size_t held = 99;
    const uint8_t* bytes = ImageRun(image, c.offset, c.length, held);
    ASSERT_EQ(held, c.held) << c.offset;
    if (held == 0) {
      EXPECT_EQ(bytes, nullptr);
      continue;
    }
    EXPECT_EQ(std::string(bytes, bytes + held), content.substr(size_t(c.offset), held));
  }
  EXPECT_EQ(image.reads, 3u);  // the second run was held already
}

// Bytes past the size at opening read as 0 however large the file: what
// another program appends meanwhile is not read, and a read into it counts
// as past the end.
TEST_F(DosFsTest, BytesAppendedToALargeFileAfterOpeningReadAsZero) {
  const uint64_t size = uint64_t(32) * 1024 * 1024 + 1000;
  const std::string path = (root / "grow.dat").string();
  int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "end", 3, off_t(size - 3)), 3);  // a sparse file
  FileImage image = ImageOf(OpenForReading("Q:\\GROW.DAT"));
  ASSERT_EQ(image.size, size);
  ASSERT_EQ(pwrite(fd, "more", 4, off_t(size)), 4);
  close(fd);
  uint8_t buffer[8];
  ReadImage(image, size - 3, 8, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 8), std::string("end\0\0\0\0\0", 8));
  ReadImageRecord(image, int64_t(size / 4), 4, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string(4, '\0'));
  EXPECT_TRUE(image.readPastEnd);
}

TEST_F(DosFsTest, AnImageReadWholeReadsAsTheFile) {
  const std::string content = Counting(3 * FileImage::kImagePiece + 100);
  scratch.Write("whole.dat", content);
  FileImage image = ImageOf(OpenForReading("Q:\\WHOLE.DAT"));
  EXPECT_FALSE(LoadWholeImage(image, content.size() - 1));  // too large: nothing read
  EXPECT_EQ(image.reads, 0u);
  ASSERT_TRUE(LoadWholeImage(image, content.size()));
  // Cut short after the load: what was read stays.
  std::filesystem::resize_file(scratch.File("whole.dat"), 10);
  const uint64_t reads = image.reads;
  const uint64_t piece = FileImage::kImagePiece;
  // A record across two pieces, one at the end, one past it.
  for (int64_t number : {int64_t(piece / 92), int64_t(content.size() / 92) - 1,
                         int64_t(content.size() / 92)}) {
    uint8_t buffer[92];
    ReadImageRecord(image, number, sizeof buffer, buffer);
    std::string expected = content.substr(std::min(content.size(), size_t(number) * 92), 92);
    expected.resize(92, '\0');
    EXPECT_EQ(std::string(buffer, buffer + 92), expected) << number;
  }
  EXPECT_TRUE(image.readPastEnd);
  EXPECT_EQ(image.reads, reads);  // nothing read from the file again
}

// Reads at random all over a file: once they have read as many bytes as
// it holds, a file of at most `wholeAtMost` bytes is read whole, once, and
// every read after comes from it; a larger one keeps its cache.
TEST_F(DosFsTest, AFullCacheReadsASmallEnoughFileWhole) {
  const uint64_t piece = FileImage::kImagePiece;
  const size_t pieces = 3 * FileImage::kCachePieces;
  const std::string content = Counting(pieces * piece - 17);
  scratch.Write("notes.dat", content);
  for (uint64_t most : {uint64_t(content.size()), uint64_t(content.size() - 1)}) {
    FileImage image = ImageOf(OpenForReading("Q:\\NOTES.DAT"));
    image.wholeAtMost = most;
    uint64_t readsWhenWhole = 0;
    for (size_t k = 0; k < 4 * pieces; ++k) {
      const uint64_t offset = ((k * 7) % pieces) * piece + (k * 977) % (piece - 40);
      uint8_t buffer[40];
      ReadImage(image, offset, sizeof buffer, buffer);
      ASSERT_EQ(std::string(buffer, buffer + 40), content.substr(size_t(offset), 40)) << offset;
      if (k < FileImage::kSmallReads) {
        ASSERT_FALSE(image.whole) << k;
      }
      if (image.whole && readsWhenWhole == 0) readsWhenWhole = image.reads;
    }
    if (most == content.size()) {
      ASSERT_TRUE(image.whole);
      EXPECT_EQ(image.reads, readsWhenWhole);  // nothing read again
      EXPECT_LT(image.bytesRead, 2 * content.size() + piece);  // at most twice the file
    } else {
      EXPECT_FALSE(image.whole);
      size_t loaded = 0;
      for (int16_t slot : image.slotOf) loaded += slot >= 0 ? 1 : 0;
      EXPECT_EQ(loaded, FileImage::kCachePieces);
    }
  }
}

}  // namespace
}  // namespace brisvane
