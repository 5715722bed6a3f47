#include "console/printer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "console/console.h"
#include "console/terminal_text.h"
#include "base/cp437.h"
#include "base/runerror.h"

namespace brisvane {
namespace {

// How long opening a pipe waits for a program to read it.
constexpr int kPipeOpenWaitMs = 1000;
// The step of every wait on the printer or on lp.
constexpr int kWaitStepMs = 50;

int PrinterErrorNumber(int err) {
  if (err == EFBIG) return kErrDiskFull;  // a printer file at the size limit
  return err == ENOSPC ? kErrOutOfPaper : kErrDeviceTimeout;
}

RunError PrinterFailure(const PrinterPort& port, int err) {
  return RunError{PrinterErrorNumber(err), port.device + ": " + std::strerror(err), err};
}

RunError Unanswered(std::string reason) {
  return RunError{kErrDeviceTimeout, std::move(reason)};
}

int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits up to `ms` for the descriptors, reading the terminal's keys
// meanwhile (Ctrl+C ends the program there; other keys are dropped).
void WaitOn(Console& console, pollfd* fds, nfds_t count, int ms) {
  if (console.terminal) PollKey(console);
  int got;
  do {
    got = ::poll(fds, count, ms);
  } while (got < 0 && errno == EINTR);
}

void Pause(Console& console, int ms) { WaitOn(console, nullptr, 0, ms); }

// A pipe whose reader has gone makes a write fail with EPIPE while this
// lasts, instead of ending the program by SIGPIPE.
struct PipeSignalIgnored {
  struct sigaction previous {};
  PipeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous);
  }
  ~PipeSignalIgnored() { sigaction(SIGPIPE, &previous, nullptr); }
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;
};

// Runs `operation` until it succeeds; a printer failure goes to the trap
// (which tells the user and waits for a key, or gives up by throwing)
// before the next try.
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
      console.printer.fault = error.detail;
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

// Opens the device without waiting on it: a pipe that nobody reads is
// tried again for about a second, then it is error 24.
int OpenDevice(Console& console, const PrinterPort& port) {
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (port.device.rfind("/dev/", 0) != 0) flags |= O_CREAT;
  const int64_t deadline = NowMs() + kPipeOpenWaitMs;
  for (;;) {
    int fd = ::open(port.device.c_str(), flags, 0644);
    if (fd >= 0) return fd;
    int err = errno;
    if (err == EINTR) continue;
    if (err != ENXIO) throw PrinterFailure(port, err);
    if (NowMs() >= deadline) throw Unanswered(port.device + ": no program reads this pipe");
    Pause(console, kWaitStepMs);
  }
}

// Opens the port's device. A device that is a terminal takes its text as
// the batch's standard output on a terminal does: in the locale's character
// set, no byte of a name, a note or a printer code acting on it.
void OpenPortDevice(Console& console, PrinterPort& port) {
  port.fd = OpenDevice(console, port);
  port.lost = false;
  if (isatty(port.fd) == 1) port.terminalText = TerminalTextEncoder(LocaleIsUtf8());
}

// Writes bytes[done..] and moves `done` past every byte the device takes,
// also when a later write fails, so that a retry goes on from there. For
// the print queue, and for kept bytes, they join the job.
void WriteBytes(Console& console, std::string_view bytes, size_t& done) {
  PrinterPort& port = console.printer;
  if (port.kept || port.spool) {
    if (port.spool && !port.jobOpen) throw Unanswered("printer not open");
    port.job.append(bytes.substr(done));
    done = bytes.size();
    return;
  }
  if (port.fd < 0 && port.lost) OpenPortDevice(console, port);
  if (port.fd < 0) throw Unanswered("printer not open");
  PipeSignalIgnored ignored;
  int64_t deadline = NowMs() + int64_t(port.timeLimit) * 1000;
  while (done < bytes.size()) {
    size_t length = bytes.size() - done;
    const PrinterFault* fault = FaultAt(port, ++port.writes);
    if (fault != nullptr) length = std::min(length, fault->partial);
    ssize_t n = length == 0 ? 0 : ::write(port.fd, bytes.data() + done, length);
    if (n < 0) {
      int err = errno;
      if (err == EINTR) continue;
      if (err == EAGAIN) {  // the device is busy: wait, within the limit
        if (NowMs() >= deadline) {
          throw Unanswered(port.device + ": takes no output (" +
                           std::to_string(port.timeLimit) + " s)");
        }
        pollfd ready{port.fd, POLLOUT, 0};
        WaitOn(console, &ready, 1, kWaitStepMs);
        continue;
      }
      if (err == EPIPE) {  // the reader has gone: open anew for the retry
        ::close(port.fd);
        port.fd = -1;
        port.lost = true;
      }
      throw PrinterFailure(port, err);
    }
    done += static_cast<size_t>(n);
    if (n > 0) deadline = NowMs() + int64_t(port.timeLimit) * 1000;
    if (fault != nullptr) {
      throw RunError{fault->number, "printer fault set up by a test"};
    }
  }
}

