#include "worksheet/soundex.h"

#include <cstring>

namespace brisvane {
namespace {

// The code of a capital letter: '1' to '6', or 0 for a separator (the
// vowels, H, W and Y).
char LetterCode(char letter) {
  switch (letter) {
    case 'B': case 'F': case 'P': case 'V':
      return '1';
    case 'C': case 'G': case 'J': case 'K':
    case 'Q': case 'S': case 'X': case 'Z':
      return '2';
    case 'D': case 'T':
      return '3';
    case 'L':
      return '4';
    case 'M': case 'N':
      return '5';
    case 'R':
      return '6';
    default:
      return 0;
  }
}

}  // namespace

size_t CopySoundexCode(std::string_view surname, char* code) {
  // The letters one after another, each compared with the letter before it
  // as that letter was coded, dropped or not; four characters are enough.
  size_t size = 0;
  char before = 0;
  for (char c : surname) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') continue;
    if (before == 0) {
      code[size++] = c;
    } else {
      char digit = LetterCode(c);
      if (digit != 0 && digit != LetterCode(before)) code[size++] = digit;
    }
    before = c;
    if (size == 4) return size;
  }
  if (size == 0) {  // no letter: the padding alone
    std::memcpy(code, "000", 3);
    return 3;
  }
  while (size < 4) code[size++] = '0';
  return size;
}

std::string SoundexCode(std::string_view surname) {
  char code[4];
  return std::string(code, CopySoundexCode(surname, code));
}

}  // namespace brisvane
