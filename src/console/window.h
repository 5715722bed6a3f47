// The framed window and menu box used by every menu, and the entry of a
// number of up to three digits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"

namespace brisvane {

// The window descriptor: fifteen integers kept by the caller and reused from
// one call to the next. ShowWindow writes only `result`.
struct WindowSpec {
  int16_t mode = 2;       // 1 wait for a key, 2 menu, other: draw only
  int16_t edgeType = 2;   // 0 blanks, 1 single line, 2 double line
  int16_t topRow = 1;     // row of the top edge
  int16_t leftColumn = 1; // column of the left edge
  int16_t edgeForeground = 14;
  int16_t edgeBackground = 7;
  int16_t textForeground = 0;
  int16_t textBackground = 7;
  int16_t highlightForeground = 15;
  int16_t highlightBackground = 0;
  int16_t titleForeground = 14;
  int16_t titleBackground = 7;
  int16_t footerForeground = 14;
  int16_t footerBackground = 7;
  int16_t result = 1;     // in: the item for the bar first; out: the answer
};

// Draws the window of `items` with `title` over its top edge and `footer`
// over its bottom edge (empty: none), then by `mode`: 1 waits for one key
// and puts its code in `result`; 2 runs the menu and puts the chosen item
// (1 to n) or -1 for Esc in `result`; anything else puts 0 there.
//
// `items` is indexed from 1: items[0] is not used and must be present, so an
// item list of n items has size n + 1. A list of size below 2 is "text array
// dimensioned incorrectly". Throws WindowFault for the four descriptor
// faults. On return the cursor is back where it was, and hidden.
void ShowWindow(Console& console, WindowSpec& window,
                const std::vector<std::string>& items,
                const std::string& title, const std::string& footer);

// Reads up to three digits, echoing each at the cursor; Enter ends early,
// every other key beeps. The result is empty (Enter first) or exactly three
// digits, a shorter entry padded on the left with "0".
void ReadThreeDigits(Console& console, std::string& text);

}  // namespace brisvane