// Appends the bytes that go out for `bytes` with the line width applied,
// and moves `column` past them: a CR starts the line again, bytes below 32
// take no column, and a line that reaches the width gets a CR LF before
// its next character. Runs of plain characters go in one piece each.
void AppendExpanded(std::string& out, std::string_view bytes, int width, int& column) {
  if ((width <= 0 || size_t(column) + bytes.size() <= size_t(width)) &&
      FirstControlCode(bytes, 0, bytes.size()) == bytes.size()) {
    out += bytes;  // plain text that fits on the line: as it is
    column += static_cast<int>(bytes.size());
    return;
  }
  size_t at = 0;
  while (at < bytes.size()) {
    unsigned char u = static_cast<unsigned char>(bytes[at]);
    if (u < 32) {
      if (u == '\r') column = 0;
      out.push_back(bytes[at++]);
      continue;
    }
    if (width > 0 && column >= width) {
      out += "\r\n";
      column = 0;
    }
    // The plain characters that fit on the line from here.
    const size_t room = width > 0 ? size_t(width - column) : bytes.size();
    const size_t end = FirstControlCode(bytes, at, at + std::min(room, bytes.size() - at));
    out.append(bytes.data() + at, end - at);
    column += static_cast<int>(end - at);
    at = end;
  }
}

// Whether the port's bytes join its job (kept for the batch mode, or a
// print queue job being made) as they are, where nothing can fail.
bool IntoJob(const PrinterPort& port) {
  return port.terminalText == nullptr && (port.kept || (port.spool && port.jobOpen));
}

// The bytes of `bytes`, with the line width applied, straight onto the
// job (as UTF-8 with `utf8`).
void SendIntoJob(PrinterPort& port, std::string_view bytes) {
  const size_t start = port.job.size();
  AppendExpanded(port.job, bytes, port.lineWidth, port.column);
  if (port.utf8) Cp437TextToUtf8InPlace(port.job, start);
}

// The first line of what lp said on its standard error, for the reason.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line.substr(0, 200);
}

// A child `lp` and the pipes to it.
struct LpChild {
  pid_t pid = -1;
  int input = -1;   // its standard input
  int errors = -1;  // its standard error
  int report = -1;  // the errno of a failed exec
  ~LpChild() {
    for (int fd : {input, errors, report}) {
      if (fd >= 0) ::close(fd);
    }
  }
};

