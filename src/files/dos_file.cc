/*
 * Opens, reads and writes host files through descriptors that a DosFile owns and closes. DOS paths
 * opened for reading go through HostPath and then share OpenHostForReading. ReadAt gives each
 * pread its own offset, so reads depend on no file position, while WriteAll goes on from wherever
 * the descriptor stands. ReadRecord and ReadWholeFile are built on ReadAt, and both transfer loops
 * resume after a short transfer or an interrupting signal.
 */
#include "files/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <climits>

#include "base/runerror.h"
#include "files/dos_paths.h"
#include "files/system_error.h"

namespace brisvane {

DosFile::DosFile(DosFile&& other) noexcept
    : fd(other.fd), path(std::move(other.path)) {
  // -1 marks the source as owning nothing, so its destructor does not close the descriptor now
  // held here.
  other.fd = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  // Without this test a self-move would close the descriptor it is about to keep.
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

DosFile OpenForReading(const DriveMap& drives, std::string_view dosPath) {
  return OpenHostForReading(HostPath(drives, dosPath));
}

DosFile OpenHostForReading(const std::string& hostPath) {
  DosFile file;
  file.path = hostPath;
  // Opened without blocking, so that a pipe put in a file's place cannot
  // hang the open; reads block as usual once it is open.
  file.fd = OpenOrThrow(file.path, O_RDONLY | O_NONBLOCK);
  struct stat st;
  if (fstat(file.fd, &st) != 0) FailErrno(errno, file.path);
  // Opening a directory read-only succeeds, so it has to be refused here.
  if (S_ISDIR(st.st_mode)) FailErrno(EISDIR, file.path, kErrPathFileAccess);
  ClearNonBlocking(file.fd);
  return file;
}

DosFile OpenStandardOutput() {
  DosFile file;
  file.path = "standard output";
  file.fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (file.fd < 0) FailErrno(errno, file.path);
  return file;
}

bool IsTerminal(const DosFile& file) { return file.fd >= 0 && isatty(file.fd) == 1; }

void DetachStandardError() {
  const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    close(STDERR_FILENO);
    return;
  }
  // With standard error already closed, the open can land on its number; closing fd then would
  // undo the work.
  if (fd != STDERR_FILENO) {
    dup2(fd, STDERR_FILENO);  // (dup2 clears the close-on-exec flag)
    close(fd);
  }
}

bool MayShareStandardError(const DosFile& file) {
  struct stat own, messages;
  if (file.fd < 0 || isatty(file.fd) == 1 || fstat(file.fd, &own) != 0 ||
      fstat(STDERR_FILENO, &messages) != 0) {
    return true;
  }
  return own.st_dev == messages.st_dev && own.st_ino == messages.st_ino;
}

bool NamesTerminal(const DriveMap& drives, std::string_view dosPath) {
  try {
    const std::string path = HostPath(drives, dosPath);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool terminal = isatty(fd) == 1;
    close(fd);
    return terminal;
  } catch (const RunError&) {
    return false;
  }
}

void ClearNonBlocking(int fd) {
  // Starts from the present flags, since F_SETFL sets them as a whole and would otherwise drop
  // O_APPEND.
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

size_t ReadAt(DosFile& file, uint64_t offset, void* buffer, size_t length) {
  if (offset > uint64_t(INT64_MAX)) throw RunError{kErrBadRecordNumber, file.path + ": offset out of range"};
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
      FailErrno(errno, file.path, 0, kCannotRead);
    }
    if (got == 0) break;
    done += size_t(got);
  }
  return done;
}

// The offset of record `number`; RunError 63 for a negative number or one
// whose offset does not fit.
uint64_t RecordOffset(const DosFile& file, int64_t number, size_t length) {
  // A number below 2^31 and a length below 2^32 always fit; only other
  // numbers and lengths need the division.
  const bool small = uint64_t(number) < (uint64_t(1) << 31) && length < (uint64_t(1) << 32);
  // Dividing avoids the overflow that multiplying first could bring: for length 4 the last number
  // let through is INT64_MAX / 4. A length of 0 gives offset 0 for every number that is not
  // negative.
  if (!small && (number < 0 || (length != 0 && uint64_t(number) > uint64_t(INT64_MAX) / length))) {
    throw RunError{kErrBadRecordNumber,
                   file.path + ": record " + std::to_string(number) + " is out of range"};
  }
  return uint64_t(number) * length;
}

void ReadRecord(DosFile& file, int64_t number, size_t length, uint8_t* buffer) {
  size_t got = ReadAt(file, RecordOffset(file, number, length), buffer, length);
  std::memset(buffer + got, 0, length - got);
}

void WriteAll(DosFile& file, std::string_view bytes, size_t* written) {
  size_t done = 0;
  while (done < bytes.size()) {
    // Set before each attempt, because a failure leaves by a throw and the caller still needs the
    // count.
    if (written != nullptr) *written = done;
    ssize_t put = write(file.fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno, file.path, 0, kCannotWrite);
    }
    if (put == 0) FailErrno(ENOSPC, file.path, kErrDiskFull, kCannotWrite);
    done += size_t(put);
  }
  if (written != nullptr) *written = done;
}

std::string ReadWholeFile(const DriveMap& drives, std::string_view dosPath) {
  DosFile file = OpenForReading(drives, dosPath);
  std::string content;
  char chunk[65536];
  for (;;) {
    // The bytes gathered so far are also the next offset; only a read of 0 bytes ends the loop.
    size_t got = ReadAt(file, content.size(), chunk, sizeof chunk);
    if (got == 0) break;
    content.append(chunk, got);
  }
  return content;
}

}  // namespace brisvane
