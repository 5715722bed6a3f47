/*
 * Builds changed copies of byte strings: upper case for a to z alone, blanks trimmed or added on
 * the right, and numbers led by a blank or a minus sign. Bytes outside a to z, accented letters
 * included, keep their value.
 */
#include "console/text.h"

namespace brisvane {

void AppendUpperAZ(std::string& text, std::string_view part) {
  const size_t start = text.size();
  text += part;
  // Starting at the old length leaves what the caller already had in the text unchanged.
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

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string PadOrCut(std::string_view text, size_t width) {
  // substr takes what there is of a shorter text, and resize adds the blanks: "abc" at width 5
  // gets two.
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

std::string NumberValue(int64_t value) { return SignedNumber(value) + " "; }

}  // namespace brisvane
