/*
 * Checks DOS path lookup, error numbers, reading, memory images, streams and safe replacement
 * against real files in a scratch tree on the host. The fixture builds that tree for each test,
 * maps drive letters to it through environment variables, and puts the environment and current
 * directory back afterwards. Many tests run a table of paths through one function; the others
 * write files through the fixture or raw system calls, then compare what the library returns with
 * what is on disk. The tree needs a case-sensitive file system, since some of its names differ
 * only in case. Some tests also change process-wide state such as the current directory, the file
 * size limit or signal handling, so tests must not run side by side in one process.
 */
#include "paf/dosfs.h"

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

#include "console/runerror.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable and puts the old value back.
std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, so the names are sorted before they are compared. The
  // order is by byte, capitals before small letters: "INDIV2.DAT", "Notes", "name2.dat". Expected
  // lists must be written that way.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// A temporary tree mapped as drive Q:
//   Paf/Data/name2.dat, Paf/Data/INDIV2.DAT, Paf/Data/Notes/
//   Mixed/ABC.TXT, Mixed/Abc.txt, Mixed/abc.txt
//   Dup/ITEM (file), Dup/item/ (directory)
//   Plain/README
// Drive R: is unmapped, drive M: maps to a directory that does not exist.
class DosFsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root must be set first: the paths below and the values of the drive variables are built
    // from it.
    root = scratch.path;
    fs::create_directories(root / "Paf/Data/Notes");
    scratch.Write("Paf/Data/name2.dat", "names");
    scratch.Write("Paf/Data/INDIV2.DAT", "individuals");
    fs::create_directories(root / "Mixed");
    // These three names differ only in case, so a lookup has to choose among them. On a
    // case-insensitive host they would be one file and the Mixed tests would mean nothing.
    scratch.Write("Mixed/ABC.TXT", "upper");
    scratch.Write("Mixed/Abc.txt", "mixed");
    scratch.Write("Mixed/abc.txt", "lower");
    // A directory and a file that DOS would see as one name. They show that DirectoryExists and
    // FileExists each find the entry of their own kind, even where the exact spelling belongs to
    // the other.
    fs::create_directories(root / "Dup/item");
    scratch.Write("Dup/ITEM", "file");
    fs::create_directories(root / "Plain");
    scratch.Write("Plain/README", "plain");
    driveQ.emplace("BRISVANE_DRIVE_Q", root.c_str());
    // Cleared explicitly, so that a mapping of R: in the environment of whoever runs the tests
    // cannot change the results.
    driveR.emplace("BRISVANE_DRIVE_R", nullptr);
    driveM.emplace("BRISVANE_DRIVE_M", (root / "NoSuchDir").c_str());
    oldCwd = fs::current_path();
  }
  void TearDown() override {
    // Tests of relative paths move into the scratch tree. Without this step the next test would
    // start in a directory that belongs to this one.
    fs::current_path(oldCwd);
    driveQ.reset();
    driveR.reset();
    driveM.reset();
  }

  // The host path of something in the tree, as the tests expect to get it back. `rest` must be
  // relative: joining an absolute path would replace the root instead of extending it.
  std::string R(const std::string& rest) const { return (root / rest).string(); }

  ScratchDir scratch;
  fs::path root;
  fs::path oldCwd;
  // Optional because their values depend on the root, which is known only in SetUp. Resetting them
  // in TearDown ends each guard at a fixed point.
  std::optional<EnvGuard> driveQ, driveR, driveM;
};

