// Turns what the terminal delivers into the program's key codes: typed
// characters into their code page 437 codes, the terminal's special keys
// (arrows, function keys, ...) into scan code x 256, and characters typed
// with Alt (which the terminal sends as Esc and the character) into the
// PC's Alt key codes. Pure functions; the terminal backend does the reads.
#pragma once

#include <string_view>

#include "console/keys.h"

namespace brisvane {

// A typed character (Unicode). Enter for CR and LF, Backspace for DEL (127)
// and BS, the other control codes as they are (Tab 9, Esc 27, Ctrl+A 1,
// ...), Ctrl+Space (0) as the PC's 0x0300. Other characters become their
// code page 437 code, or 0 (no key) when the code page has none.
KeyCode DecodeCharacter(char32_t unicode);

// A special key as the terminal library reports it: `cursesKey` is its key
// number (KEY_UP, KEY_F(1), ...), `capabilityName` the terminal
// description's name for it (the library's keyname, such as "kUP5" for
// Ctrl+Up), used for keys that have no fixed number. Shifted cursor keys
// give the plain key, as on the PC. 0 for a key the program has no code for
// (and for KEY_RESIZE, which the backend handles itself).
KeyCode DecodeSpecialKey(int cursesKey, std::string_view capabilityName);

// The character that followed an Esc at once, taken as typed with Alt:
// Alt+A 0x1E00, Alt+1 0x7800 ... Alt+0 0x8100, Alt+Enter 0x1C00, ... Letters
// count in either case. 0 when it is no Alt combination of the PC keyboard;
// the backend then delivers the Esc and the character as two keys.
KeyCode DecodeAltCharacter(char32_t unicode);

// An escape sequence that the terminal description did not know, given
// without its leading Esc: the common VT and xterm forms of the cursor and
// function keys ("[A", "OA", "[1;5A", "[3~", "[15;2~", "OP", "[Z", the
// Linux console's "[[A"), with the modifier parameter as above, and the
// numeric keypad's Enter and signs in application mode ("OM" Enter, "Oj"
// *, "Ok" +, "Ol" ",", "Om" -, "Oo" /, "OX" =), should a terminal send
// them (the backend asks for the keypad's numeric mode). 0 for any other
// sequence, which the backend swallows as a whole.
KeyCode DecodeEscapeSequence(std::string_view sequence);

}  // namespace brisvane
