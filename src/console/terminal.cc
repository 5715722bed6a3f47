// Placeholder until the ncurses backend lands.
#include "console/terminal.h"

namespace brisvane {
bool TerminalStart() { return false; }
void TerminalStop() {}
void TerminalShow(const Screen&) {}
KeyCode TerminalReadKey(const Screen&, bool) { return kKeyEsc; }
void TerminalBell() {}
}  // namespace brisvane