TEST_F(DosFsTest, HostPathOnAMappedDrive) {
  // The less obvious rows: "Q:PAF" without a separator starts at the drive's root, ".." cannot
  // climb above that root, a trailing separator is kept as "/", and from the first missing name on
  // the spelling is left alone. "aBC.TXT" has no exact match and gets ABC.TXT, the first of the
  // three in byte order.
  const struct {
    const char* dos;
    std::string host;
  } cases[] = {
      {"Q:\\PAF\\DATA\\NAME2.DAT", R("Paf/Data/name2.dat")},
      {"q:/paf/data/indiv2.dat", R("Paf/Data/INDIV2.DAT")},
      {"Q:\\Paf/DATA\\Notes", R("Paf/Data/Notes")},
      {"Q:PAF\\DATA", R("Paf/Data")},
      {"Q:", root.string()},
      {"Q:\\", root.string()},
      {"Q:\\PAF\\.\\DATA\\..\\DATA\\NAME2.DAT", R("Paf/Data/name2.dat")},
      {"Q:\\..\\..\\PAF", R("Paf")},
      {"Q:\\PAF\\DATA\\", R("Paf/Data") + "/"},
      {"Q:\\PAF\\MISSING\\Data\\x.dat", R("Paf/MISSING/Data/x.dat")},
      {"Q:\\MIXED\\abc.txt", R("Mixed/abc.txt")},
      {"Q:\\MIXED\\Abc.txt", R("Mixed/Abc.txt")},
      {"Q:\\MIXED\\aBC.TXT", R("Mixed/ABC.TXT")},
  };
  for (const auto& c : cases) {
    // The path is added to the message so that a failing row can be told from the others. EXPECT
    // rather than ASSERT lets the remaining rows run.
    EXPECT_EQ(HostPath(c.dos), c.host) << c.dos;
  }
}

TEST_F(DosFsTest, HostPathWithoutADrive) {
  std::string upper = Backslashed(root.string()) + "\\PAF\\DATA\\NAME2.DAT";
  EXPECT_EQ(HostPath(upper), R("Paf/Data/name2.dat"));
  EXPECT_EQ(HostPath(root.string() + "/paf/data"), R("Paf/Data"));
  EXPECT_EQ(HostPath("\\"), "/");
  EXPECT_EQ(HostPath("/"), "/");

  // From here on the results must stay relative. A leading ".." is kept because there is no
  // earlier name for it to cancel, while "DATA\..\DATA" shrinks to "Data" and a leading "."
  // disappears.
  fs::current_path(root / "Paf");
  EXPECT_EQ(HostPath("DATA\\NAME2.DAT"), "Data/name2.dat");
  EXPECT_EQ(HostPath(".\\data/Indiv2.Dat"), "Data/INDIV2.DAT");
  EXPECT_EQ(HostPath("..\\MIXED"), "../Mixed");
  // From Paf the first ".." is the root and the second its parent; the root's own name then leads
  // back in, so "mixed" is looked up in the scratch tree again.
  EXPECT_EQ(HostPath("..\\..\\" + root.filename().string() + "\\mixed"),
            "../../" + root.filename().string() + "/Mixed");
  EXPECT_EQ(HostPath("DATA\\..\\DATA"), "Data");
}

TEST_F(DosFsTest, UnmappedDriveIsDeviceUnavailable) {
  EXPECT_EQ(ErrorOf([] { HostPath("R:\\PAF"); }), 68);
  EXPECT_EQ(ErrorOf([] { OpenForReading("r:\\X.DAT"); }), 68);
  // A second guard on the same variable. It ends with the test body, before TearDown resets
  // driveR, so the two are undone in reverse order.
  EnvGuard empty("BRISVANE_DRIVE_R", "");
  EXPECT_EQ(ErrorOf([] { HostPath("R:"); }), 68);
}

TEST_F(DosFsTest, DirectoryExists) {
  // Wild cards count here too, but only directories can satisfy them: "N*" is true through Notes
  // although name2.dat also matches, and "*.DAT" is false because it matches files alone. A digit
  // is not a drive letter, and a file followed by a separator is not a directory.
  const struct {
    const char* path;
    bool exists;
  } cases[] = {
      {"", false},
      {"\\", true},
      {"Q:\\", true},
      {"Q:", true},
      {"q:\\", true},
      {"Q:/", true},
      {"R:\\", false},  // unmapped, like an empty diskette drive
      {"R:", false},
      {"R:\\PAF", false},
      {"M:\\", false},  // mapped to a directory that is not there
      {"M:\\PAF", false},
      {"Q:\\PAF\\DATA\\", true},
      {"Q:\\PAF\\DATA", true},
      {"q:\\paf\\data\\", true},
      {"Q:PAF\\DATA\\", true},
      {"Q:\\PAF\\DATA\\NOTES", true},
      {"Q:\\PAF\\DATA\\NAME2.DAT", false},
      {"Q:\\PAF\\DATA\\NAME2.DAT\\", false},
      {"Q:\\PAF\\NOPE\\", false},
      {"Q:\\PAF\\NOPE\\DATA", false},
      {"Q:\\PAF\\DATA\\NAME2.DAT\\SUB", false},
      {"Q:\\DUP\\ITEM", true},  // a file ITEM, but also a directory item
      {"Q:\\P*", true},
      {"Q:\\PAF\\DATA\\N*", true},
      {"Q:\\PAF\\DATA\\*.DAT", false},
      {"Q:\\PAF\\DATA\\..", true},
      {"1:\\", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryExists(c.path), c.exists) << c.path;
  }
}