// Starts lp with `words` as its arguments, its standard output going
// nowhere (it would write over the screen).
void StartLp(const PrinterPort& port, std::vector<std::string>& words, LpChild& lp) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int input[2], report[2], errors[2];
  if (pipe2(input, O_CLOEXEC) != 0) throw PrinterFailure(port, errno);
  lp.input = input[1];
  if (pipe2(report, O_CLOEXEC) != 0) {
    ::close(input[0]);
    throw PrinterFailure(port, errno);
  }
  lp.report = report[0];
  if (pipe2(errors, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(report[1]);
    throw PrinterFailure(port, errno);
  }
  lp.errors = errors[0];
  pid_t child = fork();
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    int nowhere = ::open("/dev/null", O_WRONLY);
    dup2(input[0], STDIN_FILENO);
    dup2(errors[1], STDERR_FILENO);
    if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
    execvp(argv[0], argv.data());
    int err = errno;
    ssize_t ignored = ::write(report[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  int forkError = errno;
  ::close(input[0]);
  ::close(report[1]);
  ::close(errors[1]);
  if (child < 0) throw PrinterFailure(port, forkError);
  lp.pid = child;
  fcntl(lp.input, F_SETFL, O_NONBLOCK);
  fcntl(lp.errors, F_SETFL, O_NONBLOCK);
}

// Hands `document` to `lp` (with "-d QUEUE" for a named queue, and for a
// PDF the title and the document format): lp reads the job on its
// standard input. Throws error 24, with lp's own reason when it gave one,
// when it cannot be started, does not take the whole job, fails, or does
// not finish within the time limit (it is killed then).
void SubmitJob(Console& console, const PrinterPort& port, std::string_view document,
               const std::string& title) {
  std::vector<std::string> words = {"lp"};
  if (!port.queue.empty()) words.insert(words.end(), {"-d", port.queue});
  if (port.pdf && port.render) {
    words.insert(words.end(), {"-t", title, "-o", "document-format=application/pdf"});
  }
  LpChild lp;
  StartLp(port, words, lp);
  PipeSignalIgnored ignored;
  const int64_t deadline = NowMs() + int64_t(port.timeLimit) * 1000;
  size_t done = 0;
  bool delivered = true, ended = false;
  int status = 0;
  std::string said;
  while (!ended) {
    if (lp.input >= 0 && done < document.size()) {
      ssize_t n = ::write(lp.input, document.data() + done, document.size() - done);
      if (n > 0) done += static_cast<size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) delivered = false;
    }
    if (lp.input >= 0 && (done == document.size() || !delivered)) {
      ::close(lp.input);
      lp.input = -1;
    }
    char buffer[512];
    ssize_t n;
    while ((n = ::read(lp.errors, buffer, sizeof buffer)) > 0) {
      if (said.size() < 4096) said.append(buffer, static_cast<size_t>(n));
    }
    pid_t got = waitpid(lp.pid, &status, WNOHANG);
    if (got == lp.pid) {
      ended = true;
      break;
    }
    if (NowMs() >= deadline) {
      kill(lp.pid, SIGKILL);
      while (waitpid(lp.pid, &status, 0) < 0 && errno == EINTR) {
      }
      throw Unanswered("lp did not finish within " + std::to_string(port.timeLimit) + " s");
    }
    pollfd fds[2] = {{lp.errors, POLLIN, 0}, {lp.input, POLLOUT, 0}};
    WaitOn(console, fds, lp.input >= 0 ? 2 : 1, kWaitStepMs);
  }
  if (lp.input >= 0 && done < document.size()) delivered = false;
  int execError = 0;
  ssize_t got;
  do {
    got = ::read(lp.report, &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof execError)) {
    throw Unanswered(execError == ENOENT ? std::string("lp: not found")
                                         : "lp: " + std::string(std::strerror(execError)));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string reason = FirstLine(said);
    if (reason.empty()) {
      reason = WIFEXITED(status) ? "lp failed with status " + std::to_string(WEXITSTATUS(status))
                                 : "lp was ended by signal " + std::to_string(WTERMSIG(status));
    }
    throw Unanswered(reason);
  }
  if (!delivered) throw Unanswered("lp did not take the whole job");
}

// Hands the open print queue job over (as a PDF when the port renders one).
void SubmitOpenJob(Console& console) {
  PrinterPort& port = console.printer;
  std::string document = port.job;
  std::string title = "Brisvane worksheet";
  if (port.pdf && port.render) port.render(document, title);
  WithRetry(console, [&] { SubmitJob(console, port, document, title); });
}

}  // namespace

PrinterPort PrinterPortFromEnvironment() {
  PrinterPort port;
  const char* device = std::getenv("BRISVANE_PRINTER");
  if (device != nullptr && *device != '\0') port.device = device;
  if (port.device.rfind("lp:", 0) == 0) {
    port.spool = true;
    port.queue = port.device.substr(3);
  } else if (port.device.rfind("lp-raw:", 0) == 0) {
    port.spool = true;
    port.pdf = false;
    port.queue = port.device.substr(7);
  }
  const char* limit = std::getenv("BRISVANE_PRINTER_TIMEOUT");
  if (limit != nullptr) {
    int seconds = std::atoi(limit);
    if (seconds > 0) port.timeLimit = seconds;
  }
  return port;
}

