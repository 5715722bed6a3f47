/*
 * Finds out how text for standard output has to be encoded: one check asks whether a terminal is
 * there, another reads the character set of the environment's locale, and that answer selects the
 * encoder function to use.
 */
#include "console/terminal_text.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstring>

#include "base/cp437.h"

namespace brisvane {

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool LocaleIsUtf8() {
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return false;  // an unknown locale is C
  const char* codeset = nl_langinfo_l(CODESET, locale);
  const bool utf8 = codeset != nullptr &&
                    (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  // The codeset string belongs to this locale object, so the comparisons have to be finished
  // before it is freed.
  freelocale(locale);
  return utf8;
}

TerminalEncoder TerminalTextEncoder(bool utf8Locale) {
  return utf8Locale ? &Cp437TextToUtf8 : &Cp437TextToAscii;
}

}  // namespace brisvane