TEST_F(DosFsTest, DirectoryExistsOnHostPaths) {
  EXPECT_TRUE(DirectoryExists(Backslashed(root.string()) + "\\PAF\\DATA\\"));
  EXPECT_FALSE(DirectoryExists(root.string() + "/Paf/Data/name2.dat"));
  fs::current_path(root);
  EXPECT_TRUE(DirectoryExists("PAF\\DATA\\"));
  EXPECT_TRUE(DirectoryExists("paf"));
  EXPECT_FALSE(DirectoryExists("PAF\\DATA\\NAME2.DAT"));
}

TEST_F(DosFsTest, FileExists) {
  // The wild card rows follow DOS: "*.*" and "README.*" match README although it has no dot, and
  // "?" in "READ?E" stands for the M. The pattern must cover the whole name, so "?AME2.DA" does
  // not match name2.dat.
  const struct {
    const char* path;
    bool exists;
  } cases[] = {
      {"", false},
      {"Q:\\PAF\\DATA\\NAME2.DAT", true},
      {"q:\\paf\\data\\name2.dat", true},
      {"Q:PAF\\DATA\\INDIV2.DAT", true},
      {"Q:\\PAF\\DATA", false},
      {"Q:\\PAF\\DATA\\", false},
      {"Q:\\PAF\\DATA\\NOTES", false},
      {"Q:\\PAF\\DATA\\NAME2.DAT\\", false},
      {"Q:\\PAF\\DATA\\MARR2.DAT", false},
      {"Q:\\PAF\\NOPE\\NAME2.DAT", false},
      {"R:\\NAME2.DAT", false},
      {"M:\\NAME2.DAT", false},
      {"Q:\\PAF\\DATA\\*.DAT", true},
      {"Q:\\PAF\\DATA\\*.dat", true},
      {"Q:\\PAF\\DATA\\NAME?.DAT", true},
      {"Q:\\PAF\\DATA\\?NDIV2.DAT", true},
      {"Q:\\PAF\\DATA\\N?ME2.*", true},
      {"Q:\\PAF\\DATA\\*", true},
      {"Q:\\PAF\\DATA\\*.*", true},
      {"Q:\\PAF\\DATA\\*.TXT", false},
      {"Q:\\PAF\\DATA\\NOT*", false},  // only the directory Notes matches
      {"Q:\\PAF\\DATA\\NAME?.TXT", false},
      {"Q:\\PAF\\DATA\\?AME2.DA", false},
      {"Q:\\PLAIN\\*.*", true},
      {"Q:\\PLAIN\\README.*", true},
      {"Q:\\PLAIN\\READ?E", true},
      {"Q:\\DUP\\item", true},  // a directory item, but also a file ITEM
      {"Q:\\P*\\DATA\\NAME2.DAT", false},  // wild cards only in the last name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
  }
}

TEST_F(DosFsTest, OpenForReadingErrorNumbers) {
  // The split between 53 and 76 depends on the directory: 53 when it exists and only the last name
  // is missing, 76 when a name before the last is missing or is a file. M: gives 76 because its
  // root itself is absent. The name of 300 letters exceeds the 255 bytes common file systems
  // allow.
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
  // The first two rows share ENOENT although their trap numbers are 53 and 76, so the errno alone
  // cannot decide the number. An unmapped drive has no errno, hence 0 and a text that names the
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
      // Without this an open that succeeds would skip the checks in the handler and the row would
      // pass unnoticed.
      ADD_FAILURE() << c.path << " opened";
    } catch (const RunError& error) {
      EXPECT_EQ(error.systemError, c.systemError) << c.path;
      EXPECT_NE(error.detail.find(c.reason), std::string::npos) << error.detail;
    }
  }
}

