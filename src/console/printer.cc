#include "console/printer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "console/console.h"
#include "base/cp437.h"
#include "base/runerror.h"

namespace brisvane {
namespace {

int PrinterErrorNumber(int err) {
  if (err == EFBIG) return kErrDiskFull;  // a printer file at the size limit
  return err == ENOSPC ? kErrOutOfPaper : kErrDeviceTimeout;
}

RunError PrinterFailure(const PrinterPort& port, int err) {
  return RunError{PrinterErrorNumber(err),
                  "printer " + port.device + ": " + std::strerror(err)};
}

// Runs `operation` until it succeeds; a printer failure goes to the trap
// (which tells the user and waits for a key) before the next try.
template <typename Operation>
void WithRetry(Console& console, Operation operation) {
  for (;;) {
    try {
      operation();
      return;
    } catch (const RunError& error) {
      bool recoverable = error.number == kErrDeviceTimeout ||
                         error.number == kErrOutOfPaper;
      if (!recoverable || console.printerTrap == nullptr) throw;
      console.printerTrap(console, error.number);
    }
  }
}

// The fault a test set up for write number `write`, or none.
const PrinterFault* FaultAt(const PrinterPort& port, int write) {
  for (const PrinterFault& fault : port.faults) {
    if (fault.write == write) return &fault;
  }
  return nullptr;
}

// Writes bytes[done..] and moves `done` past every byte the device takes,
// also when a later write fails, so that a retry goes on from there. For
// the print queue the bytes join the job.
void WriteBytes(PrinterPort& port, std::string_view bytes, size_t& done) {
  if (port.spool) {
    if (!port.jobOpen) throw RunError{kErrDeviceTimeout, "printer not open"};
    port.job.append(bytes.substr(done));
    done = bytes.size();
    return;
  }
  if (port.fd < 0) throw RunError{kErrDeviceTimeout, "printer not open"};
  while (done < bytes.size()) {
    size_t length = bytes.size() - done;
    const PrinterFault* fault = FaultAt(port, ++port.writes);
    if (fault != nullptr) length = std::min(length, fault->partial);
    ssize_t n = length == 0 ? 0 : ::write(port.fd, bytes.data() + done, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw PrinterFailure(port, errno);
    }
    done += static_cast<size_t>(n);
    if (fault != nullptr) {
      throw RunError{fault->number, "printer fault set up by a test"};
    }
  }
}

// The bytes that go out for `bytes` with the line width applied, and the
// column after them.
std::string Expand(std::string_view bytes, int width, int& column) {
  std::string out;
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u == '\r') {
      column = 0;
    } else if (u >= 32) {
      if (width > 0 && column >= width) {
        out += "\r\n";
        column = 0;
      }
      ++column;
    }
    out.push_back(c);
  }
  return out;
}

// Writes all of `bytes` to a pipe; false when the reader has gone.
bool WriteToPipe(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Hands `job` to `lp` (with "-d QUEUE" for a named queue): lp is started
// directly with its arguments, reads the job on its standard input, and
// its own output goes nowhere (it would write over the screen). Throws
// error 24 when it cannot be started, does not take the whole job, or
// fails.
void SubmitJob(const PrinterPort& port) {
  std::vector<std::string> words = {"lp"};
  if (!port.queue.empty()) words.insert(words.end(), {"-d", port.queue});
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int input[2], report[2];
  if (pipe2(input, O_CLOEXEC) != 0) throw PrinterFailure(port, errno);
  if (pipe2(report, O_CLOEXEC) != 0) {
    int err = errno;
    ::close(input[0]);
    ::close(input[1]);
    throw PrinterFailure(port, err);
  }
  pid_t child = fork();
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    int nowhere = ::open("/dev/null", O_WRONLY);
    dup2(input[0], STDIN_FILENO);
    if (nowhere >= 0) {
      dup2(nowhere, STDOUT_FILENO);
      dup2(nowhere, STDERR_FILENO);
    }
    execvp(argv[0], argv.data());
    int err = errno;
    ssize_t ignored = ::write(report[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  int forkError = errno;
  ::close(input[0]);
  ::close(report[1]);
  if (child < 0) {
    ::close(input[1]);
    ::close(report[0]);
    throw PrinterFailure(port, forkError);
  }
  // A reader that goes away must not end the program with SIGPIPE.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous);
  bool delivered = WriteToPipe(input[1], port.job);
  ::close(input[1]);
  sigaction(SIGPIPE, &previous, nullptr);

  int execError = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  std::string what = "printer " + port.device + ": lp ";
  if (got == static_cast<ssize_t>(sizeof execError)) {
    throw RunError{kErrDeviceTimeout, what + "cannot be started: " + std::strerror(execError)};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw RunError{kErrDeviceTimeout,
                   what + (WIFEXITED(status) ? "failed with status " + std::to_string(WEXITSTATUS(status))
                                             : std::string("was ended by a signal"))};
  }
  if (!delivered) throw RunError{kErrDeviceTimeout, what + "did not take the whole job"};
}

}  // namespace

PrinterPort PrinterPortFromEnvironment() {
  PrinterPort port;
  const char* device = std::getenv("BRISVANE_PRINTER");
  if (device != nullptr && *device != '\0') port.device = device;
  if (port.device.rfind("lp:", 0) == 0) {
    port.spool = true;
    port.queue = port.device.substr(3);
  }
  return port;
}

void PrinterOpen(Console& console) {
  WithRetry(console, [&] {
    PrinterPort& port = console.printer;
    if (port.spool) {
      if (port.jobOpen) return;
      port.job.clear();
      port.jobOpen = true;
      port.column = 0;
      return;
    }
    if (port.fd >= 0) return;
    int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;
    if (port.device.rfind("/dev/", 0) != 0) flags |= O_CREAT;
    int fd = ::open(port.device.c_str(), flags, 0644);
    if (fd < 0) throw PrinterFailure(port, errno);
    port.fd = fd;
    port.column = 0;
  });
}

void PrinterEndJob(Console& console) {
  PrinterPort& port = console.printer;
  if (port.spool && port.jobOpen) WithRetry(console, [&] { SubmitJob(port); });
  PrinterClose(console);
}

void PrinterClose(Console& console) {
  PrinterPort& port = console.printer;
  port.column = 0;
  port.jobOpen = false;
  port.job.clear();
  if (port.held) return;
  if (port.fd >= 0) ::close(port.fd);
  port.fd = -1;
}

void PrinterSetWidth(Console& console, int width) {
  console.printer.lineWidth = width;
}

void PrinterSend(Console& console, std::string_view bytes) {
  PrinterPort& port = console.printer;
  int column = port.column;
  std::string out = Expand(bytes, port.lineWidth, column);
  if (port.terminalText != nullptr) {
    out = port.terminalText(out);
  } else if (port.utf8) {
    out = Cp437TextToUtf8(out);
  }
  size_t done = 0;
  WithRetry(console, [&] { WriteBytes(console.printer, out, done); });
  port.column = column;
}

void PrinterSendCodes(Console& console, std::string_view bytes) {
  size_t done = 0;
  if (console.printer.terminalText != nullptr) {
    const std::string shown = console.printer.terminalText(bytes);
    WithRetry(console, [&] { WriteBytes(console.printer, shown, done); });
    return;
  }
  WithRetry(console, [&] { WriteBytes(console.printer, bytes, done); });
}

void PrinterLine(Console& console, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  PrinterSend(console, line);
}

}  // namespace brisvane
