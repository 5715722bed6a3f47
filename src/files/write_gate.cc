/*
 * Decides whether an output name may be written, and opens those that may. A guarded file is
 * recognised by device and inode, which catches it under other names and links, and by directory
 * plus upper-cased name, which also covers a file that does not exist yet. GateGuarding records
 * both, JudgeOutput sorts a name by them and by the kind of node, and CheckOutput turns the
 * refusals into errors. The opened descriptor is checked once more, because a name can change
 * after it was judged.
 */
#include "files/write_gate.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/clock.h"
#include "base/runerror.h"
#include "base/text.h"
#include "files/dos_paths.h"
#include "files/system_error.h"

namespace brisvane {
namespace {

// The most symbolic links followed from one name, as the system's own
// lookups allow.
constexpr int kMostLinks = 40;

// The step of a wait on a FIFO.
constexpr int kPipeStepMs = 50;

NodeId NodeOf(const struct stat& st) { return NodeId{st.st_dev, st.st_ino}; }

// The last component of a host path.
std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool GuardedNode(const WriteGate& gate, const NodeId& node) {
  for (const GuardedFile& file : gate.guarded) {
    // Without `exists` the entry has no recorded node, so it can match by name only.
    if (file.exists && file.node == node) return true;
  }
  return false;
}

// Whether the name `target` (links followed) is a guarded name in its
// directory, or the node there is a guarded file.
bool GuardedTarget(const WriteGate& gate, const std::string& target) {
  if (gate.guarded.empty()) return false;
  struct stat st;
  if (stat(target.c_str(), &st) == 0 && GuardedNode(gate, NodeOf(st))) return true;
  struct stat dir;
  if (stat(ListingPath(ParentOf(target)).c_str(), &dir) != 0) return false;
  // Both sides are upper-cased, so with NAME2.DAT guarded, a new name2.dat in the same directory
  // is refused too. The directory is compared by node, so another path to it makes no difference.
  const std::string name = UpperAZ(BaseName(target));
  for (const GuardedFile& file : gate.guarded) {
    if (file.directory == NodeOf(dir) && file.name == name) return true;
  }
  return false;
}

[[noreturn]] void RefuseGuarded(const WriteGate& gate, const std::string& what) {
  throw RunError{kErrPermissionDenied, what + ": " + gate.reason, EACCES, kCannotWrite};
}

// Connects to the socket at `hostPath`, of whichever type it is.
int ConnectSocket(const std::string& hostPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave a byte for its terminating NUL, which the copy below includes.
  if (hostPath.size() >= sizeof(address.sun_path)) FailErrno(ENAMETOOLONG, hostPath, 0, kCannotWrite);
  std::memcpy(address.sun_path, hostPath.c_str(), hostPath.size() + 1);
  int err = 0;
  // Connecting with the wrong socket type gives EPROTOTYPE, and only then is the next type tried;
  // another error ends the search and is the one reported. A socket is made afresh for each type.
  for (int type : {SOCK_STREAM, SOCK_SEQPACKET, SOCK_DGRAM}) {
    int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0) FailErrno(errno, hostPath, 0, kCannotWrite);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      return fd;
    }
    // Saved before close, which may change errno.
    err = errno;
    close(fd);
    if (err != EPROTOTYPE) break;
  }
  FailErrno(err, hostPath, 0, kCannotWrite);
}

void Pause(int ms) {
  // 50 ms becomes 0 s and 50,000,000 ns. A signal may cut the sleep short, which costs the polling
  // caller only an earlier try.
  timespec step{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&step, nullptr);
}