TEST_F(DosFsTest, CheckDirectoryGivesTheReason) {
  const struct {
    const char* path;
    int number;       // 0: a readable directory
    int systemError;
  } cases[] = {
      {"Q:\\PAF\\DATA", 0, 0},
      {"Q:\\PAF\\DATA\\", 0, 0},
      {"Q:", 0, 0},
      {"Q:\\NOPE", 76, ENOENT},
      {"Q:\\PAF\\DATA\\NAME2.DAT", 76, ENOTDIR},
      {"R:\\PAF", 68, 0},
  };
  for (const auto& c : cases) {
    int systemError = 0;
    int number = ErrorOf([&] {
      // ErrorOf reports only the trap number, so the errno is copied out here and the error is
      // thrown on for ErrorOf to catch. For a readable directory nothing is thrown and both stay
      // 0.
      try {
        CheckDirectory(c.path);
      } catch (const RunError& error) {
        systemError = error.systemError;
        throw;
      }
    });
    EXPECT_EQ(number, c.number) << c.path;
    EXPECT_EQ(systemError, c.systemError) << c.path;
  }
}

TEST_F(DosFsTest, AnImageNotesARecordReadPastItsEnd) {
  scratch.Write("rec.dat", "ABCDEFGHIJ");  // two 4-byte records and a half
  FileImage image = ImageOf(OpenForReading("Q:\\REC.DAT"));
  uint8_t buffer[4];
  ReadImageRecord(image, 1, 4, buffer);
  EXPECT_FALSE(image.readPastEnd);
  // Record 2 covers bytes 8 to 11 of a 10-byte file: two bytes are real and two are filled with 0.
  // Record 1 ended at byte 7, so the flag was still clear.
  ReadImageRecord(image, 2, 4, buffer);  // the half record
  EXPECT_TRUE(image.readPastEnd);
  // The length is given because the text holds zero bytes; without it the string would stop after
  // "IJ".
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string("IJ\0\0", 4));
}

TEST_F(DosFsTest, OpenForReadingIsReadOnly) {
  DosFile file = OpenForReading("Q:\\PAF\\DATA\\NAME2.DAT");
  EXPECT_EQ(file.path, R("Paf/Data/name2.dat"));
  // The access mode is a field, not a single flag, and O_RDONLY is 0 on Linux, so it has to be
  // masked out and compared as a whole.
  EXPECT_EQ(fcntl(file.fd, F_GETFL) & O_ACCMODE, O_RDONLY);
  EXPECT_EQ(ErrorOf([&] { WriteAll(file, "x"); }), 52);  // EBADF
  EXPECT_EQ(scratch.Read("Paf/Data/name2.dat"), "names");
}

TEST_F(DosFsTest, ReadRecordZeroFillsPastTheEnd) {
  scratch.Write("rec.dat", "ABCDEFGHIJ");  // two 4-byte records and a half
  DosFile file = OpenForReading("Q:\\REC.DAT");
  uint8_t buffer[4];
  ReadRecord(file, 1, 4, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 4), "EFGH");
  ReadRecord(file, 2, 4, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string("IJ\0\0", 4));
  // Filled with a non-zero pattern first, so that the zeros found afterwards must have been
  // written by the read and are not left over.
  std::memset(buffer, 0x55, sizeof buffer);
  ReadRecord(file, 1000, 4, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string(4, '\0'));
  std::memset(buffer, 0x55, sizeof buffer);
  // The offset is 9223372036854775804, three below the largest signed 64-bit value, so the offset
  // fits but the record's end does not. One record further the offset itself would overflow; such
  // a number is refused with 63, like a negative one.
  ReadRecord(file, INT64_MAX / 4, 4, buffer);  // the last whose offset fits
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string(4, '\0'));
  EXPECT_EQ(ErrorOf([&] { ReadRecord(file, -1, 4, buffer); }), 63);
  EXPECT_EQ(ErrorOf([&] { ReadRecord(file, INT64_MAX, 4, buffer); }), 63);

  char bytes[8];
  // Unlike ReadRecord, ReadAt reports a short read instead of filling: from offset 7 of 10 bytes
  // only 3 remain. The rest of `bytes` is not set, so the next line looks at those 3 only.
  EXPECT_EQ(ReadAt(file, 7, bytes, 8), 3u);
  EXPECT_EQ(std::string(bytes, 3), "HIJ");
  EXPECT_EQ(ReadAt(file, 50, bytes, 8), 0u);
}

