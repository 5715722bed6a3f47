// The messages of the modes without menus: texts on standard output, and
// complaints on standard error, each "brisvane: TEXT".
#pragma once

#include <string>
#include <vector>

namespace brisvane {

// A name held in code page 437 as a message shows it (UTF-8).
std::string ShownName(const std::string& name);

// Writes `text` (--help's or --version's) on standard output; 0 when it
// went out whole, else 1 with the reason said on standard error
// ("brisvane: standard output: No space left on device").
int ShowText(const std::string& text);

// Writes "brisvane: TEXT" and a line end on standard error: the form of
// every message of the modes without menus. TEXT is shown as PrintableText
// shows it, so a path, an argument or a word of a RIN list in it cannot act
// on a terminal.
void Complain(const std::string& text);

// Complain for each of `texts` in turn, all of them sent to standard error
// at once rather than one write each.
void ComplainAll(const std::vector<std::string>& texts);

}  // namespace brisvane
