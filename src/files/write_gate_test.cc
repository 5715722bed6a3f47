#include "files/write_gate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/runerror.h"
#include "files/byte_stream.h"
#include "files/replacement.h"
#include "testsupport/dos_tree.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

// The gate of the tree's Paf/Data: INDIV2.DAT and name2.dat exist there
// (NAME2.DAT found in any case), MARR2.DAT does not.
WriteGate DataGate(const DriveMap& drives) {
  return GateGuarding(drives, "Q:\\PAF\\DATA\\", {"INDIV2.DAT", "NAME2.DAT", "MARR2.DAT"},
                      "is guarded");
}

// What a file's bytes and times are, to see that nothing touched it.
struct Untouched {
  std::string bytes;
  struct stat st {};
};

Untouched Snapshot(const std::string& path) {
  Untouched snapshot;
  snapshot.bytes = ReadHostFile(path);
  stat(path.c_str(), &snapshot.st);
  return snapshot;
}

void ExpectUntouched(const Untouched& before, const std::string& path) {
  Untouched now = Snapshot(path);
  EXPECT_EQ(now.bytes, before.bytes) << path;
  EXPECT_EQ(now.st.st_mtim.tv_sec, before.st.st_mtim.tv_sec) << path;
  EXPECT_EQ(now.st.st_mtim.tv_nsec, before.st.st_mtim.tv_nsec) << path;
  EXPECT_EQ(now.st.st_ctim.tv_nsec, before.st.st_ctim.tv_nsec) << path;
  EXPECT_EQ(now.st.st_ino, before.st.st_ino) << path;
}

// Every name of a guarded file, however it is spelled, is refused by every
// writer, and the file keeps its bytes and its times.
TEST_F(DosFsTest, GuardedFilesAreRefusedHoweverNamed) {
  fs::create_symlink(root / "Paf/Data/INDIV2.DAT", root / "Plain/soft");
  fs::create_hard_link(root / "Paf/Data/INDIV2.DAT", root / "Plain/hard");
  fs::create_symlink("../Paf/Data/name2.dat", root / "Plain/relative");
  const WriteGate gate = DataGate(drives);
  const Untouched indiv = Snapshot(R("Paf/Data/INDIV2.DAT"));
  const Untouched names = Snapshot(R("Paf/Data/name2.dat"));
  int fd = open(R("Paf/Data/INDIV2.DAT").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::vector<std::string> spellings = {
      "Q:\\PAF\\DATA\\indiv2.dat",  R("Paf/Data/INDIV2.DAT"), R("Paf/Notes/../Data/INDIV2.DAT"),
      R("Paf/Data/Notes/../NAME2.DAT"), R("Plain/soft"), R("Plain/hard"), R("Plain/relative"),
      "/proc/self/fd/" + std::to_string(fd),
      // Not there yet, and never made:
      "Q:\\PAF\\DATA\\MARR2.DAT", R("Paf/Data/marr2.dat")};
  for (const std::string& name : spellings) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsGuarded(gate, name));
    EXPECT_EQ(JudgeOutput(gate, name), OutputNode::kGuarded);
    EXPECT_EQ(ErrorOf([&] { OpenForAppending(gate, name); }), kErrPermissionDenied);
    EXPECT_EQ(ErrorOf([&] { ReplaceFile(gate, name, "x"); }), kErrPermissionDenied);
    EXPECT_EQ(ErrorOf([&] { CheckReplaceable(gate, name); }), kErrPermissionDenied);
    EXPECT_EQ(ErrorOf([&] { OverwriteOutput(gate, name); }), kErrPermissionDenied);
    EXPECT_FALSE(RemoveRegularFile(gate, name));
  }
  EXPECT_TRUE(IsGuardedDescriptor(gate, fd));
  close(fd);
  ExpectUntouched(indiv, R("Paf/Data/INDIV2.DAT"));
  ExpectUntouched(names, R("Paf/Data/name2.dat"));
  EXPECT_FALSE(fs::exists(root / "Paf/Data/MARR2.DAT"));
  EXPECT_FALSE(fs::exists(root / "Paf/Data/marr2.dat"));
  EXPECT_TRUE(fs::is_symlink(root / "Plain/soft"));
  EXPECT_TRUE(fs::exists(root / "Plain/hard"));
  // A file beside them is no file of the gate's.
  EXPECT_FALSE(IsGuarded(gate, "Q:\\PAF\\DATA\\PRINT.DAT"));
}

// What each kind of node is to a writer, and what appending to it, having it
// overwritten and removing it do.
struct NodeCase {
  const char* name;
  const char* path;     // under the tree
  OutputNode kind;
  int appendError;      // of OpenForAppending, 0: it opens
  bool removed;         // by RemoveRegularFile (a new name: once the append made it)
};

