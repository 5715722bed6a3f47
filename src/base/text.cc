/*
 * Text helpers that work on bytes, not characters: widths count bytes, and only the letters a to z
 * change case, whatever the locale. The functions returning a string build on the appending or
 * viewing ones, which spare a caller the extra string. PrintableText alone looks at UTF-8, through
 * NextUtf8.
 */
#include "base/text.h"

#include <charconv>

#include "base/cp437.h"

namespace brisvane {

// Capitalizes in place from the old end of `text`, so what stood there before keeps its case.
void AppendUpperAZ(std::string& text, std::string_view part) {
  const size_t start = text.size();
  text += part;
  for (size_t i = start; i < text.size(); ++i) {
    char& c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

std::string UpperAZ(std::string_view text) {
  std::string out;
  AppendUpperAZ(out, text);
  return out;
}

// The result points into `text`'s own bytes and is valid only as long as they are; all blanks give
// an empty view.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string TrimRight(std::string_view text) { return std::string(WithoutTrailingBlanks(text)); }

std::string PadOrCut(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string PadTo(std::string_view text, size_t width) {
  std::string out(text);
  if (out.size() < width) out.resize(width, ' ');
  return out;
}

std::string SignedNumber(int64_t value) {
  if (value < 0) return "-" + std::to_string(-value);
  return " " + std::to_string(value);
}

std::string NumberValue(int64_t value) {
  std::string text;
  AppendNumberValue(text, value);
  return text;
}

// 7 is appended as " 7 " and -5 as "-5 ".
void AppendNumberValue(std::string& text, int64_t value) {
  // The sign position, the digits (of the value's magnitude) and a blank.
  char digits[24];
  // Negating after the conversion to unsigned is defined even for the lowest int64_t, whose
  // magnitude no int64_t holds.
  uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  text += value < 0 ? '-' : ' ';
  text.append(digits, size_t(end - digits));
  text += ' ';
}

std::string PrintableText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  static constexpr char kLetters[] = "abtnvfr";  // the names of codes 7 to 13
  std::string out;
  out.reserve(text.size());
  auto hex = [&](unsigned char u) {
    out += "\\x";
    out += kHex[u >> 4];
    out += kHex[u & 15];
  };
  size_t at = 0;
  while (at < text.size()) {
    const auto u = static_cast<unsigned char>(text[at]);
    if (u >= 32 && u < 127) {
      // Doubled, so that a backslash in the text cannot be read as the start of an escape.
      if (u == '\\') out += '\\';
      out += char(u);
      ++at;
    } else if (u >= 7 && u <= 13) {
      out += '\\';
      out += kLetters[u - 7];
      ++at;
    } else if (u == 27) {
      out += "\\e";
      ++at;
    } else if (u < 128) {
      hex(u);
      ++at;
    } else {
      // A well-formed character stands, unless it is a C1 control; else
      // each byte of what was read is shown.
      size_t next = at;
      char32_t unicode = 0;
      const bool formed = NextUtf8(text, next, unicode);
      // The bytes C2 85 decode to U+0085, a C1 control, and come out as \xc2\x85; a lone C3 is
      // malformed and gives \xc3.
      if (formed && unicode > 0x9f) {
        out.append(text.substr(at, next - at));
      } else {
        for (size_t b = at; b < next; ++b) hex(static_cast<unsigned char>(text[b]));
      }
      at = next;
    }
  }
  return out;
}

}  // namespace brisvane
