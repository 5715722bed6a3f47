/*
 * Checks opening, record reads, descriptor ownership and the standard-error comparison on real
 * files. Most tests name files of a scratch tree by DOS path and compare RunError numbers through
 * ErrorOf, or the bytes and flags that come back. The standard-error test swaps that descriptor
 * for the whole process, within scopes whose guard puts it back.
 */
#include "files/dos_file.h"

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
#include "files/dos_paths.h"
#include "testsupport/dos_tree.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

TEST(DosFileTest, ClearNonBlockingKeepsTheOtherFlags) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
  // The write end also gets O_APPEND, a flag that has to outlive the clearing.
  ASSERT_EQ(fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_APPEND), 0);
  ClearNonBlocking(ends[0]);
  ClearNonBlocking(ends[1]);
  EXPECT_EQ(fcntl(ends[0], F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(fcntl(ends[1], F_GETFL) & (O_NONBLOCK | O_APPEND), O_APPEND);
  // Close-on-exec is a descriptor flag, read with F_GETFD, and F_SETFL does not reach it.
  EXPECT_NE(fcntl(ends[0], F_GETFD) & FD_CLOEXEC, 0);
  close(ends[0]);
  close(ends[1]);
  ClearNonBlocking(ends[0]);  // a closed descriptor: nothing happens
}

TEST_F(DosFsTest, OpenForReadingErrorNumbers) {
  // A missing name in a directory that exists gives 53, but a missing or false directory on the
  // way gives 76. Naming a directory itself gives 75, an overlong name 64 and a drive without a
  // mapping 68.
  const struct {
    std::string path;
    int number;
  } cases[] = {
      {"Q:\\PAF\\DATA\\MARR2.DAT", 53},
      {"Q:\\PAF\\NOPE\\MARR2.DAT", 76},
      {"Q:\\NOPE\\DEEPER\\MARR2.DAT", 76},
      {"Q:\\PAF\\DATA\\NAME2.DAT\\X.DAT", 76},  // a file used as a directory
      {"Q:\\PAF\\DATA", 75},
      {"Q:\\PAF\\DATA\\NOTES\\", 75},
      {"M:\\NAME2.DAT", 76},
      {"Q:\\PAF\\" + std::string(300, 'N'), 64},
      {"R:\\NAME2.DAT", 68},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { OpenForReading(c.path); }), c.number) << c.path;
  }
}

TEST_F(DosFsTest, FailuresCarryTheSystemsReason) {
  // The first two cases share ENOENT although their RunError numbers differ (53 and 76 above). The
  // unmapped drive has system error 0, since no system call failed; its detail tells which
  // variable to set.
  const struct {
    std::string path;
    int systemError;
    const char* reason;
  } cases[] = {
      {"Q:\\PAF\\DATA\\MARR2.DAT", ENOENT, ": No such file or directory"},
      {"Q:\\PAF\\NOPE\\MARR2.DAT", ENOENT, ": No such file or directory"},
      {"Q:\\PAF\\DATA", EISDIR, ": Is a directory"},
      {"R:\\NAME2.DAT", 0, "drive R: is not mapped (set BRISVANE_DRIVE_R to its directory)"},
  };
  for (const auto& c : cases) {
    try {
      OpenForReading(c.path);
      ADD_FAILURE() << c.path << " opened";
    } catch (const RunError& error) {
      EXPECT_EQ(error.systemError, c.systemError) << c.path;
      EXPECT_NE(error.detail.find(c.reason), std::string::npos) << error.detail;
    }
  }
}

TEST_F(DosFsTest, OpenForReadingIsReadOnly) {
  DosFile file = OpenForReading("Q:\\PAF\\DATA\\NAME2.DAT");
  EXPECT_EQ(file.path, R("Paf/Data/name2.dat"));
  EXPECT_EQ(fcntl(file.fd, F_GETFL) & O_ACCMODE, O_RDONLY);
  // The descriptor itself refuses the write, and the file's content is checked after it.
  EXPECT_EQ(ErrorOf([&] { WriteAll(file, "x"); }), 52);  // EBADF
  EXPECT_EQ(scratch.Read("Paf/Data/name2.dat"), "names");
}

