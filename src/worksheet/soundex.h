// The sound code of a surname shown on the identification line of every
// worksheet: a capital letter and three digits, so that surnames that sound
// alike share a code. H and W count as vowels here: they separate two
// letters of one code, and both letters are coded (Ashcraft is A226).
#pragma once

#include <string>
#include <string_view>

namespace brisvane {

// The code of a surname: its first letter (a to z upper-cased; every byte
// that is not a letter A to Z is dropped) followed by the digits of the
// later letters, repeats of one code after one another written once, padded
// with "000" and cut to four characters. A surname without letters gives
// "000".
std::string SoundexCode(std::string_view surname);

// SoundexCode's characters written at `code` (room for four); returns
// their number.
size_t CopySoundexCode(std::string_view surname, char* code);

}  // namespace brisvane