TEST_F(DosFsTest, HostPathInFindsANameAsHostPathDoes) {
  // This directory ends in "/" because HostPath keeps the trailing separator. The last check
  // passes one without it and expects the separator to be added; as that directory does not exist,
  // the name also comes back as spelled.
  const std::string dir = HostPath("Q:\\PAF\\DATA\\");
  for (const char* name : {"NAME2.DAT", "name2.dat", "INDIV2.DAT", "NOTES2.DAT"}) {
    EXPECT_EQ(HostPathIn(dir, name), HostPath(std::string("Q:\\PAF\\DATA\\") + name)) << name;
  }
  EXPECT_EQ(HostPathIn(R("Nowhere"), "NAME2.DAT"), R("Nowhere") + "/NAME2.DAT");
}

// The bytes 0, 1, 2, ... 250, 0, 1, ... of a file of `size` bytes.
std::string Counting(size_t size) {
  std::string bytes(size, '\0');
  // The period of 251 does not divide the piece size: byte 65536 has the value 25, not 0. A piece
  // loaded at the wrong place would therefore show up as wrong content.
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
  // The second offset reads bytes 65533 to 65542 and so needs two pieces joined at 65536. The last
  // starts 5 bytes before the end, which leaves 5 bytes to be filled with 0.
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
  // This small read brings in the whole first piece. After the cut to 10 bytes the same read still
  // returns bytes 10 to 12, which now exist only in memory; the fourth piece was not loaded in
  // time and is lost.
  ReadImage(image, 5, 8, buffer);
  ASSERT_EQ(truncate((root / "cut.dat").c_str(), 10), 0);
  ReadImage(image, 5, 8, buffer);  // a piece read before the cut
  EXPECT_EQ(std::string(buffer, buffer + 8), content.substr(5, 8));
  ReadImage(image, 3 * FileImage::kImagePiece, 8, buffer);  // lost
  EXPECT_EQ(std::string(buffer, buffer + 8), std::string(8, '\0'));
}

TEST_F(DosFsTest, BytesBeyondTheImageLimitAreReadFromTheFile) {
  const uint64_t far = FileImage::kImageLimit + 1000;
  {
    int fd = open((root / "huge.dat").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "far", 3, off_t(far)), 3);  // a sparse file
    close(fd);
  }
  FileImage image = ImageOf(OpenForReading("Q:\\HUGE.DAT"));
  EXPECT_EQ(image.covered, FileImage::kImageLimit);
  uint8_t buffer[6];
  // Starts one byte before the text, in the hole of the sparse file, and runs two bytes past the
  // end: one 0 from the hole, "far", then two zeros of filling.
  ReadImage(image, far - 1, 6, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 6), std::string("\0far\0\0", 6));
  // Two bytes come from the buffer and two from the file directly, so one call has to join both
  // sources.
  ReadImage(image, FileImage::kImageLimit - 2, 4, buffer);  // across the limit
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string(4, '\0'));
}

// Bytes past the size at opening read as 0 however large the file: what
// another program appends meanwhile is not read, and a read into it counts
// as past the end.
TEST_F(DosFsTest, BytesAppendedToALargeFileAfterOpeningReadAsZero) {
  const uint64_t size = FileImage::kImageLimit + 1000;
  const std::string path = (root / "grow.dat").string();
  int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "end", 3, off_t(size - 3)), 3);  // a sparse file
  // The image must be taken between the two writes: its size is fixed here, and the bytes written
  // afterwards lie past it.
  FileImage image = ImageOf(OpenForReading("Q:\\GROW.DAT"));
  ASSERT_EQ(image.size, size);
  ASSERT_EQ(pwrite(fd, "more", 4, off_t(size)), 4);
  close(fd);
  uint8_t buffer[8];
  ReadImage(image, size - 3, 8, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 8), std::string("end\0\0\0\0\0", 8));
  // The size is 33555432, so this is record 8388858, which starts exactly at the old end. It lies
  // wholly in the appended bytes "more" and must still read as 0.
  ReadImageRecord(image, int64_t(size / 4), 4, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 4), std::string(4, '\0'));
  EXPECT_TRUE(image.readPastEnd);
}

