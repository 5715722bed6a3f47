/*
 * Runs the streams against a large file, a text, a FIFO and an endless device in a scratch tree.
 * What comes out is compared with the bytes put in, and the kRegularOnly cases check that a
 * special file is at its end at once. Drain works only on a source that ends, so the device test
 * counts its bytes instead.
 */
#include "files/byte_stream.h"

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

// Every byte of a stream, taken one at a time.
std::string Drain(ByteStream& stream) {
  std::string bytes;
  for (int c; (c = NextByte(stream)) >= 0;) bytes += char(c);
  return bytes;
}

TEST_F(DosFsTest, StreamReadsAFileByteByByte) {
  // At 65536 bytes a chunk, 200000 bytes take three full chunks and one of 3392. The pattern holds
  // 0x00 and 0xFF, which must not pass for the end.
  std::string big;
  for (int i = 0; i < 200000; ++i) big += char(i % 256);
  scratch.Write("Plain/big.bin", big);
  ByteStream stream = OpenStream(drives, "Q:\\PLAIN\\BIG.BIN");
  EXPECT_TRUE(stream.regularFile);
  EXPECT_EQ(PeekByte(stream), 0);
  EXPECT_EQ(PeekByte(stream), 0);  // a peek takes nothing
  EXPECT_EQ(Drain(stream), big);
  EXPECT_EQ(PeekByte(stream), -1);
  EXPECT_EQ(NextByte(stream), -1);

  ByteStream text = TextStream("ab\xFF");
  EXPECT_EQ(Drain(text), "ab\xFF");
  EXPECT_EQ(ErrorOf([&] { OpenStream(drives, "Q:\\PLAIN\\NONE"); }), 53);
  EXPECT_EQ(ErrorOf([&] { OpenStream(drives, "Q:\\PAF\\DATA\\NOTES"); }), 75);
}

TEST_F(DosFsTest, StreamFromAFifoWaitsForItsWriter) {
  ASSERT_EQ(mkfifo(R("Plain/fifo").c_str(), 0600), 0);
  {
    // Only regular files wanted: the open does not wait, nothing is read.
    ByteStream stream = OpenStream(drives, "Q:\\PLAIN\\FIFO", StreamOpen::kRegularOnly);
    EXPECT_FALSE(stream.regularFile);
    EXPECT_EQ(PeekByte(stream), -1);
  }
  // Opening for writing blocks until a reader has the FIFO open, so the writer needs a thread of
  // its own.
  std::thread writer([this] {
    int fd = open(R("Plain/fifo").c_str(), O_WRONLY);
    for (int i = 0; i < 3; ++i) {
      if (write(fd, "12\r\n", 4) != 4) break;
    }
    close(fd);
  });
  ByteStream stream = OpenStream(drives, "Q:\\PLAIN\\FIFO");
  EXPECT_FALSE(stream.regularFile);
  EXPECT_EQ(Drain(stream), "12\r\n12\r\n12\r\n");
  writer.join();
}

TEST_F(DosFsTest, StreamFromADeviceIsEndless) {
  fs::create_symlink("/dev/zero", root / "Plain/zero");
  ByteStream refused = OpenStream(drives, "Q:\\PLAIN\\ZERO", StreamOpen::kRegularOnly);
  EXPECT_FALSE(refused.regularFile);
  EXPECT_EQ(PeekByte(refused), -1);
  ByteStream zeros = OpenStream(drives, "Q:\\PLAIN\\ZERO");
  // 300000 bytes run past four chunks (262144), so the refill is met several times.
  for (int i = 0; i < 300000; ++i) ASSERT_EQ(NextByte(zeros), 0);
}

}  // namespace
}  // namespace brisvane
