// The writers of the menus (the settings file's save, the file destination
// with its "Overwrite it?", the printer device) against every kind of node,
// through the whole program with scripted keys: what is written, what is
// refused, what is left on disk, and the database's files unchanged.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>
#include <string>
#include <thread>

#include "base/runerror.h"
#include "flow/flow.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;

const char* const kDataFiles[] = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"};

// What a file holds and when it last changed.
struct FileState {
  std::string bytes;
  struct stat st {};
};

FileState StateOf(const std::string& path) {
  FileState state;
  state.bytes = ReadHostFile(path);
  stat(path.c_str(), &state.st);
  return state;
}

// Reads a FIFO while it is written, up to ten seconds, without holding its
// writer up; what came is in `got`.
struct FifoReader {
  std::string got;
  std::thread thread;
  explicit FifoReader(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    thread = std::thread([this, fd] {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (fd >= 0 && std::chrono::steady_clock::now() < end) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, size_t(n));
        if (n == 0 && (ready.revents & POLLHUP)) break;  // the writer is done
      }
      if (fd >= 0) close(fd);
    });
  }
  void Join() {
    if (thread.joinable()) thread.join();
  }
  ~FifoReader() { Join(); }
};

// The kinds of node given to a writer.
enum class Node {
  kRegular, kLinkToRegular, kSoftLinkToData, kHardLinkToData, kFifoWithReader,
  kFifoWithoutReader, kDevNull, kDirectory, kMissingDirectory,
};

// The writers of the menus.
enum class Writer { kSettingsSave, kFileDestination, kPrinter };

struct Case {
  std::string name;
  Writer writer;
  Node node;
  int dataFile = 0;     // for the links to a data file
  int fatal = 0;        // the error of the fatal screen; 0: the run ends well
  bool refused = false;  // the file destination's message, back to the output menu
};

struct MenuWriters : ::testing::TestWithParam<Case> {
  ScratchDir root;
  std::string db = root.path + "/db/";
  Environment environment = [] {
    Environment fixed;
    fixed.today = "03-09-1996";
    return fixed;
  }();

  MenuWriters() {
    fs::create_directories(db);
    for (const char* file : kDataFiles) {
      fs::copy_file(std::string(BRISVANE_BINARY_DIR "/sample/") + file, db + file);
    }
    root.Write("regular", "old\r\n");
  }

  // Makes the node at `path`; the name a writer is to be given.
  void MakeNode(const Case& c, const std::string& path) {
    const std::string data = db + kDataFiles[c.dataFile];
    switch (c.node) {
      case Node::kRegular: fs::copy_file(root.File("regular"), path); break;
      case Node::kLinkToRegular: fs::create_symlink(root.File("regular"), path); break;
      case Node::kSoftLinkToData: fs::create_symlink(data, path); break;
      case Node::kHardLinkToData: fs::create_hard_link(data, path); break;
      case Node::kFifoWithReader:
      case Node::kFifoWithoutReader: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
      case Node::kDevNull: fs::create_symlink("/dev/null", path); break;
      case Node::kDirectory: fs::create_directory(path); break;
      case Node::kMissingDirectory: break;  // its directory is never made
    }
  }
};

