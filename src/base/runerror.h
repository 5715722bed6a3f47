// Run-time failures. Every operation that fails in a way it does not handle
// itself throws a RunError carrying the error number of the error trap's
// table (53 file not found, 76 path not found, 24 printer not responding, ...).
// The program flow's error trap is the one place that catches them.
#pragma once

#include <string>

namespace brisvane {

// Error numbers used by the program.
enum ErrorNumber : int {
  kErrIllegalFunctionCall = 5,
  kErrOverflow = 6,
  kErrOutOfMemory = 7,
  kErrDeviceTimeout = 24,
  kErrDeviceFault = 25,
  kErrOutOfPaper = 27,
  kErrBadFileNameOrNumber = 52,
  kErrFileNotFound = 53,
  kErrBadFileMode = 54,
  kErrFileAlreadyOpen = 55,
  kErrDeviceIO = 57,
  kErrDiskFull = 61,
  kErrInputPastEnd = 62,
  kErrBadRecordNumber = 63,
  kErrBadFileName = 64,
  kErrTooManyFiles = 67,
  kErrDeviceUnavailable = 68,
  kErrPermissionDenied = 70,
  kErrDiskNotReady = 71,
  kErrDiskMedia = 72,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
};

// A failure on its way to the error trap. `detail` is for people reading a
// message, a log or a test failure: what failed and why ("PATH: REASON",
// the system's words when the system gave the reason); the screens show
// only the number. `systemError` is the errno value the failure came from,
// 0 when it did not come from the system. `operation` says what was being
// done with the file, when the file layer knows ("cannot write", "cannot
// read", "cannot open", "cannot remove"), for the line the menus leave on
// standard error after the fatal error screen.
struct RunError {
  int number = 0;
  std::string detail;
  int systemError = 0;
  std::string operation = {};
};

// What failed and why, in words, for a message on the command line: the
// failure's own "WHAT: REASON" (the system's reason when it came from the
// system), else a few words for its kind; never the error number, which
// means nothing there.
inline std::string FailureText(const RunError& error) {
  if (!error.detail.empty()) return error.detail;
  switch (error.number) {
    case kErrOutOfMemory: return "out of memory";
    case kErrOverflow: return "a number too large";
    default: return "an unexpected failure";
  }
}

// Thrown by the menu box for its four fatal descriptor faults; the program
// writes `message` at the cursor and ends.
struct WindowFault {
  std::string message;
};

}  // namespace brisvane
