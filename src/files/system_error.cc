/*
 * Turns failed system calls into thrown RunErrors, numbered for the error trap and carrying the
 * system's own text and errno. FailErrno does the throwing; FailOpen goes through it after
 * settling whether the file or its directory is missing, and OpenOrThrow chooses between the
 * reading and writing operation texts by the access mode in its flags.
 */
#include "files/system_error.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "base/runerror.h"
#include "files/dos_paths.h"

namespace brisvane {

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

void FailErrno(int err, const std::string& what, int number, const char* operation) {
  // A `number` of 0 asks for the one derived from `err`; a caller's own number changes only the
  // trap's number, and the errno kept in the error stays `err`.
  throw RunError{number != 0 ? number : ErrorNumberFromErrno(err),
                 what + ": " + std::strerror(err), err, operation != nullptr ? operation : ""};
}

// Throws the error number for a failed open of `hostPath`: a missing file is
// 53 when its directory exists and 76 when it does not.
void FailOpen(int err, const std::string& hostPath, const char* operation) {
  if (err == ENOENT && !IsHostDirectory(ParentOf(hostPath))) {
    FailErrno(ENOENT, hostPath, kErrPathNotFound, operation);
  }
  FailErrno(err, hostPath, 0, operation);
}

int OpenOrThrow(const std::string& hostPath, int flags) {
  for (;;) {
    int fd = open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    // FailOpen does not return, so the loop goes round again only after EINTR.
    if (errno != EINTR) {
      FailOpen(errno, hostPath, (flags & O_ACCMODE) == O_RDONLY ? kCannotOpen : kCannotWrite);
    }
  }
}


}  // namespace brisvane
