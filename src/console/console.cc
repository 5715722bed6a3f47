/*
 * Feeds keys to the program and sends its screen and sounds out, either through a real terminal
 * or, with no terminal set, from a queue of scripted keys. WaitYesOrNo and ReadLine draw on
 * WaitKey, and ReadNumber on ReadLine, so the choice between terminal and script is made in
 * PollKey and WaitKey alone. Both show the screen before they read the terminal, so what was
 * written last is visible by the time a key is asked for.
 */
#include "console/console.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "console/terminal.h"

namespace brisvane {

void PushKeys(Console& console, std::string_view text) {
  // Through unsigned char, so that a byte above 127 stays a positive key code; where char is
  // signed it would turn negative and ReadLine would drop it.
  for (char c : text) console.script.push_back(static_cast<unsigned char>(c));
}

void PushKey(Console& console, KeyCode key) { console.script.push_back(key); }

KeyCode PollKey(Console& console) {
  if (console.terminal) {
    TerminalShow(console.screen);
    return TerminalReadKey(console.screen, false);
  }
  // An empty script means no key here, whereas WaitKey throws on it, since its wait could never
  // end.
  if (console.script.empty()) return kKeyNone;
  KeyCode key = console.script.front();
  console.script.pop_front();
  return key;
}

KeyCode WaitKey(Console& console) {
  if (console.terminal) {
    TerminalShow(console.screen);
    for (;;) {
      KeyCode key = TerminalReadKey(console.screen, true);
      if (key != kKeyNone) return key;
    }
  }
  for (;;) {
    if (console.script.empty()) {
      throw ScriptExhausted{"a wait for a key with no scripted key left"};
    }
    KeyCode key = console.script.front();
    console.script.pop_front();
    // A scripted kKeyNone counts as one empty poll in PollKey; a wait passes over it.
    if (key != kKeyNone) return key;
  }
}

bool WaitYesOrNo(Console& console) {
  for (;;) {
    KeyCode key = WaitKey(console);
    if (key == 'Y' || key == 'y') return true;
    if (key == 'N' || key == 'n') return false;
  }
}

void Refresh(Console& console) {
  if (console.terminal) {
    const auto now = std::chrono::steady_clock::now();
    // A call too soon after the last one shows nothing; the screen keeps its contents for the next
    // Refresh or key read.
    if (now - console.refreshedAt < console.refreshEvery) return;
    console.refreshedAt = now;
    TerminalShow(console.screen);
  } else if (console.keepShown) {
    console.shown.push_back(console.screen);
  }
}

void Beep(Console& console) {
  console.sounds.push_back(Sound::kBeep);
  if (console.terminal) TerminalBell();
}

void Tone(Console& console) {
  console.sounds.push_back(Sound::kTone);
  if (console.terminal) TerminalBell();
}

std::string ReadLine(Console& console) {
  Screen& screen = console.screen;
  bool wasVisible = screen.cursorVisible;
  ShowCursor(screen, true);
  std::string line;
  for (;;) {
    KeyCode key = WaitKey(console);
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace) {
      if (!line.empty()) {
        line.pop_back();
        if (screen.pending) {
          // The character that filled row 25 is under the cursor.
          Locate(screen, screen.row, screen.column);
        } else if (screen.column > 1) {
          Locate(screen, screen.row, screen.column - 1);
        } else if (screen.row > 1) {
          Locate(screen, screen.row - 1, kScreenColumns);
        }
        // Writing the blank moves the cursor on, so the place is kept and restored. In column 1
        // the erased character was the last of the row above.
        int row = screen.row, column = screen.column;
        WriteText(screen, " ");
        Locate(screen, row, column);
      }
      continue;
    }
    if (key < 32 || key > 255) continue;  // Esc, Tab, extended keys
    line.push_back(static_cast<char>(key));
    WriteText(screen, std::string(1, static_cast<char>(key)));
  }
  NewLine(screen);
  ShowCursor(screen, wasVisible);
  return line;
}

// Reads a whole line as a number rounded to an integer. A blank line gives 0, and `value` is left
// alone when the answer is false.
bool ParseNumberLine(std::string_view line, int32_t& value) {
  size_t begin = 0, end = line.size();
  while (begin < end && line[begin] == ' ') ++begin;
  while (end > begin && line[end - 1] == ' ') --end;
  if (begin == end) {
    value = 0;
    return true;
  }
  // Up to nine plain digits, the common case (a RIN list), need no
  // floating-point reading: they always fit.
  if (end - begin <= 9) {
    int32_t whole = 0;
    size_t at = begin;
    while (at < end && line[at] >= '0' && line[at] <= '9') whole = whole * 10 + (line[at++] - '0');
    if (at == end) {
      value = whole;
      return true;
    }
  }
  std::string text(line.substr(begin, end - begin));
  // [+-] digits [. digits] [E|D [+-] digits], at least one mantissa digit.
  size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    ++i, ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i, ++digits;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' ||
                          text[i] == 'd')) {
    // strtod knows no D exponent, so "1D3" is read as "1e3", which gives 1000.
    text[i] = 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i, ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  // Anything left over refuses the line, as in "12 3" or "7x".
  if (i != text.size()) return false;
  double number = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(number)) return false;
  // So "2.5" gives 2 and "3.5" gives 4.
  double rounded = std::nearbyint(number);  // halves to even
  // Checked before the cast, which is undefined for a double outside the range of int32_t.
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return false;
  value = static_cast<int32_t>(rounded);
  return true;
}

int32_t ReadNumber(Console& console) {
  for (;;) {
    WriteText(console.screen, "? ");
    std::string line = ReadLine(console);
    int32_t value = 0;
    // An empty line is accepted as 0; only text that is no number, or one out of range, asks
    // again.
    if (ParseNumberLine(line, value)) return value;
    WriteLine(console.screen, "Redo from start");
  }
}

}  // namespace brisvane
