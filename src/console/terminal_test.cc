#include "console/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace brisvane {
namespace {

// Both markers share the type of real keys, so neither may equal a code that a test expects. Only
// kReady travels through the pipe; NextKey makes up kTimedOut itself.
constexpr KeyCode kReady = 0xFFFE;    // the child has taken the terminal
constexpr KeyCode kTimedOut = 0xFFFF;

// The child's side: takes the pseudo terminal, shows a screen with "ready"
// on it and reports every key it reads on `report`. A few keys make it do
// more: 'p' reports what a read without waiting gives, 'b' and 'u' show
// the cursor as a block or a thin line, 'w' waits five seconds without
// reading keys (as a wait on a file or a pipe does), 'q' ends it.
[[noreturn]] void RunChild(int report) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  if (TerminalStart().result != TerminalStartResult::kStarted) _exit(3);
  Screen screen;
  ClearScreen(screen);
  WriteText(screen, "ready");
  TerminalShow(screen);
  auto send = [&](KeyCode key) {
    if (write(report, &key, sizeof key) != sizeof key) _exit(4);
  };
  send(kReady);
  for (;;) {
    KeyCode key = TerminalReadKey(screen, true);
    if (key == 'p') key = TerminalReadKey(screen, false);
    if (key == 'w') {
      send(key);
      timespec wait{5, 0};
      while (nanosleep(&wait, &wait) != 0) {
      }
    }
    if (key == 'b' || key == 'u') {
      ShowCursor(screen, true);
      SetCursorShape(screen, key == 'b' ? 0 : 6, 7);
      TerminalShow(screen);
    }
    send(key);
    if (key == 'q') break;
  }
  TerminalStop();
  _exit(0);
}

// A child process running the backend on a pseudo terminal of the given
// size, with everything it wrote to the terminal collected in `output`.
struct PtyChild {
  pid_t pid = -1;
  int master = -1;
  int keys = -1;
  std::string output;
  int status = 0;
  // Set once waitpid has reaped the child. From then on `status` is valid and `pid` must not be
  // signalled, as the system may reuse it.
  bool ended = false;
};

void Start(PtyChild& child, unsigned short columns, unsigned short rows) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    close(pipeEnds[0]);
    RunChild(pipeEnds[1]);
  }
  // The parent must drop its copy of the write end, otherwise the pipe would never report end of
  // file when the child dies and NextKey would wait out its full time.
  close(pipeEnds[1]);
  child.keys = pipeEnds[0];
}

// Reads what the child wrote to the terminal until the next reported key
// (returned) or the time is up (kTimedOut).
KeyCode NextKey(PtyChild& child, int milliseconds = 3000) {
  // The deadline is fixed at the start, so a child that keeps drawing cannot prolong the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return kTimedOut;
    pollfd fds[2] = {{child.master, POLLIN, 0}, {child.keys, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    // The terminal is read ahead of the pipe, so output written before a key is picked up, up to
    // one buffer a pass, before that key is returned.
    if (fds[0].revents & POLLIN) {
      char buffer[4096];
      ssize_t got = read(child.master, buffer, sizeof buffer);
      if (got > 0) child.output.append(buffer, static_cast<size_t>(got));
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      KeyCode key = 0;
      if (read(child.keys, &key, sizeof key) == sizeof key) return key;
      // A failed read of the pipe means its write end is closed. As long as the terminal still
      // delivers output the loop goes round again, so the child's last words are collected first.
      if (!(fds[0].revents & POLLIN)) return kTimedOut;  // the child is gone
    }
  }
}

void Type(PtyChild& child, std::string_view bytes) {
  ASSERT_EQ(write(child.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Waits (bounded) for the child to end, collecting the rest of its output.
void WaitEnd(PtyChild& child) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd fd{child.master, POLLIN, 0};
    // Reading goes on while waiting, because a child whose terminal buffer is full would block in
    // its write and never end.
    if (poll(&fd, 1, 50) > 0) {
      char buffer[4096];
      ssize_t got = read(child.master, buffer, sizeof buffer);
      if (got > 0) child.output.append(buffer, static_cast<size_t>(got));
    }
    if (waitpid(child.pid, &child.status, WNOHANG) == child.pid) {
      child.ended = true;
      return;
    }
  }
}

termios Modes(const PtyChild& child) {
  // The two ends of a pseudo terminal share one set of modes, so the master shows what the child
  // set, even after the child has ended.
  termios modes{};
  tcgetattr(child.master, &modes);
  return modes;
}

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // 80x25 is the smallest size without the notice. One row or column less and the backend would
    // throw away the keys these tests type.
    Start(child, 80, 25);
    ASSERT_EQ(NextKey(child), kReady) << "the backend did not take the terminal";
  }
  void TearDown() override {
    // The check on `pid` matters: it is still -1 if the fork failed, and kill(-1, ...) signals
    // every process the user may signal.
    if (!child.ended && child.pid > 0) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, nullptr, 0);
    }
    if (child.master >= 0) close(child.master);
    if (child.keys >= 0) close(child.keys);
  }
  PtyChild child;
};

