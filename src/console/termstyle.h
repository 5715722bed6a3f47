// The display decisions of the terminal backend that need no terminal: PC
// colours as terminal colours, the cursor shape as a terminal cursor style,
// the notice for a terminal that is too small, and plain ASCII stand-ins
// for a terminal whose locale cannot show the PC characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brisvane {

// A PC colour as the terminal shows it: `colour` is a terminal colour
// number (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan,
// 7 white, 8-15 their bright forms), `bold` asks for the bold attribute,
// which stands in for the bright colours on a terminal of 8 colours.
struct TerminalColour {
  int colour = 7;
  bool bold = false;
};

// PC colour 0-15 (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, 8-15 the bright ones; other values are reduced
// into range) on a terminal of `terminalColours` colours. With 16 or more
// the bright colours are used directly; with fewer a bright colour is its
// dark one in bold.
TerminalColour PcToTerminalColour(int pc, int terminalColours);

// The cursor style number of the terminal's set-cursor-style sequence for a
// cursor of scan lines `start` to `stop` (0-7): 1 a blinking block for a
// cursor of three or more lines, 3 a blinking underline for the thin line.
int CursorStyleNumber(int start, int stop);

// The lines of the notice shown instead of the screen on a terminal of
// `columns` x `rows` that is smaller than 80x25: no line longer than
// `columns` (at least one character), words kept whole where they fit.
std::vector<std::string> SmallTerminalNotice(int columns, int rows);

// A printable ASCII character that looks most like a code page 437 glyph:
// letters without their accents, lines and corners as - = | +, shades and
// blocks as #, arrows as < > ^ v. ASCII itself is unchanged.
char Cp437AsciiFallback(uint8_t code);

}  // namespace brisvane
