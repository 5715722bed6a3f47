/*
 * Waits with poll, turns system errors into run errors, and ignores SIGPIPE for the lifetime of a
 * guard object.
 */
#include "console/printer_wait.h"

#include <time.h>

#include <cerrno>
#include <cstring>

#include "console/console.h"

namespace brisvane {

void WaitOn(Console& console, pollfd* fds, nfds_t count, int ms) {
  if (console.terminal) PollKey(console);
  int got;
  do {
    // After a signal the wait starts over with the full ms, so it can last longer than asked.
    got = ::poll(fds, count, ms);
  } while (got < 0 && errno == EINTR);
}

// Without descriptors poll is a plain sleep.
void Pause(Console& console, int ms) { WaitOn(console, nullptr, 0, ms); }

RunError PrinterFailure(const std::string& name, int err) {
  int number = kErrDeviceTimeout;
  if (err == EFBIG) number = kErrDiskFull;  // a printer file at the size limit
  if (err == ENOSPC) number = kErrOutOfPaper;
  return RunError{number, name + ": " + std::strerror(err), err};
}

RunError Unanswered(std::string reason) {
  return RunError{kErrDeviceTimeout, std::move(reason)};
}

PipeSignalIgnored::PipeSignalIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Saves the action in force, so nested guards restore correctly in reverse order.
  sigaction(SIGPIPE, &ignore, &previous);
}

PipeSignalIgnored::~PipeSignalIgnored() { sigaction(SIGPIPE, &previous, nullptr); }

}  // namespace brisvane
