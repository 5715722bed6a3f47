#include "files/replacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/sysmacros.h>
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
  ReplaceFile({}, "Q:\\PAF\\DATA\\Keldor.Cfg", "first\r\n");
  EXPECT_EQ(scratch.Read("Paf/Data/Keldor.Cfg"), "first\r\n");
  ReplaceFile({}, "q:\\paf\\data\\KELDOR.CFG", "second\r\n");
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
  int number = ErrorOf([] { ReplaceFile({}, "Q:\\PLAIN\\KEEP.CFG", std::string(5000, 'n')); });
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_EQ(number, 61);
  EXPECT_EQ(scratch.Read("Plain/keep.cfg"), old);
  EXPECT_EQ(NamesIn(root / "Plain"),
            (std::vector<std::string>{"README", "keep.cfg"}));  // no temporary left
}

// Both ways of making the temporary file: unnamed where the file system
// allows it (as here), and named, as where it does not.
TEST_F(DosFsTest, ReplacementWrittenInPiecesTakesEffectOnlyWhenCommitted) {
  for (TemporaryName kind : {TemporaryName::kUnnamedWherePossible, TemporaryName::kNamed}) {
    SCOPED_TRACE(kind == TemporaryName::kNamed ? "named" : "unnamed");
    fs::remove(root / "Plain/NEW.GED");
    scratch.Write("Plain/keep.cfg", "old");
    fs::permissions(root / "Plain/keep.cfg", fs::perms(0640));
    {
      Replacement replacement;
      BeginReplacement(replacement, {}, "Q:\\PLAIN\\KEEP.CFG", kind);
      WriteAll(replacement.file, "first, ");
      WriteAll(replacement.file, "second");
      EXPECT_EQ(scratch.Read("Plain/keep.cfg"), "old");
      CommitReplacement(replacement);
    }
    EXPECT_EQ(scratch.Read("Plain/keep.cfg"), "first, second");
    EXPECT_EQ(fs::status(root / "Plain/keep.cfg").permissions(), fs::perms(0640));

    // Given up part way: the old file stays and no temporary is left.
    {
      Replacement replacement;
      BeginReplacement(replacement, {}, "Q:\\PLAIN\\KEEP.CFG", kind);
      WriteAll(replacement.file, "half");
    }
    EXPECT_EQ(scratch.Read("Plain/keep.cfg"), "first, second");
    EXPECT_EQ(NamesIn(root / "Plain"), (std::vector<std::string>{"README", "keep.cfg"}));

    // A new file.
    {
      Replacement replacement;
      BeginReplacement(replacement, {}, "Q:\\PLAIN\\NEW.GED", kind);
      WriteAll(replacement.file, "new");
      CommitReplacement(replacement);
    }
    EXPECT_EQ(scratch.Read("Plain/NEW.GED"), "new");
    EXPECT_EQ(NamesIn(root / "Plain"),
              (std::vector<std::string>{"NEW.GED", "README", "keep.cfg"}));
  }
}

