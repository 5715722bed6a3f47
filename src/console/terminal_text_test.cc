#include "console/terminal_text.h"

#include <gtest/gtest.h>

#include "testsupport/guards.h"

namespace brisvane {
namespace {

// The locale named by the environment at the time of the call, without a
// change to the program's own.
TEST(TerminalText, TheLocaleDecidesBetweenUtf8AndAscii) {
  EnvGuard lang("LANG", nullptr);
  EnvGuard ctype("LC_CTYPE", nullptr);
  const struct {
    const char* lcAll;
    bool utf8;
  } cases[] = {
      {"C.UTF-8", true}, {"C.utf8", true}, {"C", false}, {"POSIX", false},
      {"xx_YY.NOT-A-LOCALE", false},  // unknown: taken as C
  };
  for (const auto& c : cases) {
    EnvGuard all("LC_ALL", c.lcAll);
    EXPECT_EQ(LocaleIsUtf8(), c.utf8) << c.lcAll;
    const std::string shown = TerminalTextEncoder(c.utf8)("\x1b]0;x\x07 BR\x8ENDLI\r\n\f");
    EXPECT_EQ(shown, c.utf8 ? "\u2190]0;x\u2022 BRÄNDLI\r\n\f" : "?]0;x? BR?NDLI\r\n\f")
        << c.lcAll;
  }
}

}  // namespace
}  // namespace brisvane