TEST_F(DosFsTest, ReadRecordZeroFillsPastTheEnd) {
  scratch.Write("rec.dat", "ABCDEFGHIJ");  // two 4-byte records and a half
  DosFile file = OpenForReading("Q:\\REC.DAT");
  uint8_t buffer[4];
  ReadRecord(file, 1, 4, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 4), "EFGH");
  // Record 2 starts at offset 8, where 2 of its 4 bytes are left; the rest must come out as zeros.
  ReadRecord(file, 2, 4, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string("IJ\0\0", 4));
  // Filled with a non-zero pattern, so that zeros can come only from ReadRecord.
  std::memset(buffer, 0x55, sizeof buffer);
  ReadRecord(file, 1000, 4, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string(4, '\0'));
  std::memset(buffer, 0x55, sizeof buffer);
  // Its offset is INT64_MAX - 3, so ReadAt cuts the read from 4 bytes to 3 to stay below the
  // limit.
  ReadRecord(file, INT64_MAX / 4, 4, buffer);  // the last whose offset fits
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string(4, '\0'));
  EXPECT_EQ(ErrorOf([&] { ReadRecord(file, -1, 4, buffer); }), 63);
  EXPECT_EQ(ErrorOf([&] { ReadRecord(file, INT64_MAX, 4, buffer); }), 63);

  char bytes[8];
  // Ten bytes less an offset of 7 leave 3 to read.
  EXPECT_EQ(ReadAt(file, 7, bytes, 8), 3u);
  EXPECT_EQ(std::string(bytes, 3), "HIJ");
  EXPECT_EQ(ReadAt(file, 50, bytes, 8), 0u);
}

TEST_F(DosFsTest, DosFileMovesItsDescriptor) {
  DosFile first = OpenForReading("Q:\\PLAIN\\README");
  int fd = first.fd;
  DosFile second(std::move(first));
  EXPECT_EQ(first.fd, -1);
  EXPECT_EQ(second.fd, fd);
  DosFile third;
  // Move assignment onto an empty file: there is nothing to close first.
  third = std::move(second);
  EXPECT_EQ(second.fd, -1);
  char bytes[5];
  EXPECT_EQ(ReadAt(third, 0, bytes, 5), 5u);
  EXPECT_EQ(std::string(bytes, 5), "plain");
}

// Standard error made, for the test, the given file (or left as it is).
struct StandardErrorAs {
  // A member initialiser runs before the constructor's body, so the old descriptor is saved before
  // dup2 replaces it.
  int saved = dup(STDERR_FILENO);
  explicit StandardErrorAs(int fd) { dup2(fd, STDERR_FILENO); }
  ~StandardErrorAs() {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
};

TEST_F(DosFsTest, MayShareStandardErrorWhenItIsTheSameFile) {
  DosFile file = OpenForReading("Q:\\PLAIN\\README");
  DosFile other = OpenForReading("Q:\\PLAIN\\README");  // opened again: the same file
  DosFile elsewhere = OpenHostForReading("/dev/null");
  {
    StandardErrorAs messages(other.fd);
    EXPECT_TRUE(MayShareStandardError(file));
  }
  {
    StandardErrorAs messages(elsewhere.fd);
    EXPECT_FALSE(MayShareStandardError(file));
  }
  EXPECT_TRUE(MayShareStandardError(DosFile()));  // nothing to look at: it may
  // A terminal may be the one the messages show on, whatever its node.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  DosFile terminal;  // never the controlling terminal
  terminal.fd = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal.fd, 0);
  {
    StandardErrorAs messages(elsewhere.fd);
    EXPECT_TRUE(MayShareStandardError(terminal));
  }
  terminal = DosFile();
  close(master);
}

TEST_F(DosFsTest, ReadWholeFile) {
  std::string big;
  // More than three chunks of 65536, so the pieces must join without a gap or a repeat.
  for (int i = 0; i < 200000; ++i) big += char('A' + i % 26);
  scratch.Write("Plain/big.txt", big);
  EXPECT_EQ(ReadWholeFile("Q:\\PLAIN\\BIG.TXT"), big);
  EXPECT_EQ(ReadWholeFile("Q:\\PAF\\DATA\\NAME2.DAT"), "names");
  scratch.Write("Plain/empty", "");
  EXPECT_EQ(ReadWholeFile("Q:\\PLAIN\\EMPTY"), "");
  EXPECT_EQ(ErrorOf([] { ReadWholeFile("Q:\\PLAIN\\NONE"); }), 53);
}

}  // namespace
}  // namespace brisvane