void PrinterOpen(Console& console) {
  WithRetry(console, [&] {
    PrinterPort& port = console.printer;
    if (port.kept) return;
    if (port.spool) {
      if (port.jobOpen) return;
      port.job.clear();
      port.jobOpen = true;
      port.column = 0;
      return;
    }
    if (port.fd >= 0) return;
    OpenPortDevice(console, port);
    port.column = 0;
  });
}

void PrinterHoldJob(Console& console) {
  if (!console.printer.spool) return;
  PrinterOpen(console);
  console.printer.jobHeld = true;
}

void PrinterReleaseJob(Console& console) {
  PrinterPort& port = console.printer;
  if (!port.jobHeld) return;
  port.jobHeld = false;
  if (port.jobOpen && !port.job.empty()) SubmitOpenJob(console);
  PrinterClose(console);
}

void PrinterDropJob(Console& console) {
  console.printer.jobHeld = false;
  PrinterClose(console);
}

void PrinterEndJob(Console& console) {
  PrinterPort& port = console.printer;
  if (port.spool && port.jobOpen && !port.jobHeld) SubmitOpenJob(console);
  PrinterClose(console);
}

void PrinterClose(Console& console) {
  PrinterPort& port = console.printer;
  port.column = 0;
  if (port.kept) return;
  if (!port.jobHeld) {
    port.jobOpen = false;
    port.job.clear();
  }
  if (port.held) return;
  if (port.fd >= 0) ::close(port.fd);
  port.fd = -1;
  port.lost = false;
}

void PrinterSetWidth(Console& console, int width) {
  console.printer.lineWidth = width;
}

void PrinterSend(Console& console, std::string_view bytes) {
  PrinterPort& port = console.printer;
  if (IntoJob(port)) {
    SendIntoJob(port, bytes);
    return;
  }
  int column = port.column;
  std::string out;
  AppendExpanded(out, bytes, port.lineWidth, column);
  if (port.terminalText != nullptr) {
    out = port.terminalText(out);
  } else if (port.utf8) {
    Cp437TextToUtf8InPlace(out);
  }
  size_t done = 0;
  WithRetry(console, [&] { WriteBytes(console, out, done); });
  port.column = column;
}

void PrinterSendCodes(Console& console, std::string_view bytes) {
  PrinterPort& port = console.printer;
  if (IntoJob(port)) {
    port.job += bytes;
    return;
  }
  size_t done = 0;
  if (port.terminalText != nullptr) {
    const std::string shown = port.terminalText(bytes);
    WithRetry(console, [&] { WriteBytes(console, shown, done); });
    return;
  }
  WithRetry(console, [&] { WriteBytes(console, bytes, done); });
}

void PrinterLine(Console& console, std::string_view text) {
  PrinterPort& port = console.printer;
  if (PrinterLineIntoKeptJob(port, text)) return;
  if (IntoJob(port)) {
    const size_t start = port.job.size();
    if (port.lineWidth <= 0 || size_t(port.column) + text.size() <= size_t(port.lineWidth)) {
      // No byte of it can reach the width (none takes more than a column),
      // and the line end starts the next line at column 0 whatever it holds.
      port.job.append(text);
    } else {
      AppendExpanded(port.job, text, port.lineWidth, port.column);
    }
    port.job.push_back('\r');
    port.job.push_back('\n');
    port.column = 0;
    if (port.utf8) Cp437TextToUtf8InPlace(port.job, start);
    return;
  }
  std::string line(text);
  line += "\r\n";
  PrinterSend(console, line);
}

std::string* PrinterJobForLines(Console& console) {
  PrinterPort& port = console.printer;
  return IntoJob(port) && port.column == 0 ? &port.job : nullptr;
}

void PrinterLinesAppended(Console& console, size_t from) {
  if (console.printer.utf8) Cp437TextToUtf8InPlace(console.printer.job, from);
}

}  // namespace brisvane
