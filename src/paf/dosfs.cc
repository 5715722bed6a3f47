// DOS names on the host file system: drive mapping, case-insensitive lookup,
// the quiet directory and file checks, and file access whose failures carry
// the error trap's numbers.
#include "paf/dosfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/runerror.h"

namespace brisvane {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char FoldAZ(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAZ(a[i]) != FoldAZ(b[i])) return false;
  }
  return true;
}

[[noreturn]] void Fail(int number, const std::string& what) {
  throw RunError{number, what};
}

// A failure for the system's errno `err` on `what`, with the error number
// `number` (by default the one for `err`), the system's words as the reason.
[[noreturn]] void FailErrno(int err, const std::string& what, int number = 0) {
  throw RunError{number != 0 ? number : ErrorNumberFromErrno(err),
                 what + ": " + std::strerror(err), err};
}

// The host directory a drive letter maps to, or empty when it is unmapped.
std::string DriveDirectory(char letter) {
  std::string name = "BRISVANE_DRIVE_";
  name += FoldAZ(letter);
  const char* value = std::getenv(name.c_str());
  return value ? std::string(value) : std::string();
}

// A DOS path taken apart: where it starts on the host and its names.
struct SplitPath {
  std::string base;                 // "" current directory, "/" or a drive dir
  bool rooted = false;              // ".." never climbs above `base`
  std::vector<std::string> names;   // after "." and ".." are applied
  bool trailingSeparator = false;
};

// Splits `dosPath`; throws RunError 68 for an unmapped drive.
SplitPath Split(std::string_view dosPath) {
  SplitPath split;
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':' && IsAsciiLetter(rest[0])) {
    split.base = DriveDirectory(rest[0]);
    if (split.base.empty()) {
      Fail(kErrDeviceUnavailable,
           std::string("drive ") + FoldAZ(rest[0]) + ": is not mapped (set BRISVANE_DRIVE_" +
               FoldAZ(rest[0]) + " to its directory)");
    }
    split.rooted = true;
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    split.base = "/";
    split.rooted = true;
  }
  size_t pos = 0;
  while (pos < rest.size()) {
    size_t end = pos;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view name = rest.substr(pos, end - pos);
    if (name == "..") {
      if (!split.names.empty() && split.names.back() != "..") {
        split.names.pop_back();
      } else if (!split.rooted) {
        split.names.emplace_back("..");
      }
    } else if (!name.empty() && name != ".") {
      split.names.emplace_back(name);
    }
    pos = end + 1;
  }
  split.trailingSeparator = !rest.empty() && IsSeparator(rest.back());
  return split;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The directory to list for `dir` ("" is the current directory).
std::string ListingPath(const std::string& dir) {
  return dir.empty() ? std::string(".") : dir;
}

