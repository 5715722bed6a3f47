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

// Whether every byte of `bytes` is printable ASCII (32 to 126): text that
// is the same in code page 437 and in UTF-8 and holds no control code.
bool IsPrintableAscii(std::string_view bytes);

// Cp437ToUtf8's text appended to `out`, without a string of its own.
void AppendCp437ToUtf8(std::string& out, std::string_view bytes);

// Text written as code page 437 bytes (a worksheet) as UTF-8 text: every
// byte as its character, as Cp437ToUtf8 (so a control byte in a name or a
// note becomes its PC glyph and cannot act on a terminal), except CR, LF
// and FF, which stay line ends and page breaks.
std::string Cp437TextToUtf8(std::string_view bytes);

// The same conversion in place, of the bytes of `text` from `from` on
// (those before it are left as they are); text that needs no change (plain
// ASCII and line ends) is neither copied nor moved.
void Cp437TextToUtf8InPlace(std::string& text, size_t from = 0);

// The offset of the first control code (a byte below 32) of `bytes` in
// [from, to), or `to` (at most the size) when there is none.
size_t FirstControlCode(std::string_view bytes, size_t from, size_t to);

// UTF-8 text as code page 437 bytes. Control characters and ASCII pass
// unchanged; a character with no code page 437 form, and every malformed
// UTF-8 sequence, becomes '?'.
std::string Utf8ToCp437(std::string_view utf8);

// Worksheet text for a terminal whose locale is not UTF-8: ASCII, with CR,
// LF and FF kept and every other byte that is not printable ASCII (control
// bytes, accented letters, box drawing) as '?', so that no byte of the
// text acts on the terminal and no byte is taken for part of a character.
std::string Cp437TextToAscii(std::string_view bytes);

// The capital of a code page 437 letter as the worksheet writes surnames:
// a-z as A-Z; each small accented letter that code page 437 holds as a
// capital too becomes it (ä Ä, ö Ö, ü Ü, é É, å Å, æ Æ, ç Ç, ñ Ñ); the others
// become their plain capital, as the DOS upper-case table of code page 437
// has them (à á â A, è ê ë E, ì í î ï I, ò ó ô O, ù ú û U, ÿ Y). Every other
// code (ß, capitals, symbols) is unchanged.
uint8_t Cp437Capital(uint8_t code);

// The code that a name letter is compared as when names are matched
// ignoring case: Cp437Capital where the capital is the same letter (a-z and
// the accented pairs above), else the code itself, so that à matches only à.
uint8_t Cp437CaseFold(uint8_t code);

// `text` with each byte as Cp437Capital gives it.
std::string Cp437Capitals(std::string_view text);

// The character set a name such as "cp437" or "UTF-8" (any case) stands
// for: `utf8` true for "utf-8" and "utf8", false for "cp437", "ibm437" and
// "437". False for any other name.
bool EncodingNamed(std::string_view name, bool& utf8);

// Decodes one UTF-8 character from `text` at `pos` and moves `pos` past it.
// False (with `pos` moved one byte on) for a malformed sequence, an
// over-long form, a surrogate or a value above U+10FFFF.
bool NextUtf8(std::string_view text, size_t& pos, char32_t& unicode);

// Appends the UTF-8 form of a character.
void AppendUtf8(std::string& out, char32_t unicode);

}  // namespace brisvane
