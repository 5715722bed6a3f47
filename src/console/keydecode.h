// Turns what the terminal delivers into the program's key codes: typed
// characters into their code page 437 codes, the terminal's special keys
// (arrows, function keys, ...) into scan code x 256, and characters typed
// with Alt (which the terminal sends as Esc and the character) into the
// PC's Alt key codes. Pure functions and a decoder record of plain data;
// the terminal backend does the reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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

// Codes the decoder gives for Ctrl+C and Ctrl+Z typed as such (not for a
// character that merely has code page 437 code 3 or 26): the backend acts
// on them itself. No PC key has these codes.
constexpr KeyCode kKeyBreak = 0xFF03;
constexpr KeyCode kKeySuspend = 0xFF1A;

// The longest escape sequence kept, its introducer included; the rest of a
// longer one is swallowed up to its final byte.
constexpr size_t kEscapeSequenceLimit = 32;

// Where the decoder stands within one read of the terminal: in plain text,
// just after an Esc, or inside an escape sequence (introduced by "[" or
// "O"); with the bytes of a UTF-8 character begun and not yet whole.
struct KeyDecoder {
  enum class Stage : uint8_t { kText, kEsc, kSequence };
  bool utf8 = true;                 // the locale's characters are UTF-8
  char32_t highHalf[128] = {};      // otherwise the character of each byte
                                    // 0x80-0xFF in the locale, 0 for none
  Stage stage = Stage::kText;
  char sequence[kEscapeSequenceLimit] = {};
  size_t sequenceLength = 0;
  bool overlong = false;            // the sequence has outgrown `sequence`
  char32_t partial = 0;             // the UTF-8 character so far
  int partialNeed = 0;              // its continuation bytes still to come
  char32_t partialLeast = 0;        // the least character of its length
};

// Decodes one byte the terminal sent, appending the keys it completes to
// `keys` (never 0): a character (UTF-8, or the locale's single bytes), Esc
// and what follows it, an escape sequence the terminal library did not
// match (decoded by DecodeEscapeSequence, swallowed whole when it names no
// key, however long it is). A byte that is no part of a character is
// dropped and decoding goes on with the next one as usual. A control byte
// ends an escape sequence and counts on its own.
void DecodeByte(KeyDecoder& decoder, uint8_t byte, std::vector<KeyCode>& keys);

// A key the terminal library matched itself (already a key code, 0 for
// one with no code): what was pending ends as at the end of a read, then
// the key follows.
void DecodeMatchedKey(KeyDecoder& decoder, KeyCode key, std::vector<KeyCode>& keys);

// The read is over (nothing more is waiting): an Esc on its own is Esc,
// "[" or "O" alone after it are Alt keys, an escape sequence cut short is
// decoded as it stands, a character whose bytes are not all there is
// dropped. The decoder is back in plain text.
void DecodeEndOfRead(KeyDecoder& decoder, std::vector<KeyCode>& keys);

}  // namespace brisvane
