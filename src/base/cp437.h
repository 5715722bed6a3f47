// Code page 437, the PC character set of the screen and the database texts,
// and its conversion to and from Unicode (UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brisvane {

// The Unicode character shown for a code page 437 byte. Codes 1-31 and 127
// are their PC glyphs (1 is U+263A, 127 is U+2302), 128-255 the accented
// letters, box drawing, shades and symbols. Code 0 shows as a blank.
char32_t Cp437ToUnicode(uint8_t code);

// The code page 437 byte for a Unicode character. U+0000-U+007F are the
// same bytes; the PC glyphs of codes 1-31 and 127 and a few look-alikes
// (Greek beta for 225, micro sign for 230, ...) are accepted too. False
// when the character has no code page 437 form.
bool UnicodeToCp437(char32_t unicode, uint8_t& code);

// Every byte as its UTF-8 character. Bytes 1-31 become their glyphs, so a
// line end inside `bytes` is not a line end in the result.
std::string Cp437ToUtf8(std::string_view bytes);

// Text written as code page 437 bytes (a worksheet) as UTF-8 text: every
// byte as its character, as Cp437ToUtf8 (so a control byte in a name or a
// note becomes its PC glyph and cannot act on a terminal), except CR, LF
// and FF, which stay line ends and page breaks.
std::string Cp437TextToUtf8(std::string_view bytes);

// UTF-8 text as code page 437 bytes. Control characters and ASCII pass
// unchanged; a character with no code page 437 form, and every malformed
// UTF-8 sequence, becomes '?'.
std::string Utf8ToCp437(std::string_view utf8);

// Decodes one UTF-8 character from `text` at `pos` and moves `pos` past it.
// False (with `pos` moved one byte on) for a malformed sequence, an
// over-long form, a surrogate or a value above U+10FFFF.
bool NextUtf8(std::string_view text, size_t& pos, char32_t& unicode);

// Appends the UTF-8 form of a character.
void AppendUtf8(std::string& out, char32_t unicode);

}  // namespace brisvane
