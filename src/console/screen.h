// The in-memory 80x25 text screen. Every screen of the program writes here
// and only here; the terminal backend shows it. Rows and columns are 1-based.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The program's colours: the normal ones, grey on blue, and a message's,
// yellow on red.
constexpr ColourPair kNormalColours{7, 1};
constexpr ColourPair kMessageColours{14, 4};

// The most rows a scroll-back keeps.
constexpr size_t kScrollBackRows = 10000;

using ScreenRow = std::array<Cell, kScreenColumns>;

// The rows that have left the screen while they are kept (see
// Screen::scrollBack): the last kScrollBackRows of them with their colours,
// in a ring that overwrites the oldest once it is full.
struct ScrollBack {
  std::vector<ScreenRow> rows;  // grows up to kScrollBackRows
  size_t oldest = 0;            // index in `rows` of the oldest row
  bool written = false;         // text was written since keeping began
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
  // While set, the rows that scroll off the top go there, and so do the
  // rows a clear wipes away (down to the last that is not blank) once
  // text has been written; unset, nothing is kept.
  ScrollBack* scrollBack = nullptr;
};

// Empties a scroll-back and starts it anew (`written` false).
void ClearScrollBack(ScrollBack& back);

// Adds a row as the newest, dropping the oldest when the ring is full.
void KeepRow(ScrollBack& back, const Cell (&row)[kScreenColumns]);

// The number of rows kept, and row `index` of them (0 the oldest).
size_t KeptRowCount(const ScrollBack& back);
const ScreenRow& KeptRow(const ScrollBack& back, size_t index);

// Fills `screen`'s cells with the 25 rows that end `linesBack` rows above
// the end of the kept rows of `back` followed by `live`'s 25 rows (0 shows
// `live` as it is); `linesBack` beyond the kept rows is taken as all of
// them. The cursor and colours of `screen` stay.
void ShowScrolledBack(Screen& screen, const ScrollBack& back, const Screen& live, size_t linesBack);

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

// Scrolls the screen up one row: row 1 leaves it (for the scroll-back, when
// one is set) and row 25 becomes blanks in the current colours.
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