TEST_F(DosFsTest, DosFileMovesItsDescriptor) {
  DosFile first = OpenForReading("Q:\\PLAIN\\README");
  int fd = first.fd;
  DosFile second(std::move(first));
  // Looking at the moved-from object is intended: its descriptor must be -1, or its destructor
  // would close the file the new owner is using. The read through `third` shows that the
  // descriptor survived both moves.
  EXPECT_EQ(first.fd, -1);
  EXPECT_EQ(second.fd, fd);
  DosFile third;
  third = std::move(second);
  EXPECT_EQ(second.fd, -1);
  char bytes[5];
  EXPECT_EQ(ReadAt(third, 0, bytes, 5), 5u);
  EXPECT_EQ(std::string(bytes, 5), "plain");
}

TEST_F(DosFsTest, OpenForAppendingCreatesTheNameAsSpelled) {
  {
    DosFile file = OpenForAppending("q:\\paf\\data\\Print.Dat");
    WriteAll(file, "one\r\n");
  }
  {
    DosFile file = OpenForAppending("Q:\\PAF\\DATA\\PRINT.DAT");  // finds Print.Dat
    WriteAll(file, "two\r\n");
  }
  // Both writes are in one file under the spelling that created it. The second open found it
  // ignoring case, and the directories were looked up too, so no "paf" appeared beside "Paf".
  EXPECT_EQ(scratch.Read("Paf/Data/Print.Dat"), "one\r\ntwo\r\n");
  EXPECT_FALSE(fs::exists(root / "Paf/Data/PRINT.DAT"));
  EXPECT_FALSE(fs::exists(root / "paf"));
  EXPECT_EQ(ErrorOf([] { OpenForAppending("Q:\\NOPE\\PRINT.DAT"); }), 76);
  EXPECT_EQ(ErrorOf([] { OpenForAppending("Q:\\PAF\\DATA\\NOTES"); }), 75);
}

TEST_F(DosFsTest, ReadWholeFile) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += char('A' + i % 26);
  scratch.Write("Plain/big.txt", big);
  EXPECT_EQ(ReadWholeFile("Q:\\PLAIN\\BIG.TXT"), big);
  EXPECT_EQ(ReadWholeFile("Q:\\PAF\\DATA\\NAME2.DAT"), "names");
  scratch.Write("Plain/empty", "");
  EXPECT_EQ(ReadWholeFile("Q:\\PLAIN\\EMPTY"), "");
  EXPECT_EQ(ErrorOf([] { ReadWholeFile("Q:\\PLAIN\\NONE"); }), 53);
}

// Every byte of a stream, taken one at a time.
std::string Drain(ByteStream& stream) {
  std::string bytes;
  // The byte is held as an int, so 255 and the end mark -1 stay distinct. The loop ends only at
  // the end of the stream, so it must not be used on an endless device.
  for (int c; (c = NextByte(stream)) >= 0;) bytes += char(c);
  return bytes;
}

TEST_F(DosFsTest, StreamReadsAFileByteByByte) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += char(i % 256);
  scratch.Write("Plain/big.bin", big);
  ByteStream stream = OpenStream("Q:\\PLAIN\\BIG.BIN");
  EXPECT_TRUE(stream.regularFile);
  EXPECT_EQ(PeekByte(stream), 0);
  EXPECT_EQ(PeekByte(stream), 0);  // a peek takes nothing
  EXPECT_EQ(Drain(stream), big);
  EXPECT_EQ(PeekByte(stream), -1);
  EXPECT_EQ(NextByte(stream), -1);

  // The last byte would equal -1 if it were passed on as a signed char, and the stream would seem
  // to end after "ab".
  ByteStream text = TextStream("ab\xFF");
  EXPECT_EQ(Drain(text), "ab\xFF");
  EXPECT_EQ(ErrorOf([] { OpenStream("Q:\\PLAIN\\NONE"); }), 53);
  EXPECT_EQ(ErrorOf([] { OpenStream("Q:\\PAF\\DATA\\NOTES"); }), 75);
}

