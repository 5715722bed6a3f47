// The terminal type the menus run on: the system's terminal description of
// TERM, a fallback for a type it has none of, or why the menus cannot run.
#pragma once

#include <string>
#include <string_view>

namespace brisvane {

// How a start of the terminal went.
enum class TerminalStartResult {
  kStarted,            // the terminal is ours
  kNotATerminal,       // standard input or output is no terminal
  kNoType,             // TERM is not set, or empty
  kUnknownType,        // no terminal description of that name
  kCannotPlaceCursor,  // the description has no cursor addressing (dumb)
};

// The result, the terminal type asked for (TERM) and the one whose
// description is used (another than `type` for a fallback, empty when there
// is none).
struct TerminalStartOutcome {
  TerminalStartResult result = TerminalStartResult::kNotATerminal;
  std::string type;
  std::string usedType;
};

// The description used for an "xterm-..." type that the system has no
// description of: the abilities every xterm-like terminal has.
constexpr const char* kXtermFallback = "xterm-256color";

// What the system's terminal descriptions say of a terminal type.
enum class TypeDescription { kMissing, kNoCursorAddressing, kUsable };

// Looks `type` up in the system's terminal descriptions, without touching
// the terminal: the description is read and let go again.
TypeDescription DescribeTerminalType(const std::string& type);

// The description to use for the terminal type `type` (TERM): its own when
// it has one; for an "xterm-..." type without one, kXtermFallback's; kNoType
// for an empty type, kUnknownType when no description is found,
// kCannotPlaceCursor when the one found has no cursor addressing, kStarted
// otherwise (the start is then up to the terminal backend).
TerminalStartOutcome ChooseTerminalType(std::string_view type);

}  // namespace brisvane
