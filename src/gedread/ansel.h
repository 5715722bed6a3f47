// ANSEL, the character set of older GEDCOM files: ASCII, spacing letters
// and signs from 0xA1 to 0xCF, and combining marks from 0xE0 on, each
// written before the letter it goes with.
#pragma once

#include <string>
#include <string_view>

namespace brisvane {

// ANSEL bytes as UTF-8 text. A mark and the letter after it become the
// precomposed letter where Unicode has one ("e" with the acute mark,
// 0xE2 0x65, is "é"); otherwise the letter is followed by the combining
// mark. A byte that is no ANSEL character becomes U+FFFD. Never fails.
std::string AnselToUtf8(std::string_view bytes);

// UTF-8 text with every letter followed by a combining mark that Unicode
// has a precomposed letter for made into that letter ("e" and U+0301 into
// "é"); everything else as it is.
std::string ComposedUtf8(std::string_view utf8);

}  // namespace brisvane
