#include "files/dos_paths.h"
#include "files/write_gate.h"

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
#include "files/dos_file.h"
#include "testsupport/dos_tree.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

TEST_F(DosFsTest, HostPathOnAMappedDrive) {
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
    EXPECT_EQ(HostPath(drives, c.dos), c.host) << c.dos;
  }
}

TEST_F(DosFsTest, HostPathWithoutADrive) {
  std::string upper = Backslashed(root.string()) + "\\PAF\\DATA\\NAME2.DAT";
  EXPECT_EQ(HostPath(drives, upper), R("Paf/Data/name2.dat"));
  EXPECT_EQ(HostPath(drives, root.string() + "/paf/data"), R("Paf/Data"));
  EXPECT_EQ(HostPath(drives, "\\"), "/");
  EXPECT_EQ(HostPath(drives, "/"), "/");

  fs::current_path(root / "Paf");
  EXPECT_EQ(HostPath(drives, "DATA\\NAME2.DAT"), "Data/name2.dat");
  EXPECT_EQ(HostPath(drives, ".\\data/Indiv2.Dat"), "Data/INDIV2.DAT");
  EXPECT_EQ(HostPath(drives, "..\\MIXED"), "../Mixed");
  EXPECT_EQ(HostPath(drives, "..\\..\\" + root.filename().string() + "\\mixed"),
            "../../" + root.filename().string() + "/Mixed");
  EXPECT_EQ(HostPath(drives, "DATA\\..\\DATA"), "Data");
}

TEST_F(DosFsTest, UnmappedDriveIsDeviceUnavailable) {
  EXPECT_EQ(ErrorOf([&] { HostPath(drives, "R:\\PAF"); }), 68);
  EXPECT_EQ(ErrorOf([&] { OpenForReading(drives, "r:\\X.DAT"); }), 68);
  drives.directories['R' - 'A'] = "";  // set, but empty
  EXPECT_EQ(ErrorOf([&] { HostPath(drives, "R:"); }), 68);
}

TEST_F(DosFsTest, DirectoryExists) {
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
    EXPECT_EQ(DirectoryExists(drives, c.path), c.exists) << c.path;
  }
}

TEST_F(DosFsTest, DirectoryExistsOnHostPaths) {
  EXPECT_TRUE(DirectoryExists(drives, Backslashed(root.string()) + "\\PAF\\DATA\\"));
  EXPECT_FALSE(DirectoryExists(drives, root.string() + "/Paf/Data/name2.dat"));
  fs::current_path(root);
  EXPECT_TRUE(DirectoryExists(drives, "PAF\\DATA\\"));
  EXPECT_TRUE(DirectoryExists(drives, "paf"));
  EXPECT_FALSE(DirectoryExists(drives, "PAF\\DATA\\NAME2.DAT"));
}

TEST_F(DosFsTest, FileExists) {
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
    EXPECT_EQ(FileExists(drives, c.path), c.exists) << c.path;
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
      try {
        CheckDirectory(drives, c.path);
      } catch (const RunError& error) {
        systemError = error.systemError;
        throw;
      }
    });
    EXPECT_EQ(number, c.number) << c.path;
    EXPECT_EQ(systemError, c.systemError) << c.path;
  }
}

TEST_F(DosFsTest, HostPathInFindsANameAsHostPathDoes) {
  const std::string dir = HostPath(drives, "Q:\\PAF\\DATA\\");
  for (const char* name : {"NAME2.DAT", "name2.dat", "INDIV2.DAT", "NOTES2.DAT"}) {
    EXPECT_EQ(HostPathIn(dir, name), HostPath(drives, std::string("Q:\\PAF\\DATA\\") + name)) << name;
  }
  EXPECT_EQ(HostPathIn(R("Nowhere"), "NAME2.DAT"), R("Nowhere") + "/NAME2.DAT");
}

