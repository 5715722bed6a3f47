/*
 * Draws a framed box of text lines on the screen model and then, depending on the mode, waits for
 * a key, runs a menu or returns. ShowWindow checks list, position and edge type before its first
 * write, paints the frame and items, lays title and footer over the edges, and leaves the menu to
 * RunMenu. Writing uses the screen's current colour and cursor, so colours are set ahead of the
 * text they apply to. ReadThreeDigits is separate and echoes at the cursor as it finds it.
 */
#include "console/window.h"

#include <algorithm>

#include "base/runerror.h"
#include "base/text.h"

namespace brisvane {
namespace {

// The six edge characters of one edge type, as code page 437 bytes.
struct EdgeSet {
  char topLeft, topRight, bottomLeft, bottomRight, vertical, horizontal;
};

// ShowWindow calls this before it writes anything, so an unknown edge type leaves the screen as it
// was.
EdgeSet EdgeCharacters(int edgeType) {
  // Where char is signed, codes above 127 would be narrowing errors inside the braces without the
  // cast.
  auto c = [](int code) { return static_cast<char>(code); };
  switch (edgeType) {
    case 0: return {' ', ' ', ' ', ' ', ' ', ' '};
    case 1: return {c(218), c(191), c(192), c(217), c(179), c(196)};
    case 2: return {c(201), c(187), c(200), c(188), c(186), c(205)};
    default:
      throw WindowFault{"Error: Windows - Edge line type incorrect"};
  }
}

// Positions the cursor, hiding it as every positioning in the box does.
void Goto(Screen& screen, int row, int column) {
  ShowCursor(screen, false);
  Locate(screen, row, column);
}

// Writes a title or footer centred on the box edge at `row`. The part that
// would fall left of column 1 or right of column 80 is not written, so the
// text never wraps onto another row.
void WriteCentred(Screen& screen, int row, long left, long right,
                  const std::string& text) {
  // For edges at 1 and 6 and a text of 12 characters the start is (1 + 6 + 1 - 12) / 2 = -2. Then
  // first is 1 and last is 9, and the text is written from its index 3 on.
  long start = (left + right + 1 - static_cast<long>(text.size())) / 2;
  long first = std::max(start, 1L);
  long last = std::min(start + static_cast<long>(text.size()) - 1,
                       static_cast<long>(kScreenColumns));
  // The length below is last - first + 1, which must not be negative when it is converted to
  // size_t.
  if (first > last) return;
  Goto(screen, row, static_cast<int>(first));
  WriteText(screen, std::string_view(text).substr(
                        static_cast<size_t>(first - start),
                        static_cast<size_t>(last - first + 1)));
}

// One hot key per item, each distinct from those of the items before it.
std::vector<unsigned char> HotKeys(const std::vector<std::string>& items) {
  // Gives each item, in list order, its first character that no earlier item has: "Screen",
  // "Save", "Exit" get S, A and E. Keys are stored in upper case, which RunMenu relies on when it
  // folds the key read. Element 0 stays 0 and is not compared.
  std::vector<unsigned char> keys(items.size(), 0);
  for (size_t i = 1; i < items.size(); ++i) {
    std::string text = UpperAZ(items[i]);
    // Only leading blanks are skipped, so a blank inside an item can become its key. An empty or
    // blank item gives npos here and ends in the fault below.
    size_t from = text.find_first_not_of(' ');
    bool found = false;
    for (size_t p = from; p != std::string::npos && p < text.size(); ++p) {
      unsigned char ch = static_cast<unsigned char>(text[p]);
      if (std::find(keys.begin() + 1, keys.begin() + static_cast<long>(i),
                    ch) == keys.begin() + static_cast<long>(i)) {
        keys[i] = ch;
        found = true;
        break;
      }
    }
    if (!found) throw WindowFault{"Error: Windows - No unique character"};
  }
  return keys;
}

// Draws item `item` in the colours given, padded to the window width.
void DrawItem(Screen& screen, const WindowSpec& window,
              const std::vector<std::string>& items, int item, size_t width,
              int fg, int bg) {
  // Two columns in from the left edge, past the edge character and one blank, so the bar covers
  // the item text without the blanks beside it.
  Goto(screen, window.topRow + item, window.leftColumn + 2);
  SetColour(screen, fg, bg);
  WriteText(screen, PadOrCut(items[static_cast<size_t>(item)], width));
}

// The menu: the bar, the arrow keys, Enter, Esc and the hot keys.
void RunMenu(Console& console, WindowSpec& window,
             const std::vector<std::string>& items, size_t width) {
  Screen& screen = console.screen;
  const int n = static_cast<int>(items.size()) - 1;
  // The value from the last call is taken up only if it is 1 to n - 1. The last item, the -1 left
  // by Esc and anything out of range start the bar at item 1.
  int bar = (window.result > 0 && window.result < n) ? window.result : 1;
  // This may throw, at a point where the box is on the screen but no bar is drawn and no key is
  // read.
  std::vector<unsigned char> hotKeys = HotKeys(items);
  int drawn = 0;  // the item last drawn as the bar, 0 for none
  int result = 0;
  for (;;) {
    // Drawing comes before the test of the result, so an item chosen by hot key gets the bar
    // before the loop ends.
    if (bar != drawn) {
      if (drawn != 0) {
        DrawItem(screen, window, items, drawn, width, window.textForeground,
                 window.textBackground);
      }
      DrawItem(screen, window, items, bar, width, window.highlightForeground,
               window.highlightBackground);
      drawn = bar;
    }
    if (result != 0) break;
    KeyCode key = WaitKey(console);
    if (key >= 'a' && key <= 'z') key = static_cast<KeyCode>(key - 32);
    if (key == kKeyUp) {
      if (bar > 1) --bar;
    } else if (key == kKeyDown) {
      if (bar < n) ++bar;
    } else if (key == kKeyEnter) {
      result = bar;
    } else if (key == kKeyEsc) {
      result = -1;
    } else if (key <= 254) {
      // Enter and Esc are handled before this, and codes above 254 are ignored, so an extended key
      // is not taken for a character.
      for (int i = 1; i <= n; ++i) {
        if (hotKeys[static_cast<size_t>(i)] == key) {
          result = i;
          // The hot key moves the bar as well as choosing; the next pass redraws both items and
          // leaves.
          bar = i;
          break;
        }
      }
    }
  }
  window.result = static_cast<int16_t>(result);
}

}  // namespace

void ShowWindow(Console& console, WindowSpec& window,
                const std::vector<std::string>& items,
                const std::string& title, const std::string& footer) {
  Screen& screen = console.screen;
  // Taken before the first Goto, which moves the cursor; the last line of the function returns to
  // this place.
  const int savedRow = screen.row;
  const int savedColumn = screen.column;

  if (items.size() < 2) {
    throw WindowFault{"Error: Windows - text array dimensioned incorrectly"};
  }
  const long n = static_cast<long>(items.size()) - 1;
  size_t width = 0;
  for (size_t i = 1; i < items.size(); ++i) {
    width = std::max(width, items[i].size());
  }
  // The box adds two edge rows to the n items, and two edges and two blanks to the widest one.
  // With left 4 and width 2 the right edge is 4 + 2 + 3 = 9. The sums are made in long, since the
  // descriptor's fields have 16 bits.
  const long top = window.topRow;
  const long left = window.leftColumn;
  const long bottom = top + n + 1;
  const long right = left + static_cast<long>(width) + 3;
  if (top < 1 || left < 1 || bottom > kScreenRows || right > kScreenColumns) {
    throw WindowFault{"Error: Windows - part of window is off screen"};
  }
  const EdgeSet edge = EdgeCharacters(window.edgeType);

  // Two more than the text width, for the blank on each side of the items.
  const std::string horizontal(width + 2, edge.horizontal);
  SetColour(screen, window.edgeForeground, window.edgeBackground);
  Goto(screen, static_cast<int>(top), static_cast<int>(left));
  WriteText(screen, edge.topLeft + horizontal + edge.topRight);
  for (long i = 1; i <= n; ++i) {
    const int row = static_cast<int>(top + i);
    Goto(screen, row, static_cast<int>(left));
    SetColour(screen, window.edgeForeground, window.edgeBackground);
    WriteText(screen, std::string(1, edge.vertical));
    SetColour(screen, window.textForeground, window.textBackground);
    WriteText(screen, " " + PadOrCut(items[static_cast<size_t>(i)], width) +
                          " ");
    SetColour(screen, window.edgeForeground, window.edgeBackground);
    WriteText(screen, std::string(1, edge.vertical));
  }
  Goto(screen, static_cast<int>(bottom), static_cast<int>(left));
  SetColour(screen, window.edgeForeground, window.edgeBackground);
  WriteText(screen, edge.bottomLeft + horizontal + edge.bottomRight);
  // The edges have to be drawn by now, because title and footer overwrite part of them.
  if (!title.empty()) {
    SetColour(screen, window.titleForeground, window.titleBackground);
    WriteCentred(screen, static_cast<int>(top), left, right, title);
  }
  if (!footer.empty()) {
    SetColour(screen, window.footerForeground, window.footerBackground);
    WriteCentred(screen, static_cast<int>(bottom), left, right, footer);
  }

  if (window.mode == 1) {
    // A key code of 0x8000 or more becomes negative in the 16-bit result; cast back to KeyCode it
    // is the same code again.
    window.result = static_cast<int16_t>(WaitKey(console));
  } else if (window.mode == 2) {
    RunMenu(console, window, items, width);
  } else {
    window.result = 0;
  }
  Goto(screen, savedRow, savedColumn);
}

void ReadThreeDigits(Console& console, std::string& text) {
  text.clear();
  // The third digit ends the entry by itself, so an Enter typed after it stays for the next
  // reader. Digits cannot be taken back: Backspace beeps like other unwanted keys.
  while (text.size() < 3) {
    KeyCode key = WaitKey(console);
    if (key >= '0' && key <= '9') {
      text.push_back(static_cast<char>(key));
      WriteText(console.screen, std::string(1, static_cast<char>(key)));
    } else if (key == kKeyEnter) {
      break;
    } else {
      Beep(console);
    }
  }
  // An empty entry is not padded, which keeps Enter alone ("") apart from a typed 0 ("000").
  if (!text.empty() && text.size() < 3) {
    text.insert(0, 3 - text.size(), '0');
  }
}

}  // namespace brisvane
