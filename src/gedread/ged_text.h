// The text of a GEDCOM file: its bytes in the character set its header
// names (HEAD.CHAR) or its byte-order mark shows, made into UTF-8 once, so
// that every later step reads one kind of text.
#pragma once

#include <string>
#include <string_view>

namespace brisvane {

// The character sets a GEDCOM file may be written in.
enum class GedcomCharset { kUtf8, kUtf16Le, kUtf16Be, kAnsel, kAscii, kAnsi, kIbmPc };

// A GEDCOM file's text as UTF-8 and what it was.
struct GedcomText8 {
  std::string owned;      // the UTF-8 text, when it had to be made
  std::string_view text;  // the text: `owned`, or the file's own bytes
  GedcomCharset charset = GedcomCharset::kUtf8;
  std::string declared;   // HEAD.CHAR as written, empty when there is none
  bool byteOrderMark = false;
};

// The value of the first "1 CHAR" line of the header of an ASCII-based
// text (blanks around it removed), empty when the first record has none.
std::string DeclaredCharset(std::string_view bytes);

// The text of a file's bytes as UTF-8, by its byte-order mark (UTF-8,
// UTF-16 of either order), else by HEAD.CHAR (UTF-8, UNICODE, ANSEL,
// ASCII, ANSI and the names of Windows-1252, IBMPC and the names of code
// page 437), else UTF-8 when the bytes are valid UTF-8 and Windows-1252
// when they are not. `bytes` must outlive the result, which may view them.
// A character that the set does not hold, or a malformed sequence, becomes
// U+FFFD. Never fails.
GedcomText8 GedcomTextAsUtf8(std::string_view bytes);

// Whether `bytes` are valid UTF-8 throughout.
bool ValidUtf8(std::string_view bytes);

}  // namespace brisvane
