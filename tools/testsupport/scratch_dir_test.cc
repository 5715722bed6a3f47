/*
 * Exercises ScratchDir on the real file system: contents read back unchanged, the choice of parent
 * directory, failed writes, and removal. Removal happens in the destructor, so those tests put the
 * directory in an inner block and look at the disk once it has closed. TMPDIR belongs to the whole
 * process and is read in the constructor, so a guard must be in place before the directory is
 * made.
 */
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace brisvane {
namespace {

namespace fs = std::filesystem;

TEST(ScratchDir, WritesAndReadsBytesAndIsGoneAfterItsScope) {
  std::string path;
  {
    ScratchDir scratch;
    path = scratch.path;
    ASSERT_TRUE(fs::is_directory(path));
    EXPECT_NE(path.back(), '/');
    EXPECT_TRUE(fs::is_empty(path));
    EXPECT_EQ(scratch.File("A.DAT"), path + "/A.DAT");

    // The length is given because the text holds a NUL; without it the string would end after "a".
    const std::string bytes("a\0b\r\n\xff", 6);
    scratch.Write("A.DAT", bytes);
    EXPECT_EQ(scratch.Read("A.DAT"), bytes);
    EXPECT_EQ(ReadHostFile(path + "/A.DAT"), bytes);
    scratch.Write("A.DAT", "x");  // replaces, does not append
    EXPECT_EQ(scratch.Read("A.DAT"), "x");
    scratch.Write("EMPTY", "");
    EXPECT_TRUE(fs::exists(scratch.File("EMPTY")));
    EXPECT_EQ(scratch.Read("NONE"), "");

    fs::create_directories(scratch.File("deep/er"));
    scratch.Write("deep/er/B.DAT", "b");
    EXPECT_EQ(scratch.Read("deep/er/B.DAT"), "b");
  }
  EXPECT_FALSE(fs::exists(path));
}

TEST(ScratchDir, WritingWhereNoFileCanBeMadeThrows) {
  ScratchDir scratch;
  EXPECT_THROW(scratch.Write("missing/A.DAT", "a"), std::runtime_error);
  // Here the parent exists, but the name is already a directory, so opening it for writing fails.
  fs::create_directory(scratch.File("dir"));
  EXPECT_THROW(scratch.Write("dir", "a"), std::runtime_error);
}

// Sets TMPDIR for one test and puts the old value back.
struct TmpDirGuard {
  EnvGuard tmpdir;
  explicit TmpDirGuard(const char* value) : tmpdir("TMPDIR", value) {}
};

TEST(ScratchDir, IsMadeUnderTmpdirOrElseTmp) {
  ScratchDir base;
  {
    TmpDirGuard guard(base.path.c_str());
    ScratchDir inner;
    EXPECT_EQ(fs::path(inner.path).parent_path(), fs::path(base.path));
    EXPECT_EQ(fs::path(inner.path).filename().string().rfind("brisvane-test-", 0), 0u);
  }
  // Null unsets the variable and "" sets it empty. The cast lets the list deduce a single element
  // type.
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    TmpDirGuard guard(unset);
    ScratchDir inner;
    EXPECT_EQ(fs::path(inner.path).parent_path(), fs::path("/tmp"));
  }
  {
    TmpDirGuard guard((base.path + "/none").c_str());
    EXPECT_THROW(ScratchDir(), std::runtime_error);
  }
}

TEST(ScratchDir, RemovalRestoresTheAccessATestTookAway) {
  std::string path;
  {
    ScratchDir scratch;
    path = scratch.path;
    fs::create_directories(scratch.File("locked/inner"));
    scratch.Write("locked/inner/F", "f");
    scratch.Write("locked/G", "g");
    // Permissions go from the innermost directory outwards, since a path through "locked" cannot
    // be resolved once its search bit is gone.
    fs::permissions(scratch.File("locked/inner"), fs::perms::none);
    fs::permissions(scratch.File("locked"), fs::perms::owner_read);
    fs::permissions(scratch.path, fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_FALSE(fs::exists(path));
}

TEST(ScratchDir, RemovalDoesNotFollowALinkOutOfTheDirectory) {
  ScratchDir outside;
  outside.Write("KEEP", "k");
  // With the write bit cleared, a cleanup that followed the link would show by setting it again.
  fs::permissions(outside.path, fs::perms::owner_read | fs::perms::owner_exec);
  {
    ScratchDir scratch;
    fs::create_directory_symlink(outside.path, scratch.File("link"));
  }
  EXPECT_EQ(outside.Read("KEEP"), "k");
  EXPECT_EQ(fs::status(outside.path).permissions() & fs::perms::owner_write, fs::perms::none);
}

}  // namespace
}  // namespace brisvane
