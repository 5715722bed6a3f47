#include "console/terminal_signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace brisvane {
namespace {

// What the signal path keeps between the start and the stop.
struct SignalRestore {
  termios savedModes{};  // the tty modes before the terminal was started
  struct sigaction savedActions[kSignalLimit]{};
  bool handled[kSignalLimit] = {};  // a handler of ours is installed
  char restore[256] = {};           // reset strings for the signal path
  size_t restoreLength = 0;
};

SignalRestore signalState;

// The fatal-signal path: give the tty back and die of the same signal.
// Ctrl+C typed at the terminal (its SIGINT comes from the kernel) ends the
// program as the key does when it is read: "^C" and status 130.
void RestoreOnSignal(int signalNumber, siginfo_t* info, void*) {
  WriteRaw(signalState.restore, signalState.restoreLength);
  tcsetattr(STDIN_FILENO, TCSANOW, &signalState.savedModes);
  if (signalNumber == SIGINT && info != nullptr && info->si_code == SI_KERNEL) {
    ssize_t ignored = write(STDERR_FILENO, "^C\n", 3);
    (void)ignored;
    _exit(130);
  }
  // The handler was installed with SA_RESETHAND: this ends the program.
  raise(signalNumber);
}

}  // namespace

bool EndsTheProcess(int signalNumber) {
  switch (signalNumber) {
    case SIGKILL: case SIGSTOP: case SIGTSTP: case SIGTTIN: case SIGTTOU:
    case SIGCHLD: case SIGCONT: case SIGURG: case SIGWINCH:
      return false;
    default:
      return true;
  }
}

void WriteRaw(const char* text, size_t length) {
  while (length > 0) {
    ssize_t written = write(STDOUT_FILENO, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

void ClearRestoreText() { signalState.restoreLength = 0; }

void AddRestoreText(std::string_view text) {
  for (char c : text) {
    if (signalState.restoreLength + 1 < sizeof signalState.restore) {
      signalState.restore[signalState.restoreLength++] = c;
    }
  }
}

void InstallSignalHandlers(const termios& savedModes) {
  signalState.savedModes = savedModes;
  struct sigaction action {};
  action.sa_sigaction = RestoreOnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_SIGINFO);
  for (int sig = 1; sig < kSignalLimit; ++sig) {
    signalState.handled[sig] = false;
    if (!EndsTheProcess(sig)) continue;
    struct sigaction& saved = signalState.savedActions[sig];
    if (sigaction(sig, nullptr, &saved) != 0) continue;  // not a signal this system has
    if ((saved.sa_flags & SA_SIGINFO) == 0 && saved.sa_handler == SIG_IGN) continue;
    signalState.handled[sig] = sigaction(sig, &action, nullptr) == 0;
  }
}

void RemoveSignalHandlers() {
  for (int sig = 1; sig < kSignalLimit; ++sig) {
    if (signalState.handled[sig]) sigaction(sig, &signalState.savedActions[sig], nullptr);
    signalState.handled[sig] = false;
  }
}

}  // namespace brisvane
