// The ncursesw backend. One terminal per process, so its state is one
// record private to this file. Drawing goes through curses; the restore on
// a fatal signal writes the terminal's reset strings and the saved tty
// modes directly, since curses may not be called from a signal handler.
#include "console/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>
#include <string_view>
#include <vector>
#include <termios.h>
#include <unistd.h>

#include "base/cp437.h"
#include "console/keydecode.h"
#include "console/terminal_signals.h"
#include "console/terminal_type.h"
#include "console/termstyle.h"

namespace brisvane {
namespace {

// Everything the backend keeps between calls.
struct TerminalState {
  bool started = false;
  bool everStarted = false;           // curses has a screen to resume
  SCREEN* curses = nullptr;
  termios savedModes{};               // the tty modes before we started
  int colours = 0;                    // 0 when the terminal has none
  short pairs[16][8] = {};            // colour pair of each PC pair, 0 unset
  short nextPair = 1;
  bool utf8Glyphs = true;             // the locale can show the PC glyphs
  const char* cursorStyle = nullptr;  // the set-cursor-style capability
  int cursorStyleShown = 0;           // style last sent, 0 none yet
  bool noticeShown = false;
  int shownRows = 0, shownColumns = 0;
  bool lastValid = false;             // `last` is what the terminal shows
  Screen last;
  KeyDecoder decoder;
  std::deque<KeyCode> keys;           // decoded, not yet taken
};

TerminalState state;

// Appends a terminal capability string to the signal-path restore text,
// without its padding delays ("$<5>").
void AddRestoreString(const char* capability) {
  const char* text = tigetstr(capability);
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    AddRestoreText(std::string_view(p, 1));
  }
}

const char* CursorResetString() {
  const char* reset = tigetstr("Se");
  if (reset == nullptr || reset == reinterpret_cast<const char*>(-1)) return "\033[0 q";
  return reset;
}

// The terminal library's keypad mode also switches the numeric keypad to
// its application mode, in which the keypad's digits and Enter send escape
// sequences that many terminal descriptions do not name (and so reach the
// program as nothing). The PC's keypad gives them as characters: the keypad
// goes back to numeric mode, while the cursor keys stay as the library
// expects them.
void NumericKeypad() {
  const char* transmit = tigetstr("smkx");
  if (transmit == nullptr || transmit == reinterpret_cast<const char*>(-1)) return;
  if (std::strstr(transmit, "\033=") == nullptr) return;
  WriteRaw("\033>", 2);
}

// The terminal's interrupt key is Ctrl+C, and nothing else of the line
// discipline acts: the keys stay raw (Ctrl+Z and Ctrl+\ among them), but
// Ctrl+C sends SIGINT whatever the program is doing, so that it ends the
// program also while it waits on a file, a pipe, a printer or lp rather
// than on a key.
void InterruptByCtrlC() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_lflag |= ISIG;
  modes.c_cc[VINTR] = 3;
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();  // the modes curses puts back after a suspension
}

void StopAtExit() { TerminalStop(); }

// The colour pair (and bold for a bright colour on 8 colours) of a cell.
attr_t CellAttributes(const Cell& cell, short& pair) {
  pair = 0;
  if (state.colours == 0) {
    // Monochrome: a light background shows reversed, bright text bold.
    attr_t attributes = (cell.bg & 7) == 0 ? A_NORMAL : A_REVERSE;
    if (cell.fg >= 8) attributes |= A_BOLD;
    return attributes;
  }
  TerminalColour fg = PcToTerminalColour(cell.fg, state.colours);
  TerminalColour bg = PcToTerminalColour(cell.bg & 7, state.colours);
  short& slot = state.pairs[cell.fg & 15][cell.bg & 7];
  if (slot == 0 && state.nextPair < COLOR_PAIRS) {
    if (init_pair(state.nextPair, static_cast<short>(fg.colour), static_cast<short>(bg.colour)) == OK) {
      slot = state.nextPair++;
    }
  }
  pair = slot;
  return fg.bold ? A_BOLD : A_NORMAL;
}

void DrawCell(int row, int column, const Cell& cell) {
  short pair = 0;
  attr_t attributes = CellAttributes(cell, pair);
  wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
  if (!state.utf8Glyphs && (cell.ch < 32 || cell.ch >= 127)) {
    int width = wcwidth(text[0]);
    if (width != 1) text[0] = static_cast<unsigned char>(Cp437AsciiFallback(cell.ch));
  }
  cchar_t glyph;
  setcchar(&glyph, text, attributes, pair, nullptr);
  // The bottom right cell cannot move the cursor on; curses reports that
  // as an error but shows the character.
  mvadd_wch(row, column, &glyph);
}

void ShowCursorShape(const Screen& screen) {
  if (state.cursorStyle == nullptr) return;
  int style = CursorStyleNumber(screen.cursorStart, screen.cursorStop);
  if (style == state.cursorStyleShown) return;
  const char* text = tiparm(state.cursorStyle, style);
  if (text == nullptr) return;
  std::fflush(stdout);
  WriteRaw(text, std::strlen(text));
  state.cursorStyleShown = style;
}

