#include "files/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "base/runerror.h"
#include "files/dos_paths.h"
#include "files/system_error.h"

namespace brisvane {

namespace {

// The permission bits for a new file: 0666 less the process's umask.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// Holds back the signals that end the process while it lasts (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGALRM); one that comes
// meanwhile is delivered when the hold ends.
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
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGALRM}) {
    sigaddset(&ending, sig);
  }
  sigprocmask(SIG_BLOCK, &ending, &saved);
}

SignalHold::~SignalHold() { sigprocmask(SIG_SETMASK, &saved, nullptr); }

Replacement::Replacement() = default;

Replacement::~Replacement() {
  if (!temporary.empty()) unlink(temporary.c_str());
}

void BeginReplacement(Replacement& replacement, std::string_view dosPath) {
  std::string target = HostPath(dosPath);
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  std::string dir = ParentOf(target);
  if (!IsHostDirectory(dir)) FailErrno(ENOENT, target, kErrPathNotFound);
  struct stat old;
  bool hadOld = stat(target.c_str(), &old) == 0;
  if (hadOld && S_ISDIR(old.st_mode)) {
    FailErrno(EISDIR, target, kErrPathFileAccess);
  }
  // The signals are held from before the temporary file exists until the
  // Replacement goes, after it is renamed or removed.
  replacement.hold = std::make_unique<SignalHold>();
  std::string pattern = JoinHostPath(dir, ".brisvane-XXXXXX");
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  DosFile file;
  file.fd = mkstemp(name.data());
  if (file.fd < 0) FailErrno(errno, target);
  replacement.temporary = name.data();
  file.path = target;
  replacement.file = std::move(file);
  replacement.target = target;
  mode_t mode = hadOld ? (old.st_mode & 07777) : NewFileMode();
  if (fchmod(replacement.file.fd, mode) != 0) FailErrno(errno, target);
}

void CommitReplacement(Replacement& replacement) {
  const std::string& target = replacement.target;
  DosFile& file = replacement.file;
  if (fsync(file.fd) != 0) FailErrno(errno, target);
  int fd = file.fd;
  file.fd = -1;
  if (close(fd) != 0) FailErrno(errno, target);
  if (rename(replacement.temporary.c_str(), target.c_str()) != 0) FailErrno(errno, target);
  replacement.temporary.clear();
  int dirFd = open(ListingPath(ParentOf(target)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);  // the rename is durable once the directory is
    close(dirFd);
  }
}

void ReplaceFile(std::string_view dosPath, std::string_view content) {
  Replacement replacement;
  BeginReplacement(replacement, dosPath);
  WriteAll(replacement.file, content);
  CommitReplacement(replacement);
}

void IgnoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

}  // namespace brisvane