class NodeKinds : public DosFsTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(NodeKinds, EachWriterTreatsTheNodeByItsKind) {
  const NodeCase& c = GetParam();
  scratch.Write("Plain/regular", "old");
  fs::create_symlink("regular", root / "Plain/link");
  fs::create_symlink(root / "Plain/none", root / "Plain/dangling");
  fs::create_symlink("/dev/null", root / "Plain/null");
  ASSERT_EQ(mkfifo(R("Plain/fifo").c_str(), 0600), 0);
  const WriteGate gate = DataGate(drives);
  const std::string path = R(c.path);
  EXPECT_EQ(JudgeOutput(gate, path), c.kind);
  if (std::string(c.path) != "Plain/fifo") {  // one without a reader waits: below
    int error = ErrorOf([&] {
      DosFile file = OpenForAppending(gate, path);
      WriteAll(file, "+new");
    });
    EXPECT_EQ(error, c.appendError);
  }
  if (c.kind == OutputNode::kRegular) {
    EXPECT_EQ(ReadHostFile(path), "old+new");
    OverwriteOutput(gate, path);
    if (fs::is_symlink(path)) {
      EXPECT_EQ(ReadHostFile(path), "");  // emptied behind the link, which stays
    } else {
      EXPECT_FALSE(fs::exists(path));
    }
  }
  if (c.kind == OutputNode::kNew) {
    EXPECT_EQ(ReadHostFile(path), "+new");
  }
  scratch.Write("Plain/regular", "old");
  EXPECT_EQ(RemoveRegularFile(gate, path), c.removed);
  EXPECT_EQ(fs::exists(fs::symlink_status(path)), !c.removed && c.kind != OutputNode::kNoDirectory)
      << "only a regular file that is no link is removed";
  if (c.kind == OutputNode::kStream || c.kind == OutputNode::kDirectory) {
    EXPECT_EQ(ErrorOf([&] { OverwriteOutput(gate, path); }),
              c.kind == OutputNode::kDirectory ? kErrPathFileAccess : 0);
    EXPECT_TRUE(fs::exists(fs::symlink_status(path)));  // never removed
  }
  if (std::string(c.path) != "Plain/regular") {
    EXPECT_EQ(scratch.Read("Plain/regular"), "old");
  }
}

INSTANTIATE_TEST_SUITE_P(
    WriteGate, NodeKinds,
    ::testing::Values(
        NodeCase{"regular", "Plain/regular", OutputNode::kRegular, 0, true},
        NodeCase{"link_to_regular", "Plain/link", OutputNode::kRegular, 0, false},
        NodeCase{"new_name", "Plain/new", OutputNode::kNew, 0, true},
        NodeCase{"dangling_link", "Plain/dangling", OutputNode::kNew, 0, false},
        NodeCase{"dev_null", "Plain/null", OutputNode::kStream, 0, false},
        NodeCase{"fifo", "Plain/fifo", OutputNode::kStream, 0, false},
        NodeCase{"directory", "Paf/Data/Notes", OutputNode::kDirectory, kErrPathFileAccess, false},
        NodeCase{"missing_directory", "Nope/out.txt", OutputNode::kNoDirectory, kErrPathNotFound,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// A FIFO without a reader holds no open up for ever: the writer is refused
// after the bounded wait, with the reason; with a reader it is written into.
TEST_F(DosFsTest, AFifoIsWaitedForABoundedTime) {
  ASSERT_EQ(mkfifo(R("Plain/fifo").c_str(), 0600), 0);
  const WriteGate& gate = noGuard;
  const auto start = std::chrono::steady_clock::now();
  try {
    OpenForAppending(gate, R("Plain/fifo"));
    ADD_FAILURE() << "a FIFO without a reader was opened";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, kErrDeviceUnavailable);
    EXPECT_NE(error.detail.find("no program reads this pipe"), std::string::npos);
    EXPECT_EQ(error.operation, "cannot write");
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kPipeWaitMs));
  // Read at start-up as a settings file would be: not opened for reading
  // at all; read as a list without a writer: refused after the wait.
  ByteStream settings = OpenStream(drives, R("Plain/fifo"), StreamOpen::kRegularOnly);
  EXPECT_FALSE(settings.regularFile);
  EXPECT_EQ(ErrorOf([&] { OpenStream(drives, R("Plain/fifo")); }), kErrDeviceUnavailable);

  std::string got;
  std::thread reader([&] { got = ReadHostFile(R("Plain/fifo")); });
  {
    DosFile file = OpenForAppending(gate, R("Plain/fifo"));
    WriteAll(file, "into the pipe");
  }
  reader.join();
  EXPECT_EQ(got, "into the pipe");
  EXPECT_TRUE(fs::is_fifo(root / "Plain/fifo"));
}

TEST_F(DosFsTest, OpenForAppendingCreatesTheNameAsSpelled) {
  const WriteGate& gate = noGuard;
  {
    DosFile file = OpenForAppending(gate, "q:\\paf\\data\\Print.Dat");
    WriteAll(file, "one\r\n");
  }
  {
    DosFile file = OpenForAppending(gate, "Q:\\PAF\\DATA\\PRINT.DAT");  // finds Print.Dat
    WriteAll(file, "two\r\n");
  }
  EXPECT_EQ(scratch.Read("Paf/Data/Print.Dat"), "one\r\ntwo\r\n");
  EXPECT_FALSE(fs::exists(root / "Paf/Data/PRINT.DAT"));
  EXPECT_FALSE(fs::exists(root / "paf"));
}

TEST_F(DosFsTest, RemoveRegularFileFindsTheNameInAnyCase) {
  EXPECT_TRUE(RemoveRegularFile(noGuard, "Q:\\MIXED\\aBc.TxT"));  // no exact match: ABC.TXT goes
  EXPECT_EQ(NamesIn(root / "Mixed"), (std::vector<std::string>{"Abc.txt", "abc.txt"}));
  EXPECT_FALSE(RemoveRegularFile(noGuard, "Q:\\MIXED\\NONE.TXT"));
  EXPECT_FALSE(RemoveRegularFile(noGuard, "Q:\\PAF\\DATA\\NOTES"));
  EXPECT_TRUE(fs::is_directory(root / "Paf/Data/Notes"));
}

}  // namespace
}  // namespace brisvane