void ShowNotice(int rows, int columns) {
  erase();
  std::vector<std::string> lines = SmallTerminalNotice(columns, rows);
  int top = rows > static_cast<int>(lines.size()) ? (rows - static_cast<int>(lines.size())) / 2 : 0;
  attrset(A_BOLD);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    int left = (columns - static_cast<int>(lines[i].size())) / 2;
    mvaddnstr(top + static_cast<int>(i), left < 0 ? 0 : left, lines[i].c_str(), columns);
  }
  attrset(A_NORMAL);
  curs_set(0);
  refresh();
  state.noticeShown = true;
}

bool SameScreen(const Screen& a, const Screen& b) {
  if (a.row != b.row || a.column != b.column || a.cursorVisible != b.cursorVisible ||
      a.cursorStart != b.cursorStart || a.cursorStop != b.cursorStop) {
    return false;
  }
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      if (!(a.cells[r][c] == b.cells[r][c])) return false;
    }
  }
  return true;
}

// The user pressed Ctrl+C: the program ends as a DOS program does at
// Ctrl+Break, with the terminal given back.
[[noreturn]] void Break() {
  TerminalStop();
  std::fputs("^C\n", stderr);
  std::exit(130);
}

// Puts back the terminal's own cursor (shape and visibility) before the
// terminal is given back.
void ResetCursor() {
  if (state.cursorStyleShown != 0) {
    refresh();
    std::fflush(stdout);
    const char* reset = CursorResetString();
    WriteRaw(reset, std::strlen(reset));
    state.cursorStyleShown = 0;
  }
  curs_set(1);
}

// Ctrl+Z: the terminal goes back to the shell as it was, the program stops
// until it is continued ("fg"), then takes the terminal again and draws
// `screen` anew.
void Suspend(const Screen& screen) {
  ResetCursor();
  def_prog_mode();
  endwin();  // leaves the alternate screen
  tcsetattr(STDIN_FILENO, TCSADRAIN, &state.savedModes);
  struct sigaction stop {}, previous {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &previous);
  sigset_t tstp, old;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, &old);
  raise(SIGTSTP);  // returns once the program is continued
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &previous, nullptr);
  // The shell may have changed the modes meanwhile: they are taken again
  // as the ones to give back.
  tcgetattr(STDIN_FILENO, &state.savedModes);
  reset_prog_mode();
  clearok(curscr, TRUE);
  refresh();  // enters the alternate screen again
  state.lastValid = false;
  state.shownRows = state.shownColumns = 0;  // the size may have changed
  TerminalShow(screen);
  // The keypad mode now, rather than at the next key read, and then the
  // keypad's numeric mode.
  keypad(stdscr, TRUE);
  NumericKeypad();
}

// Standard input has closed under us: no key can ever come.
[[noreturn]] void TerminalLost() {
  TerminalStop();
  std::fputs("brisvane: the terminal has gone away\n", stderr);
  std::exit(1);
}

// The most inputs taken in one read: a paste far longer is decoded in
// reads of this size.
constexpr int kReadLimit = 4096;

// Feeds one input of the terminal library to the decoder: a byte, or a key
// it matched itself. A resize is handled at once.
void DecodeInput(const Screen& screen, int input, std::vector<KeyCode>& keys) {
  if (input == KEY_RESIZE) {
    state.lastValid = false;
    clearok(curscr, TRUE);
    TerminalShow(screen);
  } else if (input >= 0 && input <= 0xFF) {
    DecodeByte(state.decoder, static_cast<uint8_t>(input), keys);
  } else {
    const char* name = keyname(input);
    DecodeMatchedKey(state.decoder, DecodeSpecialKey(input, name == nullptr ? "" : name), keys);
  }
}

// One read: the first input (waiting for it with `wait`), then everything
// else that is waiting at once, decoded into `state.keys`. False when
// nothing was waiting (without `wait`).
bool ReadInput(const Screen& screen, bool wait) {
  int failures = 0;
  int input = ERR;
  for (;;) {
    timeout(wait ? -1 : 0);
    errno = 0;
    input = getch();
    if (input != ERR) break;
    if (!wait) return false;
    // A blocking read fails only at the end of input; a signal that
    // interrupts it is let through a few times.
    if (errno == EINTR && ++failures < 100) continue;
    TerminalLost();
  }
  std::vector<KeyCode> keys;
  DecodeInput(screen, input, keys);
  timeout(0);
  for (int taken = 1; taken < kReadLimit; ++taken) {
    input = getch();
    if (input == ERR) break;
    DecodeInput(screen, input, keys);
  }
  DecodeEndOfRead(state.decoder, keys);
  state.keys.insert(state.keys.end(), keys.begin(), keys.end());
  return true;
}

// The locale's characters for the decoder: UTF-8, or one per byte.
void SetUpDecoder() {
  state.decoder = KeyDecoder{};
  state.decoder.utf8 = state.utf8Glyphs;
  if (state.utf8Glyphs) return;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    wint_t character = btowc(byte);
    if (character != WEOF) state.decoder.highHalf[byte - 0x80] = static_cast<char32_t>(character);
  }
}

}  // namespace

