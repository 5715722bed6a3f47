#include "files/replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// The most symbolic links followed from one name, as the system's own
// lookups allow.
constexpr int kMostLinks = 40;

// The name that the symbolic links from `path` end at: `path` itself when
// it is no link; the end of a dangling link is a name that does not exist.
// A relative link is taken from the directory that holds it.
std::string LinkEnd(const std::string& path) {
  std::string name = path;
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat node;
    if (lstat(name.c_str(), &node) != 0 || !S_ISLNK(node.st_mode)) return name;
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t length = readlink(name.c_str(), buffer.data(), buffer.size() - 1);
    if (length < 0) FailErrno(errno, path);
    std::string points(buffer.data(), static_cast<size_t>(length));
    name = points.front() == '/' ? points : JoinHostPath(ParentOf(name), points);
  }
  FailErrno(ELOOP, path);
}

// Connects to the socket at `hostPath`, of whichever type it is.
int ConnectSocket(const std::string& hostPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (hostPath.size() >= sizeof(address.sun_path)) FailErrno(ENAMETOOLONG, hostPath);
  std::memcpy(address.sun_path, hostPath.c_str(), hostPath.size() + 1);
  int err = 0;
  for (int type : {SOCK_STREAM, SOCK_SEQPACKET, SOCK_DGRAM}) {
    int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0) FailErrno(errno, hostPath);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      return fd;
    }
    err = errno;
    close(fd);
    if (err != EPROTOTYPE) break;
  }
  FailErrno(err, hostPath);
}

// Opens a device, FIFO or socket for writing into it as it is.
int OpenNode(const std::string& hostPath, const struct stat& node) {
  if (S_ISSOCK(node.st_mode)) return ConnectSocket(hostPath);
  return OpenOrThrow(hostPath, O_WRONLY | O_NOCTTY);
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
  if (fstat(replacement.file.fd, &own) != 0) FailErrno(errno, target);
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
    if (errno != EEXIST || attempt >= 100) FailErrno(errno, target);
  }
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

namespace {

// What replacing `given` (a host path) writes to: the node itself (a device,
// a FIFO, a socket: `direct`), or the regular file at the end of its links,
// to be replaced in that file's directory. A directory, a name in a
// directory that does not exist and a loop of links are refused, as
// BeginReplacement says.
struct ReplacementPlace {
  std::string target;
  bool direct = false;
  struct stat node {};  // the node, when `direct`
};

ReplacementPlace PlaceOf(const std::string& given) {
  ReplacementPlace place;
  if (stat(given.c_str(), &place.node) == 0 && !S_ISREG(place.node.st_mode)) {
    if (S_ISDIR(place.node.st_mode)) FailErrno(EISDIR, given, kErrPathFileAccess);
    place.target = given;
    place.direct = true;
    return place;
  }
  place.target = LinkEnd(given);
  if (!IsHostDirectory(ParentOf(place.target))) FailErrno(ENOENT, given, kErrPathNotFound);
  struct stat old;
  if (stat(place.target.c_str(), &old) == 0 && S_ISDIR(old.st_mode)) {
    FailErrno(EISDIR, given, kErrPathFileAccess);
  }
  return place;
}

std::string GivenHostPath(std::string_view dosPath) {
  std::string given = HostPath(dosPath);
  while (given.size() > 1 && given.back() == '/') given.pop_back();
  return given;
}

}  // namespace

void CheckReplaceable(std::string_view dosPath) { PlaceOf(GivenHostPath(dosPath)); }

void BeginReplacement(Replacement& replacement, std::string_view dosPath,
                      TemporaryName temporaryName) {
  const std::string given = GivenHostPath(dosPath);
  const ReplacementPlace place = PlaceOf(given);
  if (place.direct) {
    replacement.file.fd = OpenNode(given, place.node);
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
  // The signals are held from before the temporary file exists until the
  // Replacement goes, after it is renamed or removed.
  replacement.hold = std::make_unique<SignalHold>();
  replacement.target = target;
  DosFile file;
  file.path = given;
  if (temporaryName == TemporaryName::kUnnamedWherePossible) {
    file.fd = OpenUnnamed(dir, mode);
  }
  if (file.fd >= 0) {
    replacement.unnamed = true;
  } else {
    std::string pattern = JoinHostPath(dir, ".brisvane-XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    file.fd = mkstemp(name.data());
    if (file.fd < 0) FailErrno(errno, given);
    replacement.temporary = name.data();
  }
  replacement.file = std::move(file);
  if (fchmod(replacement.file.fd, mode) != 0) FailErrno(errno, given);
}

void CommitReplacement(Replacement& replacement) {
  DosFile& file = replacement.file;
  const std::string& given = file.path;
  if (replacement.direct) {
    int fd = file.fd;
    file.fd = -1;
    if (close(fd) != 0) FailErrno(errno, given);
    return;
  }
  const std::string& target = replacement.target;
  if (fsync(file.fd) != 0) FailErrno(errno, given);
  if (replacement.unnamed) NameUnnamed(replacement);
  int fd = file.fd;
  file.fd = -1;
  if (close(fd) != 0) FailErrno(errno, given);
  if (rename(replacement.temporary.c_str(), target.c_str()) != 0) FailErrno(errno, given);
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
