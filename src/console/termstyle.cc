/*
 * Turns display questions into plain values without keeping any state between calls. Colours and
 * character codes go through lookup tables, the cursor style comes from a difference of scan
 * lines, and the size notice is built as one sentence and then wrapped to the columns there are.
 */
#include "console/termstyle.h"

#include <string_view>

namespace brisvane {
namespace {

// Terminal colour number of each PC colour 0-7.
constexpr int kTerminalOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Stand-ins for codes 0-31, 127-175 and 224-255; the box drawing codes
// 176-223 are worked out from their shapes.
constexpr std::string_view kLowFallback = " ********o******><|!PS_|^v><L-^v";
constexpr std::string_view kHighFallback =
    "#CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--?" "?!<>";
constexpr std::string_view kGreekFallback = "aBGpSsutPOOd8fe^=+><()/=o..vn2# ";
// A table of the wrong length would shift the codes after the slip or let an index run past the
// end.
static_assert(kLowFallback.size() == 32);
static_assert(kHighFallback.size() == 49);
static_assert(kGreekFallback.size() == 32);

// Fills each line with as many words as fit; runs of blanks shrink to one, as empty words are
// skipped. The width must be at least 1, or the cutting loop would not shorten the word.
std::vector<std::string> WrapWords(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    while (word.size() > width) {  // a word longer than the line is cut
      // The line begun so far goes out first to keep the order. The clear is needed because a
      // moved-from string has no specified content.
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

TerminalColour PcToTerminalColour(int pc, int terminalColours) {
  pc &= 15;
  TerminalColour result;
  // The two numberings swap the red and blue bits: brown, 6 (110), becomes 3 (011).
  result.colour = kTerminalOfPc[pc & 7];
  if (pc >= 8) {
    if (terminalColours >= 16) {
      result.colour += 8;
    } else {
      result.bold = true;
    }
  }
  return result;
}

// Both ends count, so a difference of 2 is three lines: 5 to 7 gives 1, 6 to 7 gives 3.
int CursorStyleNumber(int start, int stop) { return stop - start >= 2 ? 1 : 3; }

std::vector<std::string> SmallTerminalNotice(int columns, int rows) {
  // WrapWords needs a width of 1 or more; the text still names the count that was passed in.
  size_t width = columns < 1 ? 1 : static_cast<size_t>(columns);
  std::string text = "Brisvane needs a terminal of at least 80 columns and 25 rows. This one has " +
                     std::to_string(columns) + " columns and " + std::to_string(rows) +
                     " rows: please make it larger.";
  return WrapWords(text, width);
}

char Cp437AsciiFallback(uint8_t code) {
  if (code < 32) return kLowFallback[code];
  if (code < 127) return static_cast<char>(code);
  if (code < 176) return kHighFallback[code - 127];
  if (code >= 224) return kGreekFallback[code - 224];
  switch (code) {
    case 176: case 177: case 178: case 219: case 220: case 221: case 222: case 223:
      return '#';
    case 179: case 186:
      return '|';
    case 196:
      return '-';
    case 205:
      return '=';
    default:
      return '+';
  }
}

}  // namespace brisvane
