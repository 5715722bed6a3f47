// Failures of the file system as the error trap's numbers: a missing file
// 53, a missing directory 76, no permission or a read-only file system 70, a
// full disk 61, too many open files 67, an input/output error 57, a name
// that is a directory 75, a name too long 64, an unmapped drive 68. Each is
// thrown as a RunError whose detail names the file and gives the system's
// reason.
#pragma once

#include <string>

namespace brisvane {

// The error number for a system errno value.
int ErrorNumberFromErrno(int err);

// What a failure was doing, for RunError::operation.
constexpr const char* kCannotRead = "cannot read";
constexpr const char* kCannotWrite = "cannot write";
constexpr const char* kCannotOpen = "cannot open";
constexpr const char* kCannotRemove = "cannot remove";

// Throws the failure for the system's errno `err` on `what`, with the error
// number `number` (by default the one for `err`), the system's words as the
// reason, and the operation when given.
[[noreturn]] void FailErrno(int err, const std::string& what, int number = 0,
                            const char* operation = nullptr);

// Throws the failure of an open of `hostPath`: a missing file is 53 when its
// directory exists and 76 when it does not.
[[noreturn]] void FailOpen(int err, const std::string& hostPath, const char* operation = nullptr);

// Opens `hostPath` with `flags` (close-on-exec added, new files 0666 less
// the umask), again after an interruption; a failure throws as FailOpen
// ("cannot open" for reading, else "cannot write").
int OpenOrThrow(const std::string& hostPath, int flags);

}  // namespace brisvane
