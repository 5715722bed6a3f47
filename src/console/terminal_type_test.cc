#include "console/terminal_type.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

TEST(TerminalType, ChoiceOfDescription) {
  struct Case {
    const char* type;
    TerminalStartResult result;
    const char* usedType;
  };
  const Case cases[] = {
      {"xterm-256color", TerminalStartResult::kStarted, "xterm-256color"},
      {"xterm", TerminalStartResult::kStarted, "xterm"},
      {"vt100", TerminalStartResult::kStarted, "vt100"},
      // An xterm-like type the system does not describe: the fallback.
      {"xterm-brisvane-test", TerminalStartResult::kStarted, kXtermFallback},
      // Any other undescribed type, also one only like an xterm name.
      {"brisvane-test", TerminalStartResult::kUnknownType, ""},
      {"xtermish", TerminalStartResult::kUnknownType, ""},
      {"../../bin/sh", TerminalStartResult::kUnknownType, ""},
      // No cursor addressing: the menus cannot be drawn.
      {"dumb", TerminalStartResult::kCannotPlaceCursor, "dumb"},
      {"", TerminalStartResult::kNoType, ""},
  };
  for (const Case& c : cases) {
    TerminalStartOutcome outcome = ChooseTerminalType(c.type);
    EXPECT_EQ(outcome.result, c.result) << c.type;
    EXPECT_EQ(outcome.usedType, c.usedType) << c.type;
    EXPECT_EQ(outcome.type, c.type);
  }
}

}  // namespace
}  // namespace brisvane
