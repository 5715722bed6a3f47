/*
 * Runs one `lp` process per job and turns its outcome into a plain return or an exception.
 * SubmitJob builds the argument words, StartLp forks the child with three pipes, and a single loop
 * then feeds the document, collects error text and polls for the exit. The verdict comes after the
 * child is reaped, in the order failed exec, bad status, incomplete delivery. LpChild closes the
 * parent's pipe ends however SubmitJob is left.
 */
#include "console/print_queue.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>
#include <vector>

#include "console/printer_wait.h"

namespace brisvane {
namespace {

// The first line of what lp said on its standard error, for the reason.
std::string FirstLine(const std::string& text) {
  // Without a newline, find gives npos and substr takes the whole text.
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
void StartLp(const std::string& name, std::vector<std::string>& words, LpChild& lp) {
  // The pointers lead into the strings of `words`, which must therefore stay unchanged until the
  // exec.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int input[2], report[2], errors[2];
  // Close-on-exec keeps the pipe ends out of lp, where a copy of this write end would hold back
  // its own end of input; the dup2 copies below lose the flag and survive.
  if (pipe2(input, O_CLOEXEC) != 0) throw PrinterFailure(name, errno);
  lp.input = input[1];
  if (pipe2(report, O_CLOEXEC) != 0) {
    ::close(input[0]);
    throw PrinterFailure(name, errno);
  }
  lp.report = report[0];
  if (pipe2(errors, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(report[1]);
    throw PrinterFailure(name, errno);
  }
  lp.errors = errors[0];
  pid_t child = fork();
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    int nowhere = ::open("/dev/null", O_WRONLY);
    dup2(input[0], STDIN_FILENO);
    dup2(errors[1], STDERR_FILENO);
    if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
    // A successful exec closes report[1], so the parent reads end of file; a failed one leaves its
    // errno there.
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
  if (child < 0) throw PrinterFailure(name, forkError);
  lp.pid = child;
  // One thread serves both pipes: a blocking write could wait for an lp that is itself stuck
  // writing its errors.
  fcntl(lp.input, F_SETFL, O_NONBLOCK);
  fcntl(lp.errors, F_SETFL, O_NONBLOCK);
}

}  // namespace

// Makes a single attempt with a fresh lp and the whole document; the retry loop is the caller's,
// in SubmitOpenJob.
void SubmitJob(Console& console, const PrintQueue& queue, int timeLimit, const PrintJob& job) {
  const std::string_view document = job.document;
  std::vector<std::string> words = {"lp"};
  if (!queue.queue.empty()) words.insert(words.end(), {"-d", queue.queue});
  words.insert(words.end(), {"-t", job.title});
  // A PDF queue without a render gets neither option, as its bytes were never made into a PDF.
  if (queue.pdf && queue.render) {
    if (!job.media.empty()) words.insert(words.end(), {"-o", "media=" + job.media});
    words.insert(words.end(), {"-o", "document-format=application/pdf"});
  } else if (!queue.pdf) {
    words.insert(words.end(), {"-o", "raw"});
  }
  LpChild lp;
  StartLp(queue.name, words, lp);
  PipeSignalIgnored ignored;
  const int64_t deadline = NowMs() + int64_t(timeLimit) * 1000;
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
    // Closing the pipe is lp's end of input; an empty document gets there in the first round.
    if (lp.input >= 0 && (done == document.size() || !delivered)) {
      ::close(lp.input);
      lp.input = -1;
    }
    char buffer[512];
    ssize_t n;
    // Text past the 4096 mark is still read, then discarded, so that a talkative lp never blocks
    // on a full pipe.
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
      throw Unanswered("lp did not finish within " + std::to_string(timeLimit) + " s");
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
  // Comes last because an lp that failed early often leaves input unread too, and its own reason
  // says more.
  if (!delivered) throw Unanswered("lp did not take the whole job");
}

}  // namespace brisvane