TerminalStartOutcome TerminalStart() {
  TerminalStartOutcome outcome;
  if (state.started) {
    outcome.result = TerminalStartResult::kStarted;
    return outcome;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return outcome;
  if (!state.everStarted) {
    const char* term = std::getenv("TERM");
    outcome = ChooseTerminalType(term == nullptr ? "" : term);
    if (outcome.result != TerminalStartResult::kStarted) return outcome;
  }
  if (tcgetattr(STDIN_FILENO, &state.savedModes) != 0) {
    outcome.result = TerminalStartResult::kNotATerminal;
    return outcome;
  }
  // The character set comes from the environment so that wide characters
  // reach the terminal; numbers, dates and sorting stay as the program
  // writes them (a decimal comma would change what the numeric entry takes).
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  std::setlocale(LC_TIME, "C");
  std::setlocale(LC_COLLATE, "C");
  std::setlocale(LC_MONETARY, "C");
  if (state.everStarted) {
    reset_prog_mode();
    refresh();
  } else {
    state.curses = newterm(outcome.usedType.c_str(), stdout, stdin);
    if (state.curses == nullptr) {
      outcome.result = TerminalStartResult::kUnknownType;
      return outcome;
    }
    set_term(state.curses);
    state.everStarted = true;
    std::atexit(StopAtExit);
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  NumericKeypad();
  meta(stdscr, TRUE);
  set_escdelay(25);
  InterruptByCtrlC();
  if (has_colors() && start_color() == OK) {
    state.colours = COLORS;
    // Pair 0 stays the terminal's own; every PC pair gets its own pair.
    std::memset(state.pairs, 0, sizeof state.pairs);
    state.nextPair = 1;
  }
  const char* codeset = std::setlocale(LC_CTYPE, nullptr);
  std::string ctype = codeset == nullptr ? "" : codeset;
  for (char& c : ctype) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  state.utf8Glyphs = ctype.find("UTF-8") != std::string::npos || ctype.find("UTF8") != std::string::npos;
  SetUpDecoder();
  state.keys.clear();
  const char* style = tigetstr("Ss");
  state.cursorStyle = (style == nullptr || style == reinterpret_cast<const char*>(-1)) ? nullptr : style;
  state.cursorStyleShown = 0;

  ClearRestoreText();
  AddRestoreString("sgr0");
  AddRestoreString("cnorm");
  AddRestoreString("rmkx");
  AddRestoreString("rmcup");
  if (state.cursorStyle != nullptr) AddRestoreText(CursorResetString());
  InstallSignalHandlers(state.savedModes);

  state.started = true;
  state.lastValid = false;
  state.noticeShown = false;
  erase();
  outcome.result = TerminalStartResult::kStarted;
  return outcome;
}

void TerminalStop() {
  if (!state.started) return;
  state.started = false;
  ResetCursor();
  endwin();
  tcsetattr(STDIN_FILENO, TCSANOW, &state.savedModes);
  RemoveSignalHandlers();
}

void TerminalShow(const Screen& screen) {
  if (!state.started) return;
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  bool resized = rows != state.shownRows || columns != state.shownColumns;
  state.shownRows = rows;
  state.shownColumns = columns;
  if (rows < kScreenRows || columns < kScreenColumns) {
    if (resized || !state.noticeShown) ShowNotice(rows, columns);
    state.lastValid = false;
    return;
  }
  if (resized || state.noticeShown) {
    // Keys typed while the notice was up were typed blind: they go.
    if (state.noticeShown) {
      flushinp();
      state.keys.clear();
    }
    erase();
    state.noticeShown = false;
    state.lastValid = false;
  }
  if (state.lastValid && SameScreen(state.last, screen)) return;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) DrawCell(r, c, screen.cells[r][c]);
  }
  int row = screen.row < 1 ? 1 : screen.row > kScreenRows ? kScreenRows : screen.row;
  int column = screen.column < 1 ? 1 : screen.column > kScreenColumns ? kScreenColumns : screen.column;
  move(row - 1, column - 1);
  curs_set(screen.cursorVisible ? 1 : 0);
  refresh();
  if (screen.cursorVisible) ShowCursorShape(screen);
  state.last = screen;
  state.lastValid = true;
}

KeyCode TerminalReadKey(const Screen& screen, bool wait) {
  if (!state.started) return wait ? kKeyEsc : kKeyNone;
  for (;;) {
    if (state.keys.empty() && !ReadInput(screen, wait)) return kKeyNone;
    if (state.keys.empty()) continue;
    KeyCode key = state.keys.front();
    state.keys.pop_front();
    if (key == kKeyBreak) Break();
    if (key == kKeySuspend) {
      Suspend(screen);
      key = kKeyNone;
    }
    if (state.noticeShown) key = kKeyNone;  // nothing is on view to answer
    if (key != kKeyNone || (!wait && state.keys.empty())) return key;
  }
}

void TerminalBell() {
  if (state.started) beep();
}

}  // namespace brisvane
