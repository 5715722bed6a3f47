#include "gedcom/gedcom_date.h"

#include <charconv>
#include <cstring>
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

// The worksheet's text of the date without its placeholders: the
// modifier (when there is a year), the day, the month, the year and the
// second year after a "/" ("ABT 5 Jan 1890/1891"). A day without a month
// reads "day 5", and "day 5 in 1890" with a year; a second year without a
// first is left out.
std::string PhraseText(const DateFields& f) {
  static constexpr std::string_view kModifiers[4] = {"BEF ", "ABT ", "", "AFT "};
  static const char* const kMonthWords[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const bool month = f.code >= 1 && f.code <= 12;
  std::string text;
  if (f.year != 0) text += kModifiers[f.modifier];
  if (f.day != 0) text += (month ? "" : "day ") + std::to_string(f.day);
  if (month) {
    if (f.day != 0) text += ' ';
    text += kMonthWords[f.code - 1];
  }
  if (f.year != 0) {
    if (f.day != 0 || month) text += f.day != 0 && !month ? " in " : " ";
    text += std::to_string(f.year);
    if (f.dualOffset != 0) text += "/" + std::to_string(f.year + f.dualOffset);
  }
  return text;
}

// "5 JAN 1890", "JAN 1890" or "1890" after `prefix`, without the day or
// the month when they are 0 (a day counts only with a month), appended to
// `text`, the year with at least `minimumYearDigits` digits (1 or 3).
// Made in a buffer on the stack and added at once.
void AppendCalendarDate(std::string& text, std::string_view prefix, const DateFields& f,
                        bool withDay, bool withDual, int minimumYearDigits) {
  char date[32];  // "ABT 31 JAN 4095/96" and the longest prefix fit
  size_t length = prefix.size();
  std::memcpy(date, prefix.data(), length);
  if (f.code >= 1 && f.code <= 12) {
    if (withDay && f.day != 0) {
      length = size_t(std::to_chars(date + length, date + sizeof date, f.day).ptr - date);
      date[length++] = ' ';
    }
    std::memcpy(date + length, kMonths[f.code - 1], 3);
    length += 3;
    date[length++] = ' ';
  }
  // 5.5.1 writes a year with three digits at least ("1 JUN 005").
  if (minimumYearDigits == 3 && f.year < 100) {
    date[length++] = '0';
    if (f.year < 10) date[length++] = '0';
  }
  length = size_t(std::to_chars(date + length, date + sizeof date, f.year).ptr - date);
  if (withDual) {
    int second = (f.year + 1) % 100;
    date[length++] = '/';
    date[length++] = char('0' + second / 10);
    date[length++] = char('0' + second % 10);
  }
  text.append(date, length);
}

constexpr std::string_view kPrefixes[4] = {"BEF ", "ABT ", "", "AFT "};

// Which parts of a date with a year the grammar holds: the day (none, or
// one its month has) and the second year (none, or the next one).
struct DateFit {
  bool day = true;
  bool dual = true;
};

DateFit FitOf(const DateFields& f) {
  const bool month = f.code != 0;
  return {f.day == 0 || (month && f.day <= DaysInMonth(f.code, f.year)),
          f.dualOffset == 0 || f.dualOffset == 1};
}

}  // namespace

void AppendGedcomDate(std::string& text, const PackedDate& date) {
  const DateFields f = FieldsOf(date);
  if (f.code > 12) {
    std::string word = DateWord(f.code);
    if (!word.empty()) text += "(" + word + ")";
    return;
  }
  if (f.year == 0) {
    // A day or month without a year: the grammar has no form for it.
    if (f.code == 0 && f.day == 0) return;
    text += "(" + PhraseText(f) + ")";
    return;
  }
  const DateFit fit = FitOf(f);
  if (fit.day && fit.dual) {
    AppendCalendarDate(text, kPrefixes[f.modifier], f, true, f.dualOffset == 1, 3);
    return;
  }
  // A day without a month, a day the month does not have, or a second year
  // that is not the next: the date as far as it fits, then the whole text.
  const std::string phrase = "(" + PhraseText(f) + ")";
  if (f.modifier == 2) {
    AppendCalendarDate(text, "INT ", f, fit.day, fit.dual && f.dualOffset == 1, 3);
    text += ' ';
  }
  text += phrase;
}

void AppendGedcom7Date(std::string& value, std::string& phrase, const PackedDate& date) {
  DateFields f = FieldsOf(date);
  if (f.code > 12) {
    phrase += DateWord(f.code);
    return;
  }
  if (f.year == 0) {
    if (f.code != 0 || f.day != 0) phrase += PhraseText(f);
    return;
  }
  const DateFit fit = FitOf(f);
  if (!fit.day || !fit.dual || f.dualOffset == 1) phrase += PhraseText(f);
  // The grammar has no dual years: the later one, the year as it is
  // counted now, stands for the date.
  if (f.dualOffset == 1) f.year += 1;
  AppendCalendarDate(value, kPrefixes[f.modifier], f, fit.day, false, 1);
}

std::string GedcomDate(const PackedDate& date) {
  std::string text;
  AppendGedcomDate(text, date);
  return text;
}

std::string GedcomToday(std::string_view fixed) {
  std::string today = TodayText(fixed);  // "09 Mar 1996"
  size_t start = today.size() > 1 && today[0] == '0' ? 1 : 0;
  std::string text = today.substr(start);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return text;
}

}  // namespace brisvane
