#include "files/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "base/runerror.h"
#include "files/dos_paths.h"
#include "files/system_error.h"
#include "files/write_gate.h"

namespace brisvane {

namespace {

// The permission bits for a new file: 0666 less the process's umask.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The path through which an open file is named to linkat.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// An unnamed temporary file in `dir` that can be linked in place later, or
// -1 where the file system (or a missing /proc) does not allow one.
int OpenUnnamed(const std::string& dir, mode_t mode) {
  int fd = open(ListingPath(dir).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  if (access(DescriptorPath(fd).c_str(), F_OK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Gives the unnamed temporary file of `replacement` a name beside its
// target, for the rename: ".brisvane-" and its inode number, which no other
// file of that file system has while it lives.
void NameUnnamed(Replacement& replacement) {
  const std::string& target = replacement.target;
  struct stat own;
  if (fstat(replacement.file.fd, &own) != 0) FailErrno(errno, target, 0, kCannotWrite);
  const std::string base = JoinHostPath(ParentOf(target), ".brisvane-" +
                                                               std::to_string(own.st_ino));
  for (int attempt = 0;; ++attempt) {
    std::string name = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    int done = linkat(AT_FDCWD, DescriptorPath(replacement.file.fd).c_str(), AT_FDCWD,
                      name.c_str(), AT_SYMLINK_FOLLOW);
    if (done != 0 && errno == ENOENT) {  // no /proc after all: privileged processes only
      done = linkat(replacement.file.fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    }
    if (done == 0) {
      replacement.temporary = name;
      replacement.unnamed = false;
      return;
    }
    if (errno != EEXIST || attempt >= 100) FailErrno(errno, target, 0, kCannotWrite);
  }
}

}  // namespace

// Holds back the signals that end the process while it lasts (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGALRM, SIGVTALRM, SIGPROF,
// SIGXCPU, SIGUSR1, SIGUSR2, SIGIO, SIGPWR); one that comes meanwhile is
// delivered when the hold ends.
struct SignalHold {
  sigset_t saved;
  SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;
  ~SignalHold();
};

SignalHold::SignalHold() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGALRM, SIGVTALRM,
                  SIGPROF, SIGXCPU, SIGUSR1, SIGUSR2, SIGIO, SIGPWR}) {
    sigaddset(&ending, sig);
  }
  sigprocmask(SIG_BLOCK, &ending, &saved);
}

SignalHold::~SignalHold() { sigprocmask(SIG_SETMASK, &saved, nullptr); }

Replacement::Replacement() = default;

Replacement::~Replacement() {
  if (!temporary.empty()) unlink(temporary.c_str());
}

namespace {

// What replacing `given` (a host path) writes to: the node itself (a device,
// a FIFO, a socket: `direct`), or the regular file at the end of its links,
// to be replaced in that file's directory. Refused as CheckOutput refuses.
struct ReplacementPlace {
  std::string target;
  bool direct = false;
};

ReplacementPlace PlaceOf(const WriteGate& gate, std::string_view dosPath,
                         const std::string& given) {
  ReplacementPlace place;
  if (CheckOutput(gate, dosPath) == OutputNode::kStream) {
    place.target = given;
    place.direct = true;
    return place;
  }
  place.target = LinkEnd(given);
  return place;
}

// Throws the failure to write `given` (kCannotWrite) when the host path
// `place` does not allow the access `mode` (access(2)'s bits).
void RequireAccess(const std::string& given, const std::string& place, int mode) {
  if (access(place.c_str(), mode) != 0) FailErrno(errno, given, 0, kCannotWrite);
}

}  // namespace

void CheckReplaceable(const WriteGate& gate, std::string_view dosPath) {
  const std::string given = GivenHostPath(dosPath);
  const ReplacementPlace place = PlaceOf(gate, dosPath, given);
  if (place.direct) return;
  // The temporary file is made in the target's directory.
  RequireAccess(given, ListingPath(ParentOf(place.target)), W_OK | X_OK);
}

void CheckAppendable(const WriteGate& gate, std::string_view dosPath) {
  const OutputNode node = CheckOutput(gate, dosPath);
  if (node == OutputNode::kStream) return;
  const std::string given = GivenHostPath(dosPath);
  const std::string target = LinkEnd(given);
  if (node == OutputNode::kNew) {  // made in the directory where the links end
    RequireAccess(given, ListingPath(ParentOf(target)), W_OK | X_OK);
  } else {
    RequireAccess(given, target, W_OK);
  }
}

void BeginReplacement(Replacement& replacement, const WriteGate& gate,
                      std::string_view dosPath, TemporaryName temporaryName) {
  const std::string given = GivenHostPath(dosPath);
  const ReplacementPlace place = PlaceOf(gate, dosPath, given);
  replacement.gate = gate;
  if (place.direct) {
    replacement.file.fd = OpenNodeForWriting(gate, given, 0);
    replacement.file.path = given;
    replacement.target = given;
    replacement.direct = true;
    return;
  }
  const std::string& target = place.target;
  const std::string dir = ParentOf(target);
  struct stat old;
  bool hadOld = stat(target.c_str(), &old) == 0;
  const mode_t mode = hadOld ? (old.st_mode & 07777) : NewFileMode();
  replacement.target = target;
  DosFile file;
  file.path = given;
  if (temporaryName == TemporaryName::kUnnamedWherePossible) {
    file.fd = OpenUnnamed(dir, mode);
  }
  if (file.fd >= 0) {
    // A file without a name needs no hold: a signal that ends the process
    // takes it along, and leaves the old file as it was.
    replacement.unnamed = true;
  } else {
    // The signals are held from before the temporary file exists until the
    // Replacement goes, after it is renamed or removed.
    replacement.hold = std::make_unique<SignalHold>();
    std::string pattern = JoinHostPath(dir, ".brisvane-XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    file.fd = mkstemp(name.data());
    if (file.fd < 0) FailErrno(errno, given, 0, kCannotWrite);
    replacement.temporary = name.data();
  }
  replacement.file = std::move(file);
  if (fchmod(replacement.file.fd, mode) != 0) FailErrno(errno, given, 0, kCannotWrite);
}

void CommitReplacement(Replacement& replacement) {
  DosFile& file = replacement.file;
  const std::string& given = file.path;
  if (replacement.direct) {
    int fd = file.fd;
    file.fd = -1;
    if (close(fd) != 0) FailErrno(errno, given, 0, kCannotWrite);
    return;
  }
  const std::string& target = replacement.target;
  if (fsync(file.fd) != 0) FailErrno(errno, given, 0, kCannotWrite);
  // From the name given to the temporary file to its rename, nothing may
  // end the process.
  if (!replacement.hold) replacement.hold = std::make_unique<SignalHold>();
  // The target is looked at once more: a guarded file may have taken its
  // place meanwhile.
  if (IsGuardedHost(replacement.gate, target)) {
    throw RunError{kErrPermissionDenied, given + ": " + replacement.gate.reason, EACCES,
                   kCannotWrite};
  }
  if (replacement.unnamed) NameUnnamed(replacement);
  int fd = file.fd;
  file.fd = -1;
  if (close(fd) != 0) FailErrno(errno, given, 0, kCannotWrite);
  if (rename(replacement.temporary.c_str(), target.c_str()) != 0) FailErrno(errno, given, 0, kCannotWrite);
  replacement.temporary.clear();
  int dirFd = open(ListingPath(ParentOf(target)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);  // the rename is durable once the directory is
    close(dirFd);
  }
}

void ReplaceFile(const WriteGate& gate, std::string_view dosPath, std::string_view content) {
  Replacement replacement;
  BeginReplacement(replacement, gate, dosPath);
  WriteAll(replacement.file, content);
  CommitReplacement(replacement);
}

void OverwriteOutput(const WriteGate& gate, std::string_view dosPath) {
  if (CheckOutput(gate, dosPath) != OutputNode::kRegular) return;
  if (!RemoveRegularFile(gate, dosPath)) ReplaceFile(gate, dosPath, "");
}

void IgnoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

}  // namespace brisvane
