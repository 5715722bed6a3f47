// The console: the screen model, the keyboard, the speaker and the printer
// port, in one record that every screen of the program is handed.
//
// A console is either scripted (tests and the batch mode: keys come from a
// queue, sounds are recorded) or attached to the terminal (keys come from
// the terminal, the screen is shown on it before every wait for a key, and
// whenever the program is about to work for a while).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "console/printer.h"
#include "console/screen.h"

namespace brisvane {

// A sound the speaker made.
enum class Sound { kBeep, kTone };

struct Console;

// Called by the printer layer when printer output fails with error 24 or
// 27; it tells the user and returns when the output is to be tried again.
// The program flow installs its error trap here; with none installed the
// failure is thrown as a RunError.
using PrinterTrap = void (*)(Console& console, int errorNumber);

struct Console {
  Screen screen;
  bool terminal = false;         // attached to the terminal
  bool unseen = false;           // the screen is never shown (the batch mode):
                                 // what only shows progress is not drawn
  std::deque<KeyCode> script;    // scripted keys, taken from the front
  std::vector<Sound> sounds;     // every beep and tone, in order
  PrinterPort printer;
  PrinterTrap printerTrap = nullptr;
  ScrollBack scrollBack;         // the rows kept while worksheets go to the
                                 // screen (see Screen::scrollBack)
  bool keepShown = false;        // scripted: record each Refresh in `shown`
  std::vector<Screen> shown;     // the screen at each Refresh, in order
  // On the terminal a Refresh within `refreshEvery` of the last one shown
  // shows nothing (zero: every Refresh shows).
  std::chrono::milliseconds refreshEvery{0};
  std::chrono::steady_clock::time_point refreshedAt{};  // the last Refresh shown
};

// Thrown when a scripted console is asked to wait for a key and its script
// is empty: a test fails at once instead of hanging.
struct ScriptExhausted {
  std::string where;
};

// Adds keys to a scripted console. Each character of `text` is one key.
void PushKeys(Console& console, std::string_view text);
void PushKey(Console& console, KeyCode key);

// The next waiting key, removed from the buffer, or 0 at once when none is
// waiting. Never waits.
KeyCode PollKey(Console& console);

// Waits for a key and returns it (never 0). On the terminal the screen is
// shown first and the wait blocks in the terminal read. Nothing is echoed.
KeyCode WaitKey(Console& console);

// Waits for a key that is Y or N, in either case, ignoring every other:
// true for Y.
bool WaitYesOrNo(Console& console);

// Shows the screen on the terminal now, so that what the program has
// written is on view while it works without waiting for a key: called
// before each step that may take long (a search's pass, a worksheet to the
// file or the printer, each worksheet of a RIN list). A scripted console
// records the screen in `shown` when it keeps them, and else does nothing.
// On the terminal a Refresh within the console's `refreshEvery` of the last
// one shown shows nothing; the next Refresh after it, or the next wait for
// a key, shows the screen as it is.
void Refresh(Console& console);

// The console beep, and the 999 Hz tone of one clock tick.
void Beep(Console& console);
void Tone(Console& console);

// The console's line entry: echoes typed characters at the cursor in the
// current colours, takes Backspace, ends at Enter with a line end. Esc,
// extended keys and Tab are ignored. Returns the line as typed.
std::string ReadLine(Console& console);

// The console's numeric entry: writes "? " and reads a line; an empty line
// is 0; a line that is not a number, or a number outside the 32-bit range,
// gets "Redo from start" on the next line and "? " again. A fraction is
// rounded to the nearest whole number (halves to even).
int32_t ReadNumber(Console& console);

// Parses a line as the numeric entry does. False when it is not a number
// that fits in 32 bits.
bool ParseNumberLine(std::string_view line, int32_t& value);

}  // namespace brisvane