// Names on disk in UTF-8, typed in code page 437: the accented letters
// that the code page holds in both cases match each other as a to z do; a
// letter the code page cannot show is typed as '?'. Typed names are code
// page 437 bytes: \x84 ä, \x8E Ä, \x82 é, \x90 É, \xA2 ó, \x85 à.
TEST_F(DosFsTest, AccentedNamesAreFoundInEitherCase) {
  fs::create_directories(root / "Brändli db");
  scratch.Write("Brändli db/Résumé.txt", "r");
  fs::create_directories(root / "Łódź");
  scratch.Write("Łódź/Notes ß.txt", "n");
  scratch.Write("Mixed/Ärger.TXT", "a");
  scratch.Write("Mixed/ärger.txt", "b");
  scratch.Write("Mixed/Caf\xe9.txt", "latin-1");  // not UTF-8
  const struct {
    const char* dos;
    std::string host;
  } cases[] = {
      {"Q:\\Br\x84ndli db", R("Brändli db")},
      {"Q:\\BR\x84NDLI DB", R("Brändli db")},
      {"Q:\\br\x84ndli db", R("Brändli db")},
      {"Q:\\BR\x8ENDLI DB", R("Brändli db")},
      {"Q:\\BR\x8ENDLI DB\\R\x90SUM\x90.TXT", R("Brändli db/Résumé.txt")},
      {"Q:\\BRANDLI DB", R("BRANDLI DB")},  // a is not ä
      {"Q:\\BR\x85NDLI DB", R("BRàNDLI DB")},  // nor is à
      {"Q:\\?\xA2" "D?\\NOTES \xE1.TXT", R("Łódź/Notes ß.txt")},
      {"Q:\\?\xA2" "dz", R("?ódz")},  // ź is not z
      {"Q:\\MIXED\\\x84rger.txt", R("Mixed/ärger.txt")},  // the exact spelling first
      {"Q:\\MIXED\\\x84RGER.TXT", R("Mixed/Ärger.TXT")},  // then the first in byte order
      {"Q:\\MIXED\\CAF?.TXT", R("Mixed/Caf\xe9.txt")},
      {"Q:\\BR\x84NDLI DB\\NEU \x8E.TXT", R("Brändli db/NEU Ä.TXT")},  // a new file
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HostPath(drives, c.dos), c.host) << c.dos;
  }
  EXPECT_TRUE(DirectoryExists(drives, "Q:\\br\x84ndli db\\"));
  EXPECT_TRUE(DirectoryExists(drives, "Q:\\?\xA2" "D?"));
  EXPECT_TRUE(FileExists(drives, "Q:\\BR\x8ENDLI DB\\r\x82sum\x82.txt"));
  EXPECT_TRUE(FileExists(drives, "Q:\\BR\x8ENDLI DB\\R?SUM?.TXT"));
  EXPECT_FALSE(FileExists(drives, "Q:\\BR\x8ENDLI DB\\RESUME.TXT"));
  EXPECT_EQ(HostPathIn(R("Brändli db"), "r\x90sum\x82.TXT"), R("Brändli db/Résumé.txt"));
}

// A file created under a typed accented name gets a UTF-8 name.
TEST_F(DosFsTest, NewFilesGetUtf8Names) {
  DosFile file = OpenForAppending(noGuard, "Q:\\MIXED\\SCH\x94NBACH \x81.TXT");
  WriteAll(file, "x");
  file = DosFile();
  EXPECT_EQ(scratch.Read("Mixed/SCHöNBACH ü.TXT"), "x");
}

TEST(DosNames, CrossTheBoundaryInBothDirections) {
  EXPECT_EQ(DosNameToHost("Br\x84ndli \x8E\x90"), "Brändli ÄÉ");
  EXPECT_EQ(HostNameToDos("Brändli ÄÉ"), "Br\x84ndli \x8E\x90");
  // Ł takes two bytes in UTF-8 but gives one '?', so the name keeps its length of four characters,
  // which the comparison of names relies on.
  EXPECT_EQ(HostNameToDos("Łódź"), "?\xA2" "d?");  // one '?' a character
  EXPECT_EQ(HostNameToDos("Caf\xe9"), "Caf?");     // not UTF-8
}

}  // namespace
}  // namespace brisvane