TEST_F(Terminal, KeysArriveAsKeyCodes) {
  struct Case {
    const char* typed;
    KeyCode expected;
  };
  // Characters are expected as their code page 437 bytes, so é is 130. Keys without a character
  // carry the PC scan code in the high byte: Alt+X is 0x2D00. The last literal is split because
  // "\x1b9" would be read as one hex escape.
  const Case cases[] = {
      {"a", 'a'},            {"\r", kKeyEnter},       {"\x7f", kKeyBackspace},
      {"\t", kKeyTab},       {"é", 130},              {"▓", 178},
      {"\x1bOA", kKeyUp},    {"\x1b[B", kKeyDown},    {"\x1bOP", kKeyF1},
      {"\x1b[3~", kKeyDel},  {"\x1b[1;5C", 0x7400},   {"\x1b[Z", kKeyShiftTab},
      {"\x1bx", 0x2D00},     {"\x1b" "9", 0x8000},
  };
  for (const Case& c : cases) {
    Type(child, c.typed);
    // Skips a leading ESC in the message, so that a failure prints "OA" rather than moving the
    // cursor of the terminal the tests run in.
    EXPECT_EQ(NextKey(child), c.expected) << "typed " << c.typed + (c.typed[0] == 27);
  }
}

TEST_F(Terminal, EscFollowedByAnotherKeyKeepsBothKeys) {
  Type(child, "\x1b\x1b");
  EXPECT_EQ(NextKey(child), kKeyEsc);
  EXPECT_EQ(NextKey(child), kKeyEsc);
  // ESC and 'x' in one read make a single Alt key above, but '!' has no such code here, so both
  // keys must come through.
  Type(child, "\x1b!");
  EXPECT_EQ(NextKey(child), kKeyEsc);
  EXPECT_EQ(NextKey(child), '!');
}

TEST_F(Terminal, UnknownEscapeSequenceIsSwallowedWhole) {
  Type(child, "\x1b[200~a");
  // Had any part of the sequence leaked, the first key reported would be something other than 'a'.
  EXPECT_EQ(NextKey(child), 'a');
}

TEST_F(Terminal, ABytePastDecodingIsDroppedAndTheReadGoesOn) {
  struct Case {
    std::string typed;  // in one write, so in one read
    std::vector<KeyCode> expected;
  };
  // In UTF-8, 0xE9 opens a three-byte character that ESC cannot continue, 0x85 is a continuation
  // byte with nothing before it, and 0xFF never occurs. Each must vanish without taking the
  // following key along.
  const Case cases[] = {
      {"\xe9\x1b[A", {kKeyUp}},               // a Latin-1 é, then Up
      {"\x85\x1bOP", {kKeyF1}},               // a stray byte, then F1
      {"\xff\xe9" "ab", {'a', 'b'}},
      {"\x1b[" + std::string(38, '1') + "~z", {'z'}},  // a sequence of 40 bytes
  };
  for (const Case& c : cases) {
    Type(child, c.typed);
    for (KeyCode expected : c.expected) {
      EXPECT_EQ(NextKey(child), expected) << testing::PrintToString(c.typed);
    }
  }
  Type(child, "q");
  EXPECT_EQ(NextKey(child), 'q') << "the program did not go on reading keys";
}

