// Text for a terminal that the screen model does not draw: the worksheets
// of the batch mode when its standard output is a terminal. Such text is
// written in the user's locale's character set, and no byte of it may act
// on the terminal: a control byte of a name or a note (ESC, BEL) is shown as
// its PC glyph, or as '?' where the locale cannot show that.
#pragma once

#include <string>
#include <string_view>

namespace brisvane {

// Whether standard output is a terminal.
bool StandardOutputIsTerminal();

// Whether the locale the environment names (LC_ALL, LC_CTYPE, LANG) has
// UTF-8 as its character set. Changes no locale of the program.
bool LocaleIsUtf8();

// Code page 437 worksheet text for a terminal: as UTF-8 (Cp437TextToUtf8)
// for a UTF-8 locale, else as ASCII (Cp437TextToAscii); CR, LF and FF stay.
using TerminalEncoder = std::string (*)(std::string_view);
TerminalEncoder TerminalTextEncoder(bool utf8Locale);

}  // namespace brisvane
