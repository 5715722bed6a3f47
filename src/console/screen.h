// The in-memory 80x25 text screen. Every screen of the program writes here
// and only here; the terminal backend shows it. Rows and columns are 1-based.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brisvane {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

// One character cell: a code page 437 byte and its colours.
struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;  // 0-15
  uint8_t bg = 0;  // 0-7
  bool operator==(const Cell&) const = default;
};

// A foreground/background pair, such as the program's normal colours
// (7 on 1) and message colours (14 on 4).
struct ColourPair {
  int fg = 7;
  int bg = 0;
};

// The screen: cells, cursor and current colours.
//
// Writing follows the DOS console: text goes at the cursor in the current
// colours; the 80th character of a row moves the cursor to the start of the
// next row and a line end right after it is swallowed; on row 25 the cursor
// stays pending and the next character or line end scrolls the screen up.
struct Screen {
  Cell cells[kScreenRows][kScreenColumns];
  int row = 1;
  int column = 1;
  bool wrapped = false;   // the last character written filled a row
  bool pending = false;   // the last character filled row 25
  bool cursorVisible = true;
  int cursorStart = 6;    // cursor shape in scan lines; 6-7 is the thin
  int cursorStop = 7;     // line, 0-7 the block
  uint8_t fg = 7;
  uint8_t bg = 0;
};

// Fills every cell with blanks in the current colours and puts the cursor
// at row 1, column 1.
void ClearScreen(Screen& screen);

// Moves the cursor. Rows and columns outside the screen are clamped.
void Locate(Screen& screen, int row, int column);

// Sets the current colours (foreground 0-15, background 0-7; other values
// are reduced into range).
void SetColour(Screen& screen, int fg, int bg);
inline void SetColour(Screen& screen, ColourPair pair) {
  SetColour(screen, pair.fg, pair.bg);
}

// Shows or hides the cursor; sets its shape.
void ShowCursor(Screen& screen, bool visible);
void SetCursorShape(Screen& screen, int start, int stop);

// Writes text at the cursor without a line end. Every byte is shown as its
// code page 437 glyph, control codes included.
void WriteText(Screen& screen, std::string_view text);

// Ends the current line: the cursor goes to column 1 of the next row,
// scrolling on row 25.
void NewLine(Screen& screen);

// Writes text and then a line end.
void WriteLine(Screen& screen, std::string_view text);

// Scrolls rows 2-25 up one row; row 25 becomes blanks in the current colours.
void ScrollUp(Screen& screen);

// The 80 characters of a row (for tests and the end-of-run dump).
std::string RowText(const Screen& screen, int row);

// `length` characters of a row from `column`.
std::string TextAt(const Screen& screen, int row, int column, int length);

// The cell at a row and column.
inline const Cell& CellAt(const Screen& screen, int row, int column) {
  return screen.cells[row - 1][column - 1];
}

}  // namespace brisvane