TEST_F(DosFsTest, StreamFromAFifoWaitsForItsWriter) {
  ASSERT_EQ(mkfifo(R("Plain/fifo").c_str(), 0600), 0);
  {
    // Only regular files wanted: the open does not wait, nothing is read.
    ByteStream stream = OpenStream("Q:\\PLAIN\\FIFO", StreamOpen::kRegularOnly);
    EXPECT_FALSE(stream.regularFile);
    EXPECT_EQ(PeekByte(stream), -1);
  }
  // Opening a FIFO waits until the other side is opened too, so the writer needs its own thread.
  // Its close is what gives the reader its end; without it Drain would not return.
  std::thread writer([this] {
    int fd = open(R("Plain/fifo").c_str(), O_WRONLY);
    for (int i = 0; i < 3; ++i) {
      if (write(fd, "12\r\n", 4) != 4) break;
    }
    close(fd);
  });
  ByteStream stream = OpenStream("Q:\\PLAIN\\FIFO");
  EXPECT_FALSE(stream.regularFile);
  EXPECT_EQ(Drain(stream), "12\r\n12\r\n12\r\n");
  writer.join();
}

TEST_F(DosFsTest, StreamFromADeviceIsEndless) {
  // The link puts the device inside the tree, where it can be reached through a drive path.
  fs::create_symlink("/dev/zero", root / "Plain/zero");
  ByteStream refused = OpenStream("Q:\\PLAIN\\ZERO", StreamOpen::kRegularOnly);
  EXPECT_FALSE(refused.regularFile);
  EXPECT_EQ(PeekByte(refused), -1);
  ByteStream zeros = OpenStream("Q:\\PLAIN\\ZERO");
  // ASSERT stops at the first wrong byte instead of reporting up to 300000 failures.
  for (int i = 0; i < 300000; ++i) ASSERT_EQ(NextByte(zeros), 0);
}

TEST_F(DosFsTest, ReplaceFileWritesNewAndExistingFiles) {
  ReplaceFile("Q:\\PAF\\DATA\\Keldor.Cfg", "first\r\n");
  EXPECT_EQ(scratch.Read("Paf/Data/Keldor.Cfg"), "first\r\n");
  ReplaceFile("q:\\paf\\data\\KELDOR.CFG", "second\r\n");
  EXPECT_EQ(scratch.Read("Paf/Data/Keldor.Cfg"), "second\r\n");
  // The list shows two things at once: the second call reused the existing spelling instead of
  // adding KELDOR.CFG, and neither call left its temporary file behind.
  EXPECT_EQ(NamesIn(root / "Paf/Data"),
            (std::vector<std::string>{"INDIV2.DAT", "Keldor.Cfg", "Notes",
                                      "name2.dat"}));
}

TEST_F(DosFsTest, ReplaceFileFailureLeavesTheOldFileWhole) {
  std::string old(4000, 'o');
  scratch.Write("Plain/keep.cfg", old);

  // The file size limit makes the write of the new content fail part way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int number = ErrorOf([] { ReplaceFile("Q:\\PLAIN\\KEEP.CFG", std::string(5000, 'n')); });
  // The limit is lifted before any result is checked, because it holds for the whole process and
  // would also cut short files written by later tests.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_EQ(number, 61);
  EXPECT_EQ(scratch.Read("Plain/keep.cfg"), old);
  EXPECT_EQ(NamesIn(root / "Plain"),
            (std::vector<std::string>{"README", "keep.cfg"}));  // no temporary left
}