TEST_P(MenuWriters, EachNodeIsWrittenOrRefusedAsTheGateSays) {
  const Case& c = GetParam();
  const bool settings = c.writer == Writer::kSettingsSave;
  // The file destination keeps its name in capitals (found on disk in any
  // case, made as spelled).
  const std::string node = c.node == Node::kMissingDirectory ? root.File("NONE/OUT.TXT")
                           : settings                        ? db + "KELDOR.CFG"
                                                             : root.File("NODE");
  MakeNode(c, node);
  FileState before[4];
  for (int i = 0; i < 4; ++i) before[i] = StateOf(db + kDataFiles[i]);
  std::optional<FifoReader> reader;
  if (c.node == Node::kFifoWithReader) reader.emplace(node);

  Console console;
  PortDevice(console.printer)->path = c.writer == Writer::kPrinter ? node : root.File("printer");
  std::string keys;
  switch (c.writer) {
    case Writer::kSettingsSave: keys = "2S00"; break;  // the set-up, its save, proceed, leave
    case Writer::kFileDestination: {
      keys = "3" + node + "\r";
      const bool exists = c.node != Node::kMissingDirectory && c.node != Node::kDirectory &&
                          c.node != Node::kSoftLinkToData && c.node != Node::kHardLinkToData;
      if (exists) keys += "y";  // "Overwrite it?"
      keys += c.refused ? " 0" : "11\ry 0";  // the message's key, or a worksheet; leave
      break;
    }
    case Writer::kPrinter: keys = "2011\ry 0"; break;  // proceed to print RIN 1; leave
  }
  PushKeys(console, keys + " ");  // the last key for the fatal error screen
  std::string endMessage;
  const int status = RunProgram(console, db, environment, &endMessage);
  if (reader) reader->Join();

  if (c.fatal != 0) {
    EXPECT_EQ(status, 1);
    EXPECT_EQ(endMessage.rfind("brisvane: error " + std::to_string(c.fatal) + ": cannot ", 0), 0u)
        << endMessage;
    EXPECT_NE(endMessage.find(fs::path(node).filename().string()), std::string::npos) << endMessage;
    EXPECT_EQ(std::count(endMessage.begin(), endMessage.end(), '\n'), 0);  // one line
  } else {
    EXPECT_EQ(status, 0) << endMessage;
  }

  // What is left where the node was.
  const std::string regular = root.Read("regular");
  switch (c.node) {
    case Node::kRegular:
      if (settings) {
        const std::string text = ReadHostFile(node);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);  // the twelve lines
      } else {
        // The file destination's was deleted at "y" and made again by the
        // worksheet; the printer's is appended to.
        EXPECT_EQ(ReadHostFile(node).rfind("old\r\n", 0) == 0, c.writer == Writer::kPrinter);
        EXPECT_NE(ReadHostFile(node).find("RIN:  1 "), std::string::npos);
      }
      break;
    case Node::kLinkToRegular:
      EXPECT_TRUE(fs::is_symlink(node));  // the link stays, its file is written
      // Appended to by the printer; replaced by the save, emptied first by
      // "y" at the file destination.
      EXPECT_EQ(regular.rfind("old\r\n", 0) == 0, c.writer == Writer::kPrinter);
      EXPECT_GT(regular.size(), 5u);
      break;
    case Node::kSoftLinkToData: EXPECT_TRUE(fs::is_symlink(node)); break;
    case Node::kHardLinkToData: EXPECT_EQ(fs::hard_link_count(node), 2u); break;
    case Node::kFifoWithReader:
      EXPECT_TRUE(fs::is_fifo(node));
      EXPECT_NE(reader->got.find(settings ? "\r\n" : "RIN:  1 "), std::string::npos);
      break;
    case Node::kFifoWithoutReader: EXPECT_TRUE(fs::is_fifo(node)); break;
    case Node::kDevNull: EXPECT_TRUE(fs::is_symlink(node)); break;
    case Node::kDirectory: EXPECT_TRUE(fs::is_directory(node)); break;
    case Node::kMissingDirectory: EXPECT_FALSE(fs::exists(root.File("NONE"))); break;
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(kDataFiles[i]);
    const FileState after = StateOf(db + kDataFiles[i]);
    EXPECT_EQ(after.bytes, before[i].bytes);
    EXPECT_EQ(after.st.st_mtim.tv_nsec, before[i].st.st_mtim.tv_nsec);
    EXPECT_EQ(after.st.st_ctim.tv_nsec, before[i].st.st_ctim.tv_nsec);
    EXPECT_EQ(after.st.st_ino, before[i].st.st_ino);
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(db)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".brisvane", 0) == 0) left.push_back(name);
  }
  EXPECT_TRUE(left.empty()) << left.front();
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  const struct {
    Writer writer;
    const char* name;
  } writers[] = {{Writer::kSettingsSave, "save"},
                 {Writer::kFileDestination, "file"},
                 {Writer::kPrinter, "printer"}};
  for (const auto& w : writers) {
    const std::string prefix = w.name;
    auto add = [&](const char* kind, Node node, int fatal, bool refused = false, int data = 0) {
      cases.push_back(Case{prefix + "_" + kind, w.writer, node, data, fatal, refused});
    };
    add("regular", Node::kRegular, 0);
    add("link_to_regular", Node::kLinkToRegular, 0);
    add("fifo_with_reader", Node::kFifoWithReader, 0);
    add("dev_null", Node::kDevNull, 0);
    static const char* const soft[] = {"soft_link_indiv", "soft_link_marr", "soft_link_name",
                                       "soft_link_notes"};
    static const char* const hard[] = {"hard_link_indiv", "hard_link_marr", "hard_link_name",
                                       "hard_link_notes"};
    // A file of the database: the save and the printer are failures of
    // writing; the file destination refuses the name with its message.
    const bool destination = w.writer == Writer::kFileDestination;
    for (int i = 0; i < 4; ++i) {
      add(soft[i], Node::kSoftLinkToData, destination ? 0 : kErrPermissionDenied, destination, i);
      add(hard[i], Node::kHardLinkToData, destination ? 0 : kErrPermissionDenied, destination, i);
    }
    if (w.writer == Writer::kPrinter) continue;  // a printer that fails goes to its own trap
    add("fifo_without_reader", Node::kFifoWithoutReader, kErrDeviceUnavailable);
    add("directory", Node::kDirectory, destination ? 0 : kErrPathFileAccess, destination);
    if (destination) add("missing_directory", Node::kMissingDirectory, kErrPathNotFound);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuWriters, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brisvane