// SIGKILL cannot be held: a process killed part way through a replacement
// must still leave no temporary file, which an unnamed one ensures.
TEST_F(DosFsTest, AKillPartWayThroughAReplacementLeavesNoTemporary) {
  scratch.Write("Plain/out.ged", "old");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    Replacement replacement;
    BeginReplacement(replacement, {}, R("Plain/out.ged"));
    const std::string piece(4096, 'n');
    WriteAll(replacement.file, piece);
    if (write(ready[1], "w", 1) != 1) _exit(3);
    for (;;) WriteAll(replacement.file, piece);  // until the kill; the disk is not filled
  }
  close(ready[1]);
  char signal = 0;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);  // the child has written part of the file
  close(ready[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(scratch.Read("Plain/out.ged"), "old");
  EXPECT_EQ(NamesIn(root / "Plain"), (std::vector<std::string>{"README", "out.ged"}));
}

// What each kind of node given as the output becomes: a link is followed and
// the file it ends at replaced, the link kept; a device or FIFO is written
// into as it is; a directory is refused and left alone.
TEST_F(DosFsTest, ReplaceFileByTheKindOfNode) {
  fs::create_directories(root / "Other");
  scratch.Write("Other/real.ged", "old");
  fs::create_symlink("../Other/real.ged", root / "Plain/relative");
  fs::create_symlink(root / "Plain/relative", root / "Plain/chain");
  fs::create_symlink("../Other/new.ged", root / "Plain/dangling");
  fs::create_symlink("../Other", root / "Plain/to-dir");
  fs::create_symlink("../Nowhere/x.ged", root / "Plain/to-missing-dir");
  fs::create_symlink("loop", root / "Plain/loop");

  // Links: the file they end at gets the content, in its own directory.
  ReplaceFile({}, R("Plain/relative"), "through one link");
  EXPECT_EQ(scratch.Read("Other/real.ged"), "through one link");
  ReplaceFile({}, R("Plain/chain"), "through two links");
  EXPECT_EQ(scratch.Read("Other/real.ged"), "through two links");
  ReplaceFile({}, R("Plain/dangling"), "a new file");
  EXPECT_EQ(scratch.Read("Other/new.ged"), "a new file");
  for (const char* link : {"relative", "chain", "dangling"}) {
    EXPECT_TRUE(fs::is_symlink(root / "Plain" / link)) << link;
  }
  EXPECT_EQ(NamesIn(root / "Other"), (std::vector<std::string>{"new.ged", "real.ged"}));
  EXPECT_EQ(ErrorOf([&] { ReplaceFile({}, R("Plain/to-dir"), "x"); }), 75);
  EXPECT_EQ(ErrorOf([&] { ReplaceFile({}, R("Plain/to-missing-dir"), "x"); }), 76);
  EXPECT_NE(ErrorOf([&] { ReplaceFile({}, R("Plain/loop"), "x"); }), 0);
  EXPECT_EQ(ErrorOf([&] { ReplaceFile({}, R("Other"), "x"); }), 75);
  EXPECT_TRUE(fs::is_directory(root / "Other"));

  // A FIFO is written into, and stays a FIFO.
  ASSERT_EQ(mkfifo(R("Plain/fifo").c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadHostFile(R("Plain/fifo")); });
  ReplaceFile({}, R("Plain/fifo"), "into the pipe");
  reader.join();
  EXPECT_EQ(received, "into the pipe");
  EXPECT_TRUE(fs::is_fifo(root / "Plain/fifo"));

  // A socket is connected to and written into (where its path fits in a
  // socket's address: a long TMPDIR leaves no room for one).
  const std::string socketPath = R("Plain/socket");
  if (socketPath.size() < sizeof(sockaddr_un{}.sun_path)) {
    int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 1), 0);
    std::string overSocket;
    std::thread server([&] {
      int connection = accept(listening, nullptr, nullptr);
      char buffer[256];
      for (ssize_t got; connection >= 0 && (got = read(connection, buffer, sizeof buffer)) > 0;) {
        overSocket.append(buffer, size_t(got));
      }
      close(connection);
    });
    ReplaceFile({}, socketPath, "over the socket");
    server.join();
    close(listening);
    EXPECT_EQ(overSocket, "over the socket");
    EXPECT_TRUE(fs::is_socket(socketPath));
  }

  // A device: the system's null device where this process cannot replace it
  // anyway, else one of its own beside the other files.
  std::string device = "/dev/null";
  if (geteuid() == 0) {
    device = R("Plain/null");
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
      GTEST_SKIP() << "no device node can be made here";
    }
  }
  ReplaceFile({}, device, "into the device");
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_EQ(ReadHostFile(device), "");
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
      ReplaceFile({}, R("Plain/keep.cfg"), std::string(5000, 'n'));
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
  EXPECT_EQ(ErrorOf([] { ReplaceFile({}, "Q:\\PAF\\DATA\\NOTES", "x"); }), 75);
  EXPECT_TRUE(fs::is_directory(root / "Paf/Data/Notes"));
  EXPECT_EQ(ErrorOf([] { ReplaceFile({}, "Q:\\NOPE\\KELDOR.CFG", "x"); }), 76);
  EXPECT_EQ(ErrorOf([] { ReplaceFile({}, "R:\\KELDOR.CFG", "x"); }), 68);
  EXPECT_EQ(NamesIn(root / "Paf/Data"),
            (std::vector<std::string>{"INDIV2.DAT", "Notes", "name2.dat"}));
}

}  // namespace
}  // namespace brisvane
