/*
 * Keeps a text screen in memory, with an optional ring of rows that left it. WriteText fills cells
 * in runs and sets wrapped or pending when a row is full; NewLine and the next WriteText read
 * these flags to decide whether to move, scroll or do nothing. ScrollUp and ClearScreen hand rows
 * to KeepRow before overwriting them, and ShowScrolledBack reads the ring to compose a view.
 */
#include "console/screen.h"

#include <algorithm>
#include <cstring>

namespace brisvane {

void ClearScrollBack(ScrollBack& back) {
  back.rows.clear();
  back.oldest = 0;
  back.written = false;
}

void KeepRow(ScrollBack& back, const Cell (&row)[kScreenColumns]) {
  if (back.rows.size() < kScrollBackRows) {
    back.rows.emplace_back();
    std::copy(std::begin(row), std::end(row), back.rows.back().begin());
    return;
  }
  std::copy(std::begin(row), std::end(row), back.rows[back.oldest].begin());
  // The slot just overwritten holds the newest row, so the one after it is now the oldest; after
  // slot 9999 comes slot 0. Until the ring is full, oldest stays 0.
  back.oldest = (back.oldest + 1) % back.rows.size();
}

size_t KeptRowCount(const ScrollBack& back) { return back.rows.size(); }

const ScreenRow& KeptRow(const ScrollBack& back, size_t index) {
  return back.rows[(back.oldest + index) % back.rows.size()];
}

void ShowScrolledBack(Screen& screen, const ScrollBack& back, const Screen& live, size_t linesBack) {
  const size_t kept = KeptRowCount(back);
  // The min keeps the unsigned subtraction from wrapping. With 30 rows kept and linesBack 10, top
  // is 20: kept rows 20-29 fill the first ten rows and live rows 0-14 the rest.
  const size_t top = kept - std::min(linesBack, kept);  // in kept rows, then live rows
  for (size_t r = 0; r < size_t(kScreenRows); ++r) {
    const size_t line = top + r;
    const Cell* from = line < kept ? KeptRow(back, line).data() : live.cells[line - kept];
    std::copy(from, from + kScreenColumns, screen.cells[r]);
  }
}

namespace {

bool BlankRow(const Cell (&row)[kScreenColumns]) {
  // Colours do not count: a row of spaces on a coloured background is blank too.
  return std::all_of(std::begin(row), std::end(row), [](const Cell& cell) { return cell.ch == ' '; });
}

// The rows a clear wipes away, down to the last one that is not blank.
void KeepClearedRows(Screen& screen) {
  if (screen.scrollBack == nullptr || !screen.scrollBack->written) return;
  int last = kScreenRows;
  while (last > 0 && BlankRow(screen.cells[last - 1])) --last;
  for (int r = 0; r < last; ++r) KeepRow(*screen.scrollBack, screen.cells[r]);
}

}  // namespace

void ClearScreen(Screen& screen) {
  KeepClearedRows(screen);
  const Cell blank{' ', screen.fg, screen.bg};
  for (Cell& cell : screen.cells[0]) cell = blank;
  // The blank rows doubled: row 1 to row 2, rows 1-2 to rows 3-4, ...
  auto* bytes = reinterpret_cast<unsigned char*>(screen.cells);
  const size_t rowBytes = sizeof screen.cells[0];
  // With 240 bytes in a row, the copies are 240, 480, 960, 1920 and, cut short by the min, 2160
  // bytes. Source and target never overlap, as memcpy requires.
  for (size_t done = rowBytes; done < sizeof screen.cells; done *= 2) {
    std::memcpy(bytes + done, bytes, std::min(done, sizeof screen.cells - done));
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
  if (screen.scrollBack != nullptr) KeepRow(*screen.scrollBack, screen.cells[0]);
  // Top to bottom, so that each row is read before it is overwritten. The cursor and its flags are
  // left to the caller.
  for (int r = 0; r + 1 < kScreenRows; ++r) {
    std::copy(std::begin(screen.cells[r + 1]), std::end(screen.cells[r + 1]),
              std::begin(screen.cells[r]));
  }
  for (Cell& cell : screen.cells[kScreenRows - 1]) {
    cell = Cell{' ', screen.fg, screen.bg};
  }
}

void WriteText(Screen& screen, std::string_view text) {
  if (screen.scrollBack != nullptr && !text.empty()) screen.scrollBack->written = true;
  size_t at = 0;
  while (at < text.size()) {
    // Row 25 was filled earlier; the scroll waited for another character so that a full last row
    // can stay on the screen.
    if (screen.pending) {
      ScrollUp(screen);
      screen.row = kScreenRows;
      screen.column = 1;
      screen.pending = false;
    }
    // The characters that go on the cursor's row, in one run; the last one
    // decides where the cursor goes.
    const size_t room = size_t(kScreenColumns - screen.column + 1);
    const size_t count = std::min(room, text.size() - at);
    Cell* cell = &screen.cells[screen.row - 1][screen.column - 1];
    const uint8_t fg = screen.fg, bg = screen.bg;
    const char* from = text.data() + at;
    for (size_t i = 0; i < count; ++i) cell[i] = Cell{static_cast<uint8_t>(from[i]), fg, bg};
    at += count;
    screen.wrapped = false;
    if (count < room) {
      screen.column += static_cast<int>(count);
    } else if (screen.row < kScreenRows) {
      ++screen.row;
      screen.column = 1;
      screen.wrapped = true;
    } else {
      screen.column = kScreenColumns;
      screen.pending = true;
    }
  }
}

void NewLine(Screen& screen) {
  if (screen.scrollBack != nullptr) screen.scrollBack->written = true;
  // The wrap already put the cursor at column 1 of the next row, so this line end only uses up the
  // flag: 80 characters and a line end take one row, not two.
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
  // Stops at column 80, so the result can be shorter than length. Row and column are not clamped
  // and must be on the screen.
  for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
    out.push_back(static_cast<char>(screen.cells[row - 1][c - 1].ch));
  }
  return out;
}

}  // namespace brisvane