// Every entry name of a host directory except "." and ".."; empty when it
// cannot be read.
std::vector<std::string> ListDirectory(const std::string& dir) {
  std::vector<std::string> names;
  DIR* handle = opendir(ListingPath(dir).c_str());
  if (handle == nullptr) return names;
  while (dirent* entry = readdir(handle)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(handle);
  return names;
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The name of `dir` that `name` finds: the exact name when it exists, else
// the first (in byte order) that equals it ignoring case; empty for none.
std::string FindName(const std::string& dir, const std::string& name) {
  if (EntryExists(Join(dir, name))) return name;
  std::string found;
  for (const std::string& entry : ListDirectory(dir)) {
    if (EqualIgnoringCase(entry, name) && (found.empty() || entry < found)) {
      found = entry;
    }
  }
  return found;
}

// The host path of a split DOS path, resolving each existing name.
std::string Resolve(const SplitPath& split) {
  std::string path = split.base;
  bool looking = true;
  for (const std::string& name : split.names) {
    std::string actual;
    if (looking && name != "..") actual = FindName(path, name);
    if (actual.empty()) {
      actual = name;
      if (name != "..") looking = false;
    }
    path = Join(path, actual);
  }
  if (split.trailingSeparator && !split.names.empty()) path += "/";
  return path;
}

bool IsHostDirectory(const std::string& path) {
  struct stat st;
  return stat(ListingPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether a directory answers a free-space query.
bool DriveAnswers(const std::string& dir) {
  struct statvfs vfs;
  return IsHostDirectory(dir) && statvfs(dir.c_str(), &vfs) == 0;
}

// DOS wild card match, ignoring case: "?" one character, "*" any run; a
// pattern ending in ".*" also matches a name without an extension.
bool WildMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldAZ(pattern[p]) == FoldAZ(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  if (p == pattern.size()) return true;
  return pattern.substr(p) == ".*" ||
         (pattern.substr(p) == "." && name.find('.') == std::string_view::npos);
}

bool HasWildCards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// Whether an entry matching the last name of `dosPath` exists whose kind
// (directory or not) is `wantDirectory`.
bool SearchEntries(std::string_view dosPath, bool wantDirectory) {
  SplitPath split = Split(dosPath);
  if (split.names.empty() || split.names.back() == "..") {
    return wantDirectory && IsHostDirectory(Resolve(split));
  }
  std::string pattern = split.names.back();
  split.names.pop_back();
  split.trailingSeparator = false;
  std::string dir = Resolve(split);
  if (!IsHostDirectory(dir)) return false;
  if (!HasWildCards(pattern)) {
    std::string actual = FindName(dir, pattern);
    if (actual.empty()) return false;
    if (IsHostDirectory(Join(dir, actual)) == wantDirectory) return true;
    // The exact name was of the other kind; another spelling may fit.
  }
  for (const std::string& entry : ListDirectory(dir)) {
    if (!WildMatch(pattern, entry)) continue;
    if (IsHostDirectory(Join(dir, entry)) == wantDirectory) return true;
  }
  return false;
}

// The host directory holding `hostPath` ("" for the current directory).
std::string ParentOf(const std::string& hostPath) {
  std::string path = hostPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Throws the error number for a failed open of `hostPath`: a missing file is
// 53 when its directory exists and 76 when it does not.
[[noreturn]] void FailOpen(int err, const std::string& hostPath) {
  if (err == ENOENT && !IsHostDirectory(ParentOf(hostPath))) {
    FailErrno(ENOENT, hostPath, kErrPathNotFound);
  }
  FailErrno(err, hostPath);
}

int OpenOrThrow(const std::string& hostPath, int flags) {
  for (;;) {
    int fd = open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EINTR) FailOpen(errno, hostPath);
  }
}

}  // namespace

std::string HostPath(std::string_view dosPath) { return Resolve(Split(dosPath)); }

std::string HostPathIn(const std::string& hostDirectory, std::string_view name) {
  std::string actual = FindName(hostDirectory, std::string(name));
  return Join(hostDirectory, actual.empty() ? std::string(name) : actual);
}

bool DirectoryExists(std::string_view dosPath) {
  try {
    if (dosPath.empty()) return false;
    if (dosPath.size() == 1 && IsSeparator(dosPath[0])) return DriveAnswers("/");
    bool driveRoot = (dosPath.size() == 2 || (dosPath.size() == 3 &&
                                              IsSeparator(dosPath[2]))) &&
                     dosPath[1] == ':';
    if (driveRoot) {
      if (!IsAsciiLetter(dosPath[0])) return false;
      std::string dir = DriveDirectory(dosPath[0]);
      return !dir.empty() && DriveAnswers(dir);
    }
    std::string_view path = dosPath;
    if (IsSeparator(path.back())) path.remove_suffix(1);
    return SearchEntries(path, true);
  } catch (...) {
    return false;
  }
}

void CheckDirectory(std::string_view dosPath) {
  std::string host = HostPath(dosPath);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  host = ListingPath(host);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) {
    int err = errno;
    FailErrno(err, host, err == ENOENT ? kErrPathNotFound : 0);
  }
  if (!S_ISDIR(st.st_mode)) FailErrno(ENOTDIR, host, kErrPathNotFound);
  if (access(host.c_str(), R_OK | X_OK) != 0) FailErrno(errno, host);
}

bool FileExists(std::string_view dosPath) {
  try {
    if (dosPath.empty() || IsSeparator(dosPath.back())) return false;
    return SearchEntries(dosPath, false);
  } catch (...) {
    return false;
  }
}

int ErrorNumberFromErrno(int err) {
  switch (err) {
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrDiskFull;
    case EMFILE:
    case ENFILE: return kErrTooManyFiles;
    case EIO: return kErrDeviceIO;
    case EISDIR: return kErrPathFileAccess;
    case ENAMETOOLONG: return kErrBadFileName;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return kErrDeviceUnavailable;
    case ENOMEM: return kErrOutOfMemory;
    case EBADF: return kErrBadFileNameOrNumber;
    default: return kErrPathFileAccess;
  }
}

DosFile::DosFile(DosFile&& other) noexcept
    : fd(other.fd), path(std::move(other.path)) {
  other.fd = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) close(fd);
    fd = other.fd;
    path = std::move(other.path);
    other.fd = -1;
  }
  return *this;
}

DosFile::~DosFile() {
  if (fd >= 0) close(fd);
}

DosFile OpenForReading(std::string_view dosPath) {
  return OpenHostForReading(HostPath(dosPath));
}

