// The Individual Search form: its layout, the one-line field editor and the
// field loop that turns each field's text into a search criterion.
#pragma once

#include "console/console.h"

namespace brisvane {

// Clears the screen in the current colours and writes the form's 21 lines
// of labels and rules from row 1. Also frames the individual display.
void DrawSearchForm(Console& console);

}  // namespace brisvane
