// The title screen drawn behind every five-item menu, and the menu footer.
#pragma once

#include <string>

#include "console/console.h"

namespace brisvane {

// Rows 1-24 of dark shade, a blank row 25, the yellow title box at rows 4-7
// from column 25 and the trademark notice at rows 20-22 from column 11. Ends
// with the colours grey on black. Overwrites the whole screen.
void DrawTitleScreen(Console& console);

// " <Character> " then the up and down arrows, "or " and the Enter symbol.
std::string MenuFooter();

// The 30-character version line of the title box.
std::string VersionLine();

}  // namespace brisvane