DosFile OpenHostForReading(const std::string& hostPath) {
  DosFile file;
  file.path = hostPath;
  // Opened without blocking, so that a pipe put in a file's place cannot
  // hang the open; reads block as usual once it is open.
  file.fd = OpenOrThrow(file.path, O_RDONLY | O_NONBLOCK);
  struct stat st;
  if (fstat(file.fd, &st) != 0) FailErrno(errno, file.path);
  if (S_ISDIR(st.st_mode)) FailErrno(EISDIR, file.path, kErrPathFileAccess);
  int flags = fcntl(file.fd, F_GETFL);
  if (flags >= 0) fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
  return file;
}

DosFile OpenStandardOutput() {
  DosFile file;
  file.path = "standard output";
  file.fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (file.fd < 0) FailErrno(errno, file.path);
  return file;
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

DosFile OpenForAppending(std::string_view dosPath) {
  DosFile file;
  file.path = HostPath(dosPath);
  file.fd = OpenOrThrow(file.path, O_WRONLY | O_APPEND | O_CREAT);
  return file;
}

size_t ReadAt(DosFile& file, uint64_t offset, void* buffer, size_t length) {
  if (offset > uint64_t(INT64_MAX)) Fail(kErrBadRecordNumber, file.path + ": offset out of range");
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < length) {
    // No byte lies at INT64_MAX or beyond, and a read that would run past
    // it fails as a whole: it stops there.
    uint64_t at = offset + done;
    if (at >= uint64_t(INT64_MAX)) break;
    size_t want = size_t(std::min<uint64_t>(length - done, uint64_t(INT64_MAX) - at));
    ssize_t got = pread(file.fd, bytes + done, want, off_t(at));
    if (got < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno, file.path);
    }
    if (got == 0) break;
    done += size_t(got);
  }
  return done;
}

namespace {

// The offset of record `number`; RunError 63 for a negative number or one
// whose offset does not fit.
uint64_t RecordOffset(const DosFile& file, int64_t number, size_t length) {
  // A number below 2^31 and a length below 2^32 always fit; only other
  // numbers and lengths need the division.
  const bool small = uint64_t(number) < (uint64_t(1) << 31) && length < (uint64_t(1) << 32);
  if (!small && (number < 0 || (length != 0 && uint64_t(number) > uint64_t(INT64_MAX) / length))) {
    Fail(kErrBadRecordNumber,
         file.path + ": record " + std::to_string(number) + " is out of range");
  }
  return uint64_t(number) * length;
}

// Reads piece `piece` of the image unless it is there already; what the
// file no longer holds reads as 0.
void LoadPiece(FileImage& image, uint64_t piece) {
  if (image.loaded[piece]) return;
  uint64_t start = piece * FileImage::kImagePiece;
  size_t length = size_t(std::min(FileImage::kImagePiece, image.covered - start));
  uint8_t* at = image.bytes.get() + start;
  size_t got = ReadAt(image.file, start, at, length);
  std::memset(at + got, 0, length - got);
  image.loaded[piece] = true;
}

}  // namespace

void ReadRecord(DosFile& file, int64_t number, size_t length, uint8_t* buffer) {
  size_t got = ReadAt(file, RecordOffset(file, number, length), buffer, length);
  std::memset(buffer + got, 0, length - got);
}

FileImage ImageOf(DosFile file) {
  FileImage image;
  image.file = std::move(file);
  struct stat st;
  if (fstat(image.file.fd, &st) != 0) FailErrno(errno, image.file.path);
  image.size = S_ISREG(st.st_mode) && st.st_size > 0 ? uint64_t(st.st_size) : 0;
  image.covered = std::min(image.size, FileImage::kImageLimit);
  if (image.covered > 0) {
    // Not value-initialised: a page takes memory only once a piece is read.
    image.bytes.reset(new uint8_t[image.covered]);
    image.loaded.assign(size_t((image.covered + FileImage::kImagePiece - 1) /
                               FileImage::kImagePiece),
                        false);
  }
  return image;
}

void ReadImage(FileImage& image, uint64_t offset, size_t length, uint8_t* buffer) {
  size_t inside = 0;  // bytes that the buffer covers
  if (offset < image.covered) inside = size_t(std::min<uint64_t>(length, image.covered - offset));
  if (inside > 0) {
    uint64_t last = offset + inside - 1;
    for (uint64_t piece = offset / FileImage::kImagePiece;
         piece <= last / FileImage::kImagePiece; ++piece) {
      LoadPiece(image, piece);
    }
    std::memcpy(buffer, image.bytes.get() + offset, inside);
  }
  size_t got = inside;
  const uint64_t from = offset + got;  // beyond the buffer: up to `size` from the file
  if (got < length && from < image.size) {
    const size_t held = size_t(std::min<uint64_t>(length - got, image.size - from));
    got += ReadAt(image.file, from, buffer + got, held);
  }
  std::memset(buffer + got, 0, length - got);
}

