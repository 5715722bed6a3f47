/*
 * Paints the text screen from back to front: shading over rows 1 to 24, then the box and the
 * notice on top of it. The version line is made exactly as wide as the box, so it can serve as its
 * last row. The footer is only returned as text.
 */
#include "flow/title.h"

#include "console/screen.h"
#include "base/text.h"

namespace brisvane {

std::string VersionLine() {
  std::string text = "Version " BRISVANE_VERSION;
  // Half the spare width goes in front: 13 characters get (30 - 13) / 2 = 8 blanks, and the other
  // 9 end up behind.
  size_t left = (30 - text.size()) / 2;
  return PadOrCut(std::string(left, ' ') + text, 30);
}

void DrawTitleScreen(Console& console) {
  Screen& screen = console.screen;
  SetColour(screen, 7, 0);
  Locate(screen, 1, 1);
  for (int row = 1; row <= 24; ++row) {
    WriteLine(screen, std::string(80, static_cast<char>(178)));
  }
  Locate(screen, 25, 1);
  WriteText(screen, std::string(80, ' '));
  SetColour(screen, 14, 0);
  const std::string box[4] = {
      std::string(11, ' ') + "Brisvane" + std::string(11, ' '),
      "              for             ",
      " Personal Ancestral File (tm) ",
      VersionLine(),
  };
  for (int i = 0; i < 4; ++i) {
    Locate(screen, 4 + i, 25);
    WriteText(screen, box[i]);
  }
  const char* notice[3] = {
      " Personal Ancestral File and PAF are registered trademarks ",
      "          of the Corporation of the President of           ",
      "      The Church of Jesus Christ of Latter-Day Saints      ",
  };
  for (int i = 0; i < 3; ++i) {
    Locate(screen, 20 + i, 11);
    WriteText(screen, notice[i]);
  }
  SetColour(screen, 7, 0);
}

std::string MenuFooter() {
  std::string footer = " <Character> ";
  footer += static_cast<char>(24);
  footer += ' ';
  footer += static_cast<char>(25);
  footer += ' ';
  footer += "or ";
  // In code page 437 these three draw a left-pointing triangle, a line and a corner, which join
  // into one bent arrow.
  footer += static_cast<char>(17);
  footer += static_cast<char>(196);
  footer += static_cast<char>(217);
  return footer;
}

}  // namespace brisvane