TEST_F(DosFsTest, ReplacementWrittenInPiecesTakesEffectOnlyWhenCommitted) {
  scratch.Write("Plain/keep.cfg", "old");
  {
    Replacement replacement;
    BeginReplacement(replacement, "Q:\\PLAIN\\KEEP.CFG");
    WriteAll(replacement.file, "first, ");
    WriteAll(replacement.file, "second");
    // Read between the writes and the commit: the new bytes are in the temporary file only, so the
    // target must still hold "old".
    EXPECT_EQ(scratch.Read("Plain/keep.cfg"), "old");
    CommitReplacement(replacement);
  }
  EXPECT_EQ(scratch.Read("Plain/keep.cfg"), "first, second");

  // Given up part way: the old file stays and no temporary is left.
  {
    Replacement replacement;
    BeginReplacement(replacement, "Q:\\PLAIN\\KEEP.CFG");
    // The block ends without a commit, so the destructor has to remove the temporary file.
    WriteAll(replacement.file, "half");
  }
  EXPECT_EQ(scratch.Read("Plain/keep.cfg"), "first, second");
  EXPECT_EQ(NamesIn(root / "Plain"), (std::vector<std::string>{"README", "keep.cfg"}));

  // A new file.
  {
    Replacement replacement;
    BeginReplacement(replacement, "Q:\\PLAIN\\NEW.GED");
    WriteAll(replacement.file, "new");
    CommitReplacement(replacement);
  }
  EXPECT_EQ(scratch.Read("Plain/NEW.GED"), "new");
}

TEST_F(DosFsTest, ASignalThatEndsTheProcessDuringReplaceFileLeavesNoTemporary) {
  std::string old(4000, 'o');
  scratch.Write("Plain/keep.cfg", old);
  // In a child whose file size limit is small and whose SIGXFSZ ends it, the
  // write of the new content raises the signal part way; the child must die
  // of it only once the temporary file is gone.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    // Both limits can be lowered for good here, since the child ends soon and the parent keeps its
    // own.
    rlimit small{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &small);
    // The signal is held while ReplaceFile runs, so the write fails first, the temporary file is
    // removed, and the child dies when the hold ends. Should that not happen, the handler keeps
    // the error from running on into a second copy of the test program, and the normal exit fails
    // the signal check below.
    try {
      ReplaceFile(R("Plain/keep.cfg"), std::string(5000, 'n'));
    } catch (...) {
    }
    // Ends the child without running exit handlers or flushing buffers copied from the parent,
    // which would otherwise take effect twice.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(scratch.Read("Plain/keep.cfg"), old);
  EXPECT_EQ(NamesIn(root / "Plain"), (std::vector<std::string>{"README", "keep.cfg"}));
}

TEST_F(DosFsTest, ReplaceFileOnADirectoryOrAMissingPath) {
  EXPECT_EQ(ErrorOf([] { ReplaceFile("Q:\\PAF\\DATA\\NOTES", "x"); }), 75);
  EXPECT_TRUE(fs::is_directory(root / "Paf/Data/Notes"));
  EXPECT_EQ(ErrorOf([] { ReplaceFile("Q:\\NOPE\\KELDOR.CFG", "x"); }), 76);
  EXPECT_EQ(ErrorOf([] { ReplaceFile("R:\\KELDOR.CFG", "x"); }), 68);
  // The first failing call aimed at this directory, so a temporary file it had left would appear
  // here.
  EXPECT_EQ(NamesIn(root / "Paf/Data"),
            (std::vector<std::string>{"INDIV2.DAT", "Notes", "name2.dat"}));
}

TEST_F(DosFsTest, DeleteFile) {
  DeleteFile("Q:\\MIXED\\aBc.TxT");  // no exact match: ABC.TXT goes
  // Exactly one of the three names may go; the other two differ from it only in case and must
  // stay.
  EXPECT_EQ(NamesIn(root / "Mixed"),
            (std::vector<std::string>{"Abc.txt", "abc.txt"}));
  EXPECT_EQ(ErrorOf([] { DeleteFile("Q:\\MIXED\\NONE.TXT"); }), 53);
  EXPECT_EQ(ErrorOf([] { DeleteFile("Q:\\NOPE\\NONE.TXT"); }), 76);
  EXPECT_EQ(ErrorOf([] { DeleteFile("Q:\\PAF\\DATA\\NOTES"); }), 75);
}

}  // namespace
}  // namespace brisvane
