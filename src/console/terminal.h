// The terminal backend: shows the screen model with ncursesw and reads keys
// as key codes. Only console.cc calls these.
#pragma once

#include "console/keys.h"
#include "console/screen.h"
#include "console/terminal_type.h"

namespace brisvane {

// Takes over the terminal (raw keys, no echo, colours; the alternate screen
// where the terminal has one, so that the shell's screen comes back whole)
// and installs the handlers that restore it on every way out: exit, and
// every signal whose default action ends the process (SIGINT, SIGTERM,
// SIGHUP, SIGUSR1, SIGALRM, ...; one ignored at the start stays ignored).
// Ctrl+C stays the terminal's interrupt key, so that it ends the program
// (status 130, the terminal given back) during every wait, not only while
// a key is read. Standard input and output must be a terminal whose type
// (TERM) has a terminal description with cursor addressing; an "xterm-..."
// type without a description gets kXtermFallback's when the system has it
// (see ChooseTerminalType). Nothing is written to the terminal unless the start succeeds.
TerminalStartOutcome TerminalStart();

// Gives the terminal back as it was. Safe to call more than once.
void TerminalStop();

// Draws the screen model: cells, colours, cursor position, visibility and
// shape. A terminal smaller than 80x25 gets a notice instead.
void TerminalShow(const Screen& screen);

// Reads the next key. With `wait` it blocks until a key comes (a resize in
// the meantime redraws `screen`); without it returns 0 when none is
// waiting. Ctrl+C ends the program (status 130) with the terminal given
// back; Ctrl+Z gives the terminal back and stops the program until it is
// continued, then draws `screen` again. Keys typed while the "terminal too
// small" notice is up are thrown away.
KeyCode TerminalReadKey(const Screen& screen, bool wait);

// Sounds the terminal bell.
void TerminalBell();

}  // namespace brisvane