TEST_F(Terminal, ReadWithoutWaitingGivesNoKey) {
  Type(child, "p");
  // A read that blocked would give kTimedOut here instead.
  EXPECT_EQ(NextKey(child), kKeyNone);
}

TEST_F(Terminal, CursorShapeIsSentAndResetAtTheEnd) {
  Type(child, "b");
  ASSERT_EQ(NextKey(child), 'b');
  Type(child, "u");
  ASSERT_EQ(NextKey(child), 'u');
  EXPECT_NE(child.output.find("\x1b[1 q"), std::string::npos);  // block
  EXPECT_NE(child.output.find("\x1b[3 q"), std::string::npos);  // thin line
  Type(child, "q");
  ASSERT_EQ(NextKey(child), 'q');
  WaitEnd(child);
  ASSERT_TRUE(child.ended);
  // This is the reset string from the description's "Se" capability, not the "\033[0 q" that
  // CursorResetString falls back to.
  EXPECT_NE(child.output.rfind("\x1b[2 q"), std::string::npos);
}

TEST_F(Terminal, CtrlCEndsTheProgramAndRestoresTheTerminal) {
  // Checked beforehand, so that finding the flag set again at the end proves a restore.
  EXPECT_FALSE(Modes(child).c_lflag & ICANON);
  Type(child, "\x03");
  WaitEnd(child);
  ASSERT_TRUE(child.ended);
  ASSERT_TRUE(WIFEXITED(child.status));
  // Raw mode delivers Ctrl+C as a byte, not a signal, so the child exits through Break with 130
  // instead of dying of SIGINT.
  EXPECT_EQ(WEXITSTATUS(child.status), 130);
  termios modes = Modes(child);
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_NE(child.output.find("\x1b[?1049l"), std::string::npos);  // back to the main screen
}

// Ctrl+C typed while the program waits on something other than a key ends
// it at once, as the key does.
TEST_F(Terminal, CtrlCDuringAWaitThatReadsNoKeysEndsTheProgram) {
  Type(child, "w");
  ASSERT_EQ(NextKey(child), 'w');
  const auto typed = std::chrono::steady_clock::now();
  Type(child, "\x03");
  WaitEnd(child);
  ASSERT_TRUE(child.ended);
  EXPECT_LT(std::chrono::steady_clock::now() - typed, std::chrono::seconds(4));
  ASSERT_TRUE(WIFEXITED(child.status));
  EXPECT_EQ(WEXITSTATUS(child.status), 130);
  termios modes = Modes(child);
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_NE(child.output.find("\x1b[?1049l"), std::string::npos);
}

TEST_F(Terminal, TerminationSignalsRestoreTheTerminal) {
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM, SIGQUIT, SIGPIPE}) {
    SCOPED_TRACE(signalNumber);
    if (signalNumber != SIGTERM) {
      TearDown();
      child = PtyChild{};
      SetUp();
    }
    ASSERT_FALSE(Modes(child).c_lflag & ECHO);
    kill(child.pid, signalNumber);
    WaitEnd(child);
    ASSERT_TRUE(child.ended);
    ASSERT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(WTERMSIG(child.status), signalNumber);
    termios modes = Modes(child);
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
    EXPECT_NE(child.output.find("\x1b[?1049l"), std::string::npos);
  }
}

