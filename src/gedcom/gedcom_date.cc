#include "gedcom/gedcom_date.h"

#include <charconv>
#include <string_view>

#include "paf/dates.h"

namespace brisvane {
namespace {

// The fields of a packed date.
struct DateFields {
  int year = 0;
  int code = 0;  // 0 no month, 1-12 the month, 13-31 a status code
  int day = 0;
  int modifier = 2;  // 0 BEF, 1 ABT, 2 none, 3 AFT
  int dualOffset = 0;
};

DateFields FieldsOf(const PackedDate& date) {
  DateFields f;
  f.year = date[0] * 16 + date[1] / 16;
  f.code = (date[1] % 16) * 2 + date[2] / 128;
  f.day = (date[2] / 4) % 32;
  f.modifier = date[2] % 4;
  f.dualOffset = date[3];
  return f;
}

const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

int DaysInMonth(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The worksheet's text of the date, trimmed, with single blanks and the
// second year written straight after its "/".
std::string PhraseText(const PackedDate& date) {
  std::string decoded = DecodeDate(date);
  std::string text;
  for (size_t i = 0; i < decoded.size(); ++i) {
    char c = decoded[i];
    if (c == ' ') {
      bool afterSlash = !text.empty() && text.back() == '/';
      if (text.empty() || text.back() == ' ' || afterSlash) continue;
    }
    text += c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void AppendNumber(std::string& text, int number) {
  char digits[12];
  auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, end);
}

// "5 JAN 1890", "JAN 1890" or "1890" after `prefix`, without the day or
// the month when they are 0 (a day counts only with a month).
std::string CalendarDate(std::string_view prefix, const DateFields& f, bool withDay,
                         bool withDual) {
  std::string text(prefix);
  if (f.code >= 1 && f.code <= 12) {
    if (withDay && f.day != 0) {
      AppendNumber(text, f.day);
      text += ' ';
    }
    text += kMonths[f.code - 1];
    text += ' ';
  }
  AppendNumber(text, f.year);
  if (withDual) {
    int second = (f.year + 1) % 100;
    text += '/';
    text += char('0' + second / 10);
    text += char('0' + second % 10);
  }
  return text;
}

}  // namespace

std::string GedcomDate(const PackedDate& date) {
  const DateFields f = FieldsOf(date);
  if (f.code > 12) {
    std::string word = DateWord(f.code);
    return word.empty() ? "" : "(" + word + ")";
  }
  if (f.year == 0) {
    // A day or month without a year: the grammar has no form for it.
    if (f.code == 0 && f.day == 0) return "";
    return "(" + PhraseText(date) + ")";
  }
  const bool month = f.code != 0;
  const bool dayFits = f.day == 0 || (month && f.day <= DaysInMonth(f.code, f.year));
  const bool dualFits = f.dualOffset == 0 || f.dualOffset == 1;
  if (dayFits && dualFits) {
    static const char* const kPrefixes[4] = {"BEF ", "ABT ", "", "AFT "};
    return CalendarDate(kPrefixes[f.modifier], f, true, f.dualOffset == 1);
  }
  // A day without a month, a day the month does not have, or a second year
  // that is not the next: the date as far as it fits, then the whole text.
  const std::string phrase = "(" + PhraseText(date) + ")";
  if (f.modifier != 2) return phrase;
  return CalendarDate("INT ", f, dayFits, dualFits && f.dualOffset == 1) + " " + phrase;
}

std::string GedcomToday() {
  std::string today = TodayText();  // "09 Mar 1996"
  size_t start = today.size() > 1 && today[0] == '0' ? 1 : 0;
  std::string text = today.substr(start);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return text;
}

}  // namespace brisvane
