/*
 * Picks the terminal description for the menus by looking names up in terminfo. ChooseTerminalType
 * asks DescribeTerminalType about the type itself and, if that is missing and starts with
 * "xterm-", about the fallback; the last answer decides the outcome. The lookups work through the
 * library's global cur_term, which is put back each time.
 */
#include "console/terminal_type.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
// Last of all: its capability macros (columns, lines, ...) take over
// ordinary names.
#include <term.h>
#include <unistd.h>

namespace brisvane {

TypeDescription DescribeTerminalType(const std::string& type) {
  int error = 0;
  TERMINAL* before = cur_term;
  // With an error pointer given, setupterm reports a failed lookup by its return value; with a
  // null one it would print a message and exit.
  if (setupterm(type.c_str(), STDOUT_FILENO, &error) != OK) {
    set_curterm(before);
    return TypeDescription::kMissing;
  }
  const char* addressing = tigetstr("cup");
  // tigetstr gives null for an absent capability and -1 for a name that is no string capability.
  // The result is kept as a bool because the string goes away with the description.
  const bool places = addressing != nullptr && addressing != reinterpret_cast<const char*>(-1);
  // set_curterm returns the terminal it replaces, here the one setupterm made, so that one is
  // freed and not the earlier one.
  del_curterm(set_curterm(before));
  return places ? TypeDescription::kUsable : TypeDescription::kNoCursorAddressing;
}

TerminalStartOutcome ChooseTerminalType(std::string_view type) {
  TerminalStartOutcome outcome;
  outcome.type = type;
  if (type.empty()) {
    outcome.result = TerminalStartResult::kNoType;
    return outcome;
  }
  outcome.usedType = type;
  TypeDescription description = DescribeTerminalType(outcome.usedType);
  if (description == TypeDescription::kMissing && type.starts_with("xterm-")) {
    outcome.usedType = kXtermFallback;
    description = DescribeTerminalType(outcome.usedType);
  }
  switch (description) {
    case TypeDescription::kMissing:
      outcome.result = TerminalStartResult::kUnknownType;
      outcome.usedType.clear();
      break;
    case TypeDescription::kNoCursorAddressing:
      outcome.result = TerminalStartResult::kCannotPlaceCursor;
      break;
    case TypeDescription::kUsable:
      outcome.result = TerminalStartResult::kStarted;
      break;
  }
  return outcome;
}

}  // namespace brisvane