const uint8_t* ImageRecord(FileImage& image, int64_t number, size_t length) {
  uint64_t offset = RecordOffset(image.file, number, length);
  if (length == 0 || offset >= image.covered || image.covered - offset < length) return nullptr;
  const uint64_t first = offset / FileImage::kImagePiece;
  const uint64_t last = (offset + length - 1) / FileImage::kImagePiece;
  for (uint64_t piece = first; piece <= last; ++piece) LoadPiece(image, piece);
  return image.bytes.get() + offset;
}

void ReadImageRecord(FileImage& image, int64_t number, size_t length, uint8_t* buffer) {
  if (const uint8_t* bytes = ImageRecord(image, number, length)) {
    std::memcpy(buffer, bytes, length);  // wholly inside: not past the end
    return;
  }
  uint64_t offset = RecordOffset(image.file, number, length);
  if (offset + length > image.size) image.readPastEnd = true;
  ReadImage(image, offset, length, buffer);
}

void WriteAll(DosFile& file, std::string_view bytes, size_t* written) {
  size_t done = 0;
  while (done < bytes.size()) {
    if (written != nullptr) *written = done;
    ssize_t put = write(file.fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno, file.path);
    }
    if (put == 0) FailErrno(ENOSPC, file.path, kErrDiskFull);
    done += size_t(put);
  }
  if (written != nullptr) *written = done;
}

std::string ReadWholeFile(std::string_view dosPath) {
  DosFile file = OpenForReading(dosPath);
  std::string content;
  char chunk[65536];
  for (;;) {
    size_t got = ReadAt(file, content.size(), chunk, sizeof chunk);
    if (got == 0) break;
    content.append(chunk, got);
  }
  return content;
}

ByteStream OpenStream(std::string_view dosPath, StreamOpen how) {
  ByteStream stream;
  DosFile& file = stream.file;
  file.path = HostPath(dosPath);
  const bool regularOnly = how == StreamOpen::kRegularOnly;
  struct stat st;
  if (regularOnly && stat(file.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
      !S_ISDIR(st.st_mode)) {
    stream.regularFile = false;  // not opened, so a FIFO cannot hold us up
    stream.ended = true;
    return stream;
  }
  // Only regular files wanted: opened without blocking all the same, in
  // case a FIFO has just taken the file's place. Otherwise a FIFO's open
  // waits for its writer.
  file.fd = OpenOrThrow(file.path, regularOnly ? O_RDONLY | O_NONBLOCK : O_RDONLY);
  if (fstat(file.fd, &st) != 0) FailErrno(errno, file.path);
  if (S_ISDIR(st.st_mode)) Fail(kErrPathFileAccess, file.path + ": is a directory");
  stream.regularFile = S_ISREG(st.st_mode);
  if (!stream.regularFile && regularOnly) {
    close(file.fd);
    file.fd = -1;
    stream.ended = true;
  }
  return stream;
}

ByteStream StandardInputStream() {
  ByteStream stream;
  stream.file.path = "standard input";
  stream.file.fd = dup(STDIN_FILENO);
  if (stream.file.fd < 0) FailErrno(errno, stream.file.path);
  struct stat st;
  stream.regularFile = fstat(stream.file.fd, &st) == 0 && S_ISREG(st.st_mode);
  return stream;
}

ByteStream TextStream(std::string_view text) {
  ByteStream stream;
  stream.data = text.data();
  stream.size = text.size();
  stream.ended = true;
  return stream;
}

int PeekByte(ByteStream& stream) {
  while (stream.pos == stream.size) {
    if (stream.ended || stream.file.fd < 0) {
      stream.ended = true;
      return -1;
    }
    stream.chunk.resize(65536);
    ssize_t got = read(stream.file.fd, stream.chunk.data(), stream.chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno, stream.file.path);
    }
    if (got == 0) stream.ended = true;
    stream.data = stream.chunk.data();
    stream.size = size_t(got);
    stream.pos = 0;
  }
  return static_cast<unsigned char>(stream.data[stream.pos]);
}

int NextByte(ByteStream& stream) {
  int byte = PeekByte(stream);
  if (byte >= 0) ++stream.pos;
  return byte;
}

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
  std::string pattern = Join(dir, ".brisvane-XXXXXX");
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

bool SameFile(std::string_view dosPathA, std::string_view dosPathB) {
  try {
    struct stat a, b;
    if (stat(HostPath(dosPathA).c_str(), &a) != 0) return false;
    if (stat(HostPath(dosPathB).c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  } catch (const RunError&) {
    return false;
  }
}

void DeleteFile(std::string_view dosPath) {
  std::string path = HostPath(dosPath);
  if (unlink(path.c_str()) != 0) FailOpen(errno, path);
}

void IgnoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

}  // namespace brisvane