TEST_F(Terminal, ClosedTerminalEndsTheProgramInsteadOfSpinning) {
  close(child.master);
  // Keeps TearDown from closing the descriptor a second time.
  child.master = -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!child.ended && std::chrono::steady_clock::now() < deadline) {
    // How the child ends is left open: the hangup signal and the failed read that leads to
    // TerminalLost both count.
    if (waitpid(child.pid, &child.status, WNOHANG) == child.pid) child.ended = true;
    usleep(20000);
  }
  ASSERT_TRUE(child.ended) << "the child kept running after its terminal went away";
}

TEST(TerminalSize, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  PtyChild child;
  Start(child, 60, 20);
  ASSERT_EQ(NextKey(child), kReady);
  // No key is typed, so this is expected to time out; it is called only to gather output.
  NextKey(child, 300);  // collect the drawing
  EXPECT_NE(child.output.find("Brisvane needs a terminal"), std::string::npos);
  EXPECT_EQ(child.output.find("ready"), std::string::npos);

  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  ASSERT_EQ(ioctl(child.master, TIOCSWINSZ, &size), 0);
  // Clearing after the resize loses nothing, since a redraw stays in the pseudo terminal until
  // NextKey reads it.
  child.output.clear();
  NextKey(child, 500);
  EXPECT_NE(child.output.find("ready"), std::string::npos) << "no redraw after the resize";

  kill(child.pid, SIGKILL);
  waitpid(child.pid, nullptr, 0);
  close(child.master);
  close(child.keys);
}

TEST(TerminalStart, RefusesWhenInputIsNotATerminal) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  int savedInput = dup(STDIN_FILENO);
  dup2(pipeEnds[0], STDIN_FILENO);
  // This runs in the test process itself, which works because the start returns at its isatty
  // check before changing anything. The result is kept and checked only once standard input is
  // back.
  TerminalStartResult started = TerminalStart().result;
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  EXPECT_EQ(started, TerminalStartResult::kNotATerminal);
  TerminalStop();  // harmless when nothing was started
}

// TerminalStart in a child on a pseudo terminal with TERM set to `term`
// (unset for nullptr): the result, whether the description used is
// `usedType`, and whether the child wrote anything to the terminal.
struct StartCase {
  const char* term;
  TerminalStartResult result;
  const char* usedType;
};

TEST(TerminalStart, TerminalTypes) {
  const StartCase cases[] = {
      {"xterm-256color", TerminalStartResult::kStarted, "xterm-256color"},
      {"xterm-kitty-no-such", TerminalStartResult::kStarted, kXtermFallback},
      {"no-such-terminal", TerminalStartResult::kUnknownType, ""},
      {"dumb", TerminalStartResult::kCannotPlaceCursor, "dumb"},
      {nullptr, TerminalStartResult::kNoType, ""},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.term == nullptr ? "(unset)" : c.term);
    int master = -1;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (c.term == nullptr) {
        unsetenv("TERM");
      } else {
        setenv("TERM", c.term, 1);
      }
      TerminalStartOutcome outcome = TerminalStart();
      TerminalStop();
      // Packs two answers into the exit status: result 2 with the wrong type gives 10 + 2 * 2 + 1
      // = 15, which the parent splits into (15 - 10) / 2 = 2 and an odd remainder, "wrong".
      int code = static_cast<int>(outcome.result) * 2 + (outcome.usedType == c.usedType ? 0 : 1);
      _exit(10 + code);
    }
    std::string output;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(pid, &status, WNOHANG) != pid) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the child did not end";
      pollfd fd{master, POLLIN, 0};
      char buffer[4096];
      if (poll(&fd, 1, 20) > 0) {
        ssize_t got = read(master, buffer, sizeof buffer);
        if (got > 0) output.append(buffer, static_cast<size_t>(got));
      }
    }
    close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 10 + static_cast<int>(c.result) * 2)
        << "result " << (WEXITSTATUS(status) - 10) / 2 << ", used type "
        << ((WEXITSTATUS(status) - 10) % 2 ? "wrong" : "right");
    if (c.result != TerminalStartResult::kStarted) {
      EXPECT_EQ(output, "") << "a refused terminal was written to";
    }
  }
}

}  // namespace
}  // namespace brisvane
