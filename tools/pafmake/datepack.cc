/*
 * Reads a written date into a DateParts and packs that into four bytes. PackDateText splits the
 * upper-cased text into words, copies a RAW form byte by byte, and sends anything else through
 * ParseDateParts and then PackDateParts. ParseDateParts tries the empty date and the status words
 * before it reads modifier, day, month and year from left to right. Unreadable text and
 * out-of-range values leave as a DateTextError, so PackDateParts gets values that fit their bits.
 */
#include "pafmake/datepack.h"

#include <cctype>
#include <vector>

#include "base/text.h"

namespace brisvane {
namespace {

// Status words and their codes, upper-cased.
struct StatusWord {
  const char* word;
  int code;
};
constexpr StatusWord kStatusWords[] = {
    {"SEE NOTES", 13}, {"SEE NOTE", 13},   {"SUBMITTED", 14}, {"CLEARED", 15},
    {"UNCLEARED", 16}, {"COMPLETED", 17},  {"CANCELLED", 18}, {"STILLBORN", 19},
    {"INFANT", 20},    {"DNS/CAN", 21},    {"DNS", 22},       {"BIC", 23},
    {"CHILD", 24},     {"NOT MARRIED", 28},
};

constexpr const char* kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",
                                   "MAY",     "JUNE",     "JULY",      "AUGUST",
                                   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The limit of nine digits keeps DigitsValue within an int: the largest value is 999999999. Empty
// text is refused, so "1750/" is no year word.
bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int DigitsValue(std::string_view text) {
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// 1-12 for a month name or its first three letters, else 0.
int MonthCode(std::string_view word) {
  // Shorter words match no month, so "JA" gives 0; "SEPT" fails below, being neither three letters
  // nor the full name.
  if (word.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    std::string_view full = kMonths[m];
    if (word.size() <= full.size() && full.substr(0, word.size()) == word &&
        (word.size() == 3 || word.size() == full.size())) {
      return m + 1;
    }
  }
  return 0;
}

bool IsYearWord(std::string_view word) {
  size_t slash = word.find('/');
  if (slash == std::string_view::npos) return AllDigits(word);
  return AllDigits(word.substr(0, slash)) && AllDigits(word.substr(slash + 1));
}

// The year and dual-year offset of "1750", "1750/51" or "1750/1751".
void ReadYear(std::string_view word, DateParts& fields) {
  size_t slash = word.find('/');
  std::string_view first = word.substr(0, slash);
  fields.year = DigitsValue(first);
  if (fields.year < 1 || fields.year > 4095) {
    throw DateTextError{"the year must be 1 to 4095"};
  }
  if (slash == std::string_view::npos) return;
  std::string_view second = word.substr(slash + 1);
  int second_year = DigitsValue(second);
  if (second.size() < first.size()) {
    // Only the last digits are given: they replace those of the first year,
    // moving on a century (or decade) when the result would not be later.
    int scale = 1;
    for (size_t i = 0; i < second.size(); ++i) scale *= 10;
    // For "1799/00" the scale is 100: 1799 - 99 + 0 gives 1700, which is not later than 1799, so
    // 100 is added and the offset becomes 1.
    second_year = fields.year - fields.year % scale + second_year;
    if (second_year <= fields.year) second_year += scale;
  }
  int offset = second_year - fields.year;
  // The offset must fit one byte, and 0 stands for no second year, so "1890/1890" and "1890/2200"
  // (310 years) are both refused.
  if (offset < 1 || offset > 255) {
    throw DateTextError{"the second year of a dual date must be 1 to 255 years after the first"};
  }
  fields.dualYearOffset = offset;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

DateBytes PackDateParts(const DateParts& fields) {
  // The masks stop a value that is too large from spilling into the next field, but they cut it
  // silently: year 4096 would be stored as 0. Example: 10 Feb 1750/51 gives 0x6D6000 | 0x100 |
  // 0x28 | 2 = 0x6D612A, and the offset 1 goes into the fourth byte.
  uint32_t v = (static_cast<uint32_t>(fields.year) & 0xFFF) << 12 |
               (static_cast<uint32_t>(fields.code) & 0x1F) << 7 |
               (static_cast<uint32_t>(fields.day) & 0x1F) << 2 |
               (static_cast<uint32_t>(fields.modifier) & 0x3);
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v), static_cast<uint8_t>(fields.dualYearOffset)};
}

DateParts ParseDateParts(std::string_view text) {
  std::vector<std::string> words = Words(UpperAZ(text));
  DateParts fields;
  if (words.empty() || (words.size() == 1 && words[0] == "-")) {
    fields.modifier = kPackBefore;  // the empty date is four zero bytes
    return fields;
  }
  // Joining the words with one blank lets "not  married" match. The whole text is compared, so
  // "ABT SUBMITTED" matches no status word.
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  for (const StatusWord& status : kStatusWords) {
    if (joined == status.word) {
      fields.code = status.code;
      // The default modifier would set bit 1, so it is cleared: SUBMITTED is 14 << 7 = 0x700,
      // stored as 00 07 00 00.
      fields.modifier = kPackBefore;
      return fields;
    }
  }

  size_t i = 0;
  if (words[0] == "BEF" || words[0] == "ABT" || words[0] == "AFT") {
    fields.modifier = words[0] == "BEF"   ? kPackBefore
                      : words[0] == "ABT" ? kPackAbout
                                          : kPackAfter;
    ++i;
  }
  size_t rest = words.size() - i;
  if (rest == 0 || rest > 3) {
    throw DateTextError{"not a date: \"" + std::string(text) + "\""};
  }
  // A number is the day when another item follows it.
  if (AllDigits(words[i]) && rest > 1 &&
      (MonthCode(words[i + 1]) != 0 || IsYearWord(words[i + 1]))) {
    fields.day = DigitsValue(words[i]);
    if (fields.day < 1 || fields.day > 31) throw DateTextError{"the day must be 1 to 31"};
    ++i;
  }
  if (i < words.size() && MonthCode(words[i]) != 0) {
    fields.code = MonthCode(words[i]);
    ++i;
  }
  if (i < words.size() && IsYearWord(words[i])) {
    ReadYear(words[i], fields);
    ++i;
  }
  // Each step above moves i on only if it took its word, so the word left at i is the first that
  // did not fit. "5 Foo 1890" takes 5 as the year and stops at FOO.
  if (i != words.size()) {
    throw DateTextError{"not a date: \"" + std::string(text) + "\" (\"" + words[i] +
                        "\" is no day, month or year here)"};
  }
  return fields;
}

DateBytes PackDateText(std::string_view text) {
  std::vector<std::string> words = Words(UpperAZ(text));
  // RAW has to be caught here, since ParseDateParts would refuse these five words as no date.
  if (!words.empty() && words[0] == "RAW") {
    if (words.size() != 5) throw DateTextError{"a raw date is \"raw\" and four hexadecimal bytes"};
    DateBytes bytes{};
    for (size_t k = 0; k < 4; ++k) {
      const std::string& word = words[k + 1];
      int high = word.size() == 2 ? HexDigit(word[0]) : -1;
      int low = word.size() == 2 ? HexDigit(word[1]) : -1;
      if (high < 0 || low < 0) throw DateTextError{"\"" + word + "\" is not a hexadecimal byte"};
      bytes[k] = static_cast<uint8_t>(high * 16 + low);
    }
    return bytes;
  }
  return PackDateParts(ParseDateParts(text));
}

}  // namespace brisvane
