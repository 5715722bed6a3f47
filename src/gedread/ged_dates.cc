#include "gedread/ged_dates.h"

#include <array>
#include <string>

#include "base/text.h"
#include "paf/dates.h"

namespace brisvane {
namespace {

// The words of a date, in capitals: at most kMostWords of them (a date
// of the worksheet's kind has at most six words), viewing `upper`, the
// text in capitals; `tooMany` when there are more. Filled in place (the
// words view its own text).
struct DateWords {
  static constexpr size_t kMostWords = 8;
  std::string upper;
  std::array<std::string_view, kMostWords> words;
  size_t count = 0;
  bool tooMany = false;
  size_t size() const { return count; }
  std::string_view operator[](size_t i) const { return words[i]; }
};

void Words(std::string_view text, DateWords& words) {
  words.upper.assign(text);
  for (char& c : words.upper) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  const std::string_view upper = words.upper;
  size_t from = 0;
  while (from < upper.size()) {
    while (from < upper.size() && (upper[from] == ' ' || upper[from] == '\t')) ++from;
    size_t end = from;
    while (end < upper.size() && upper[end] != ' ' && upper[end] != '\t') ++end;
    if (end == from) break;
    if (words.count == DateWords::kMostWords) {
      words.tooMany = true;
      break;
    }
    words.words[words.count++] = upper.substr(from, end - from);
    from = end;
  }
}

// A number of 1 to `digits` digits, nothing else.
bool Number(std::string_view word, size_t digits, int& value) {
  if (word.empty() || word.size() > digits) return false;
  value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

int MonthOf(std::string_view word) {
  static constexpr std::string_view kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int m = 0; m < 12; ++m) {
    if (word == kMonths[m]) return m + 1;
  }
  return 0;
}

int ModifierOf(std::string_view word) {
  if (word == "BEF") return 0;
  if (word == "ABT") return 1;
  if (word == "AFT") return 3;
  return -1;
}

// A year with its second year: "1750/51", "1750/1751", "1799/00"; the
// offset of the second year from the first (0 for a year alone).
bool YearOf(std::string_view word, int& year, int& offset) {
  const size_t slash = word.find('/');
  offset = 0;
  if (!Number(word.substr(0, slash), 4, year) || year < 1 || year > 4095) return false;
  if (slash == std::string_view::npos) return true;
  const std::string_view second = word.substr(slash + 1);
  int value = 0;
  if (!Number(second, 4, value)) return false;
  int full = value;
  if (second.size() < 4) {
    int scale = 1;
    for (size_t i = 0; i < second.size(); ++i) scale *= 10;
    full = year - year % scale + value;
    if (full <= year) full += scale;
  }
  offset = full - year;
  return offset >= 1 && offset <= 255 && full <= 4095 + 255;
}

// The words of a date of the worksheet's own kind: a modifier, a day
// ("day 5" when there is no month), a month, "in" and a year; in GEDCOM
// form (months in capitals) or the phrase form (months as "Jan").
bool PackWords(const DateWords& words, bool phrase, PackedDate& date) {
  if (words.tooMany) return false;
  size_t i = 0;
  int modifier = 2, day = 0, month = 0, year = 0, offset = 0;
  if (i < words.size() && ModifierOf(words[i]) >= 0) modifier = ModifierOf(words[i++]);
  bool dayWord = false;
  if (phrase && i < words.size() && words[i] == "DAY") {
    dayWord = true;
    ++i;
  }
  if (i + 1 < words.size() || dayWord) {
    if (i < words.size() && Number(words[i], 2, day) && day >= 1 && day <= 31) {
      ++i;
    } else if (dayWord) {
      return false;
    } else {
      day = 0;
    }
  }
  if (i < words.size() && MonthOf(words[i]) != 0) month = MonthOf(words[i++]);
  if (dayWord && month != 0) return false;
  if (day != 0 && month == 0 && !dayWord) return false;  // "5 1890" is no date
  if (phrase && dayWord && i < words.size() && words[i] == "IN") ++i;
  if (i < words.size()) {
    if (!YearOf(words[i++], year, offset)) return false;
  }
  if (i != words.size()) return false;
  if (year == 0 && (modifier != 2 || (!phrase && (day != 0 || month != 0)))) return false;
  if (year == 0 && day == 0 && month == 0) return false;
  date = PackDate(year, month, day, modifier, offset);
  return true;
}

// A status word alone ("SUBMITTED", "Not Married").
bool PackStatus(std::string_view text, PackedDate& date) {
  const std::string upper = UpperAZ(text);
  for (int code = 13; code <= 31; ++code) {
    const std::string word = DateWord(code);
    if (!word.empty() && UpperAZ(word) == upper) {
      date = PackDate(0, code, 0, 2, 0);
      return true;
    }
  }
  return false;
}

// The text of a phrase as the export writes it: the worksheet's text of
// the date without its placeholders, or a status word.
bool PackPhrase(std::string_view text, PackedDate& date) {
  if (PackStatus(text, date)) return true;
  DateWords words;
  Words(text, words);
  return PackWords(words, true, date);
}

}  // namespace

PackedDate PackDate(int year, int code, int day, int modifier, int dualOffset) {
  const uint32_t v = uint32_t(year) << 12 | uint32_t(code) << 7 | uint32_t(day) << 2 |
                     uint32_t(modifier);
  return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(dualOffset)};
}

bool PackGedcomDate(std::string_view value, std::string_view phrase, PackedDate& date) {
  date = PackedDate{};
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  if (!phrase.empty()) {
    // The phrase says what the date is; a phrase of other words is kept
    // as text with the date.
    return PackPhrase(phrase, date);
  }
  if (value.empty()) return true;
  constexpr std::string_view kGregorian = "@#DGREGORIAN@";
  if (value.substr(0, kGregorian.size()) == kGregorian) {
    value.remove_prefix(kGregorian.size());
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  } else if (!value.empty() && value.front() == '@') {
    return false;  // another calendar
  }
  // A phrase alone, and an interpreted date with its phrase: the phrase
  // says what the date is.
  const size_t open = value.find('(');
  if (open != std::string_view::npos && value.back() == ')') {
    const std::string_view inner = value.substr(open + 1, value.size() - open - 2);
    DateWords before;
    Words(value.substr(0, open), before);
    if (before.size() == 0 || before[0] == "INT") return PackPhrase(inner, date);
    return false;
  }
  DateWords words;
  Words(value, words);
  return PackWords(words, false, date);
}

}  // namespace brisvane
