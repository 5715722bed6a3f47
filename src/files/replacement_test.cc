#include "files/replacement.h"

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

TEST_F(DosFsTest, ReplaceFileWritesNewAndExistingFiles) {
  ReplaceFile("Q:\\PAF\\DATA\\Keldor.Cfg", "first\r\n");
  EXPECT_EQ(scratch.Read("Paf/Data/Keldor.Cfg"), "first\r\n");
  ReplaceFile("q:\\paf\\data\\KELDOR.CFG", "second\r\n");
  EXPECT_EQ(scratch.Read("Paf/Data/Keldor.Cfg"), "second\r\n");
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
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int number = ErrorOf([] { ReplaceFile("Q:\\PLAIN\\KEEP.CFG", std::string(5000, 'n')); });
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
    EXPECT_EQ(scratch.Read("Plain/keep.cfg"), "old");
    CommitReplacement(replacement);
  }
  EXPECT_EQ(scratch.Read("Plain/keep.cfg"), "first, second");

  // Given up part way: the old file stays and no temporary is left.
  {
    Replacement replacement;
    BeginReplacement(replacement, "Q:\\PLAIN\\KEEP.CFG");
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
    rlimit small{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &small);
    try {
      ReplaceFile(R("Plain/keep.cfg"), std::string(5000, 'n'));
    } catch (...) {
    }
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
  EXPECT_EQ(NamesIn(root / "Paf/Data"),
            (std::vector<std::string>{"INDIV2.DAT", "Notes", "name2.dat"}));
}

}  // namespace
}  // namespace brisvane