bool IsFifo(const std::string& hostPath) {
  struct stat st;
  return stat(hostPath.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

std::string GivenHostPath(std::string_view dosPath) {
  // A trailing slash would make lstat look through a symbolic link instead of at it, so "/a/b//"
  // becomes "/a/b"; a lone "/" is kept.
  std::string given = HostPath(dosPath);
  while (given.size() > 1 && given.back() == '/') given.pop_back();
  return given;
}

// Follows the links of the last component by hand, so that a dangling link still yields the name
// where its file would be made. A relative link is taken from the directory of the link itself,
// not from that of the first name.
std::string LinkEnd(const std::string& path) {
  std::string name = path;
  // With 40 links the last pass finds the end and returns it; a 41st link is read but runs the
  // loop out, giving ELOOP.
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat node;
    if (lstat(name.c_str(), &node) != 0 || !S_ISLNK(node.st_mode)) return name;
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t length = readlink(name.c_str(), buffer.data(), buffer.size() - 1);
    if (length < 0) FailErrno(errno, path);
    std::string points(buffer.data(), static_cast<size_t>(length));
    if (points.empty()) FailErrno(ENOENT, path);
    name = points.front() == '/' ? points : JoinHostPath(ParentOf(name), points);
  }
  FailErrno(ELOOP, path);
}

// `dosDir` must end in its own separator, since each name is appended to it directly. A directory
// that cannot be looked up gives a gate that guards nothing.
WriteGate GateGuarding(std::string_view dosDir, const std::vector<std::string_view>& names,
                       std::string reason) {
  WriteGate gate;
  gate.reason = std::move(reason);
  try {
    std::string host = GivenHostPath(dosDir);
    struct stat dir;
    if (stat(ListingPath(host).c_str(), &dir) != 0) return gate;
    for (std::string_view name : names) {
      GuardedFile file;
      file.directory = NodeOf(dir);
      file.name = UpperAZ(name);
      struct stat st;
      const std::string path = HostPath(std::string(dosDir) + std::string(name));
      if (stat(path.c_str(), &st) == 0) {
        file.exists = true;
        file.node = NodeOf(st);
      }
      // A name without a file is recorded as well, so creating it later is refused.
      gate.guarded.push_back(std::move(file));
    }
  } catch (const RunError&) {
    // An unmapped drive holds no file to guard.
  }
  return gate;
}

OutputNode JudgeOutput(const WriteGate& gate, std::string_view dosPath) {
  const std::string given = GivenHostPath(dosPath);
  struct stat st;
  if (stat(given.c_str(), &st) == 0) {
    // Tested before the kind of node, so a guarded name is reported as guarded whatever stands
    // there.
    if (GuardedNode(gate, NodeOf(st)) || GuardedTarget(gate, LinkEnd(given))) {
      return OutputNode::kGuarded;
    }
    if (S_ISDIR(st.st_mode)) return OutputNode::kDirectory;
    return S_ISREG(st.st_mode) ? OutputNode::kRegular : OutputNode::kStream;
  }
  // stat fails for a new name, a dangling link and a loop alike. LinkEnd throws for the loop; for
  // the others the directory that counts is the one where the links end.
  const std::string target = LinkEnd(given);
  if (!IsHostDirectory(ParentOf(target))) return OutputNode::kNoDirectory;
  if (GuardedTarget(gate, target)) return OutputNode::kGuarded;
  return OutputNode::kNew;
}

OutputNode CheckOutput(const WriteGate& gate, std::string_view dosPath) {
  const OutputNode node = JudgeOutput(gate, dosPath);
  switch (node) {
    // The refusing calls do not return, so no case falls into the next.
    case OutputNode::kGuarded: RefuseGuarded(gate, GivenHostPath(dosPath));
    case OutputNode::kDirectory:
      FailErrno(EISDIR, GivenHostPath(dosPath), kErrPathFileAccess, kCannotWrite);
    case OutputNode::kNoDirectory:
      FailErrno(ENOENT, GivenHostPath(dosPath), kErrPathNotFound, kCannotWrite);
    default: return node;
  }
}

bool IsGuarded(const WriteGate& gate, std::string_view dosPath) {
  try {
    // A name that cannot be mapped or followed counts as unguarded here, whereas CheckOutput lets
    // that error through.
    return JudgeOutput(gate, dosPath) == OutputNode::kGuarded;
  } catch (const RunError&) {
    return false;
  }
}

bool IsGuardedHost(const WriteGate& gate, const std::string& hostPath) {
  try {
    // The name is tried as given first, so a guarded name that is itself a link matches before its
    // links are followed.
    return GuardedTarget(gate, hostPath) || GuardedTarget(gate, LinkEnd(hostPath));
  } catch (const RunError&) {
    return false;
  }
}

bool IsGuardedDescriptor(const WriteGate& gate, int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && GuardedNode(gate, NodeOf(st));
}

void RefuseGuardedDescriptor(const WriteGate& gate, int fd, const std::string& what) {
  if (IsGuardedDescriptor(gate, fd)) RefuseGuarded(gate, what);
}

int OpenNodeForWriting(const WriteGate& gate, const std::string& hostPath, int flags) {
  struct stat st;
  int fd = -1;
  // A socket cannot be opened by open, only connected to; `flags` plays no part for it.
  if (stat(hostPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
    fd = ConnectSocket(hostPath);
  } else {
    const int64_t deadline = NowMs() + kPipeWaitMs;
    for (;;) {
      // O_NONBLOCK makes the open of a FIFO without a reader fail at once with ENXIO instead of
      // blocking without limit, so the loop can retry every 50 ms until the deadline. ENXIO from
      // another kind of node fails immediately.
      fd = open(hostPath.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | flags, 0666);
      if (fd >= 0) break;
      const int err = errno;
      if (err == EINTR) continue;
      if (err != ENXIO || !IsFifo(hostPath)) FailOpen(err, hostPath, kCannotWrite);
      if (NowMs() >= deadline) {
        throw RunError{kErrDeviceUnavailable, hostPath + ": no program reads this pipe", ENXIO,
                       kCannotWrite};
      }
      Pause(kPipeStepMs);
    }
    // The flag served only the open; later writes are to block while a pipe is full.
    ClearNonBlocking(fd);
  }
  // The node opened may not be the one looked at (a name changed in
  // between, a /proc/self/fd link): the open file itself is checked.
  if (IsGuardedDescriptor(gate, fd)) {
    close(fd);
    RefuseGuarded(gate, hostPath);
  }
  return fd;
}

DosFile OpenForAppending(const WriteGate& gate, std::string_view dosPath) {
  const OutputNode node = CheckOutput(gate, dosPath);
  DosFile file;
  file.path = GivenHostPath(dosPath);
  // A stream gets no O_CREAT, so if the node vanishes after the check, the open fails instead of
  // leaving a regular file in its place.
  file.fd = OpenNodeForWriting(gate, file.path,
                               node == OutputNode::kStream ? O_APPEND : O_APPEND | O_CREAT);
  return file;
}

void AwaitPipeWriter(const DosFile& file) {
  const int64_t deadline = NowMs() + kPipeWaitMs;
  for (;;) {
    pollfd ready{file.fd, POLLIN, 0};
    const int64_t left = deadline - NowMs();
    if (left <= 0) {
      throw RunError{kErrDeviceUnavailable, file.path + ": no program writes to this pipe", ENXIO,
                     kCannotRead};
    }
    // Waits in steps of at most 50 ms, or less near the end: with 20 ms left it polls for 20. A
    // hang-up ends the wait as data does, so a writer that came and went without writing is not
    // taken for a missing one.
    int got = poll(&ready, 1, int(left < kPipeStepMs ? left : kPipeStepMs));
    if (got > 0) break;
    if (got < 0 && errno != EINTR) FailErrno(errno, file.path, 0, kCannotRead);
  }
  ClearNonBlocking(file.fd);
}

bool RemoveRegularFile(const WriteGate& gate, std::string_view dosPath) {
  const std::string path = GivenHostPath(dosPath);
  struct stat st;
  // lstat does not follow a link, so a link is left in place and false returned, as for a missing
  // name or another kind of node. A guarded file also gives false, not an error.
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (GuardedNode(gate, NodeOf(st)) || GuardedTarget(gate, path)) return false;
  if (unlink(path.c_str()) != 0) FailOpen(errno, path, kCannotRemove);
  return true;
}

}  // namespace brisvane
