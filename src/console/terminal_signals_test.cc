// Which signals the terminal's signal path handles, and that installing and
// removing its handlers leaves an ignored signal ignored and puts every
// other action back. (The restore itself is tested in terminal_test.cc.)
#include "console/terminal_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace brisvane {
namespace {

TEST(TerminalSignalsTest, EndsTheProcessLeavesOutIgnoredAndStoppingSignals) {
  for (int sig : {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGCONT, SIGURG, SIGWINCH}) {
    EXPECT_FALSE(EndsTheProcess(sig)) << sig;
  }
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXFSZ,
                  SIGVTALRM, SIGRTMIN, SIGRTMAX}) {
    EXPECT_TRUE(EndsTheProcess(sig)) << sig;
  }
}

TEST(TerminalSignalsTest, HandlersKeepAnIgnoredSignalAndPutTheOldActionsBack) {
  signal(SIGHUP, SIG_IGN);
  signal(SIGUSR1, SIG_DFL);
  termios modes{};
  InstallSignalHandlers(modes);
  struct sigaction now {};
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  sigaction(SIGUSR1, nullptr, &now);
  EXPECT_NE(now.sa_flags & SA_SIGINFO, 0);
  RemoveSignalHandlers();
  sigaction(SIGUSR1, nullptr, &now);
  EXPECT_EQ(now.sa_flags & SA_SIGINFO, 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace brisvane
