#include "console/screen.h"

#include <algorithm>

namespace brisvane {

void ClearScreen(Screen& screen) {
  for (Cell& cell : screen.cells[0]) cell = Cell{' ', screen.fg, screen.bg};
  for (int row = 1; row < kScreenRows; ++row) {
    std::copy(std::begin(screen.cells[0]), std::end(screen.cells[0]), screen.cells[row]);
  }
  screen.row = 1;
  screen.column = 1;
  screen.wrapped = false;
  screen.pending = false;
}

void Locate(Screen& screen, int row, int column) {
  screen.row = std::clamp(row, 1, kScreenRows);
  screen.column = std::clamp(column, 1, kScreenColumns);
  screen.wrapped = false;
  screen.pending = false;
}

void SetColour(Screen& screen, int fg, int bg) {
  screen.fg = static_cast<uint8_t>(fg & 15);
  screen.bg = static_cast<uint8_t>(bg & 7);
}

void ShowCursor(Screen& screen, bool visible) { screen.cursorVisible = visible; }

void SetCursorShape(Screen& screen, int start, int stop) {
  screen.cursorStart = start;
  screen.cursorStop = stop;
}

void ScrollUp(Screen& screen) {
  for (int r = 0; r + 1 < kScreenRows; ++r) {
    std::copy(std::begin(screen.cells[r + 1]), std::end(screen.cells[r + 1]),
              std::begin(screen.cells[r]));
  }
  for (Cell& cell : screen.cells[kScreenRows - 1]) {
    cell = Cell{' ', screen.fg, screen.bg};
  }
}

void WriteText(Screen& screen, std::string_view text) {
  for (char c : text) {
    if (screen.pending) {
      ScrollUp(screen);
      screen.row = kScreenRows;
      screen.column = 1;
      screen.pending = false;
    }
    screen.wrapped = false;
    screen.cells[screen.row - 1][screen.column - 1] =
        Cell{static_cast<uint8_t>(c), screen.fg, screen.bg};
    if (screen.column < kScreenColumns) {
      ++screen.column;
    } else if (screen.row < kScreenRows) {
      ++screen.row;
      screen.column = 1;
      screen.wrapped = true;
    } else {
      screen.pending = true;
    }
  }
}

void NewLine(Screen& screen) {
  if (screen.wrapped) {
    screen.wrapped = false;
    return;
  }
  screen.pending = false;
  if (screen.row < kScreenRows) {
    ++screen.row;
  } else {
    ScrollUp(screen);
  }
  screen.column = 1;
}

void WriteLine(Screen& screen, std::string_view text) {
  WriteText(screen, text);
  NewLine(screen);
}

std::string RowText(const Screen& screen, int row) {
  return TextAt(screen, row, 1, kScreenColumns);
}

std::string TextAt(const Screen& screen, int row, int column, int length) {
  std::string out;
  for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
    out.push_back(static_cast<char>(screen.cells[row - 1][c - 1].ch));
  }
  return out;
}

}  // namespace brisvane
