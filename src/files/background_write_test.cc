/*
 * Checks the background writer against real descriptors: a scratch file must receive the pieces in
 * the order handed over, and a device that refuses every byte must have each failure reported with
 * its own piece.
 */
#include "files/background_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "base/runerror.h"
#include "files/dos_file.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

// An open file for writing at a host path (appending), as the batch's
// output is.
DosFile OpenHost(const std::string& path) {
  DosFile file;
  file.path = path;
  file.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  return file;
}

TEST(BackgroundWrite, PiecesArriveWholeAndInOrderAndTheirRoomComesBack) {
  ScratchDir dir;
  const std::string path = dir.path + "/out";
  DosFile file = OpenHost(path);
  ASSERT_GE(file.fd, 0);
  std::string expected;
  {
    BackgroundWriter writer;
    std::string bytes;
    for (int i = 0; i < 20; ++i) {
      // Sizes run from 1000 to 1703 bytes and each piece has its own letter, so a lost, cut or
      // swapped piece shows in the final comparison.
      bytes.assign(size_t(1000 + 37 * i), char('a' + i));
      expected += bytes;
      BeginWrite(writer, file, bytes);
      EXPECT_TRUE(bytes.empty());
      size_t written = 0;
      // Takes only what is already finished; the waiting loop below collects the rest.
      while (TakeOutcome(writer, false, written)) {
      }
    }
    size_t written = 0;
    while (TakeOutcome(writer, true, written)) EXPECT_GT(written, 0u);
    EXPECT_FALSE(WriteOutstanding(writer));
    EXPECT_EQ(writer.taken, 20u);
  }
  EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST(BackgroundWrite, AFailedPieceThrowsWhenItsOutcomeIsTakenAndTheNextStillGoOut) {
  // /dev/full takes no byte: every write fails with "disk full".
  DosFile full = OpenHost("/dev/full");
  ASSERT_GE(full.fd, 0);
  BackgroundWriter writer;
  std::string bytes = "first piece";
  BeginWrite(writer, full, bytes);
  bytes = "second piece";
  BeginWrite(writer, full, bytes);
  for (int piece = 0; piece < 2; ++piece) {
    // 99 cannot survive: WriteAll stores 0 before its first write, and TakeOutcome copies that
    // count before it throws.
    size_t written = 99;
    try {
      TakeOutcome(writer, true, written);
      ADD_FAILURE() << "piece " << piece << " did not fail";
    } catch (const RunError& error) {
      EXPECT_EQ(error.number, kErrDiskFull);
      EXPECT_EQ(written, 0u);
    }
  }
  // Both failures count as taken, so even a waiting call returns false at once.
  size_t written = 0;
  EXPECT_FALSE(TakeOutcome(writer, true, written));
}

}  // namespace
}  // namespace brisvane
