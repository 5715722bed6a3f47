// The terminal's signal path: every signal whose default action ends the
// process first gives the terminal back (its reset strings and the tty
// modes from before the start), written without curses, which a signal
// handler may not call. What the handler needs is the one record private
// to terminal_signals.cc, since a handler takes no argument of ours.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace brisvane {

// Signals are numbered below this.
constexpr int kSignalLimit = 65;

// Whether the default action of `signalNumber` ends the process: every
// signal but those it ignores (SIGCHLD, SIGCONT, SIGURG, SIGWINCH), those
// that stop it (and SIGTSTP, which the key reader handles), and SIGKILL.
bool EndsTheProcess(int signalNumber);

// Writes raw bytes to the terminal (standard output), bypassing curses
// (after a refresh); a failed write gives up quietly.
void WriteRaw(const char* text, size_t length);

// Empties the text the signal path writes to the terminal.
void ClearRestoreText();

// Appends `text` to what the signal path writes, as much of it as the
// path's fixed room (255 bytes) takes.
void AddRestoreText(std::string_view text);

// Installs the handler for every signal whose default action ends the
// process (one that the program was started with ignored, such as
// nohup's SIGHUP, stays ignored); it writes the restore text, puts back
// `savedModes` on standard input and dies of the same signal, or, for
// Ctrl+C typed at the terminal (a SIGINT the kernel sends), writes "^C"
// and exits with status 130.
void InstallSignalHandlers(const termios& savedModes);

// Puts back the actions the signals had before InstallSignalHandlers.
void RemoveSignalHandlers();

}  // namespace brisvane
