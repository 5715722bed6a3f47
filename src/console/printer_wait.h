// The waits of the printer port and their failures (the clock is
// base/clock.h): a wait on descriptors that keeps reading the terminal's
// keys, SIGPIPE held off while a pipe is written, and the printer's errors
// 24, 27 and 61 made from the system's.
#pragma once

#include <poll.h>

#include <csignal>
#include <cstdint>
#include <string>

#include "base/clock.h"
#include "base/runerror.h"

namespace brisvane {

struct Console;

// The step of every wait on the printer or on lp, in milliseconds.
constexpr int kWaitStepMs = 50;

// Waits up to `ms` for the descriptors, reading the terminal's keys
// meanwhile (Ctrl+C ends the program there; other keys are dropped).
void WaitOn(Console& console, pollfd* fds, nfds_t count, int ms);

// Waits `ms`, reading the terminal's keys meanwhile.
void Pause(Console& console, int ms);

// The printer's error of a system failure `err` on `name`: 27 for ENOSPC
// (out of paper), 61 for EFBIG (a printer file at the size limit), else 24;
// the detail is "NAME: REASON".
RunError PrinterFailure(const std::string& name, int err);

// Error 24 (the printer does not respond) with `reason` as its detail.
RunError Unanswered(std::string reason);

// A pipe whose reader has gone makes a write fail with EPIPE while this
// lasts, instead of ending the program by SIGPIPE.
struct PipeSignalIgnored {
  struct sigaction previous {};
  PipeSignalIgnored();
  ~PipeSignalIgnored();
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;
};

}  // namespace brisvane
