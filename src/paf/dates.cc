#include "paf/dates.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/runerror.h"
#include "base/text.h"

namespace brisvane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at the start of `text`: digits, an optional decimal
// point with digits and an optional exponent ("E", optional sign, digits);
// reading stops at the first character that cannot continue it.
double LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  double value = 0;
  std::from_chars(text.data(), text.data() + i, value, std::chars_format::fixed);
  if (i < text.size() && text[i] == 'E') {
    size_t j = i + 1;
    bool negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negative = text[j] == '-';
      ++j;
    }
    int exponent = 0;
    while (j < text.size() && IsDigit(text[j])) {
      if (exponent < 10000) exponent = exponent * 10 + (text[j] - '0');
      ++j;
    }
    value *= std::pow(10.0, negative ? -exponent : exponent);
  }
  return value;
}

// A number rounded to the nearest integer (halves to even) and put into a
// field of `bits` bits; a value that does not fit gives 0.
int FieldValue(double value, int bits) {
  double rounded = std::nearbyint(value);  // default rounding: halves to even
  if (!(rounded >= 0) || rounded >= double(1 << bits)) return 0;
  return int(rounded);
}

bool Contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

int MonthCode(std::string_view upper) {
  static const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int m = 0; m < 12; ++m) {
    if (Contains(upper, kMonths[m])) return m + 1;
  }
  if (Contains(upper, "SEENOTE") || Contains(upper, "SEE NOTE")) return 13;
  return 0;
}

int ModifierCode(std::string_view upper) {
  if (Contains(upper, "BEF")) return 0;
  if (Contains(upper, "ABT")) return 1;
  if (Contains(upper, "AFT")) return 3;
  return 2;
}

// The largest day number; a lone number above it is taken as a year.
constexpr int kLastDay = 31;

// Day and year of an upper-cased date text. The day is the first number,
// ended by a blank, and the year the next number. A text whose first number
// has no blank after it holds one number only: it is the year when above 31,
// else the day.
void DayAndYear(std::string_view u, int& day, int& year) {
  day = 0;
  year = 0;
  size_t d = 0;
  while (d < u.size() && !IsDigit(u[d])) ++d;
  if (d == u.size()) return;
  size_t f = u.find(' ', d);
  if (f == std::string_view::npos) {
    double value = LeadingNumber(u.substr(d));
    if (std::nearbyint(value) > kLastDay) {
      year = FieldValue(value, 12);
    } else {
      day = FieldValue(value, 5);
    }
    return;
  }
  day = FieldValue(LeadingNumber(u.substr(d, f - d)), 5);
  size_t p = f + 1;
  while (p < u.size() && !IsDigit(u[p])) ++p;
  if (p >= u.size()) return;
  // The number at p ends at the next blank or "/", or at the end.
  year = FieldValue(LeadingNumber(u.substr(p)), 12);
}

}  // namespace

namespace {

// A word of the dates (a month abbreviation or a status word, 11 bytes at
// most) in a field of 12 bytes, zeros after it, to be copied whole.
struct DateWordField {
  char bytes[12] = {};
  uint8_t length = 0;
};

constexpr DateWordField WordField(std::string_view word) {
  DateWordField field;
  for (size_t i = 0; i < word.size(); ++i) field.bytes[i] = word[i];
  field.length = static_cast<uint8_t>(word.size());
  return field;
}

constexpr DateWordField kDateWords[29] = {
    WordField(""),          WordField("Jan"),       WordField("Feb"),
    WordField("Mar"),       WordField("Apr"),       WordField("May"),
    WordField("Jun"),       WordField("Jul"),       WordField("Aug"),
    WordField("Sep"),       WordField("Oct"),       WordField("Nov"),
    WordField("Dec"),       WordField("SEE NOTES"), WordField("SUBMITTED"),
    WordField("CLEARED"),   WordField("UNCLEARED"), WordField("COMPLETED"),
    WordField("CANCELLED"), WordField("STILLBORN"), WordField("INFANT"),
    WordField("DNS/CAN"),   WordField("DNS"),       WordField("BIC"),
    WordField("CHILD"),     WordField(""),          WordField(""),
    WordField(""),          WordField("Not Married")};

// The word of a code (1-12 a month, 13-24 and 28 a status), empty for
// every other code.
const DateWordField& DateWordOf(int32_t code) {
  return kDateWords[code >= 0 && code <= 28 ? code : 0];
}

// DateWord without a copy.
std::string_view DateWordText(int32_t code) {
  const DateWordField& word = DateWordOf(code);
  return {word.bytes, word.length};
}

char* CopyWord(char* at, const DateWordField& word) {
  return CopyFirst<sizeof word.bytes>(at, word.bytes, word.length);
}

// The two digits of every number from 0 to 99, one after another.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// The digits of a number from 0 to 99 at `at`, two of them with
// `bothDigits` (a leading zero included); returns their end.
char* CopyPair(char* at, unsigned value, bool bothDigits) {
  if (bothDigits || value >= 10) {
    std::memcpy(at, kDigitPairs.data() + 2 * value, 2);
    return at + 2;
  }
  *at = static_cast<char>('0' + value);
  return at + 1;
}

// The decimal digits of a number from 0 to 9999 at `at`; returns their end.
char* CopyDigits(char* at, unsigned value) {
  if (value < 100) return CopyPair(at, value, false);
  at = CopyPair(at, value / 100, false);
  return CopyPair(at, value % 100, true);
}

// The room a date text is put together in, with room to spare: the longest
// text, " BEF  31 Jan 4095/ 4350", has 23 bytes, a status word stands alone
// (" Not Married", 12), and a word is copied in 12 whatever its length.
constexpr size_t kDateRoom = 48;

// The text of the date bytes at `at` (room for kDateRoom bytes); returns
// its end. `dualOffset` is the fourth byte (0 for none).
char* CopyDate(char* at, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t dualOffset) {
  const StoredDate f = StoredDateOf(b1, b2, b3, 0);
  // Every number is a blank and its digits: the day (below 32) and the
  // years (below 4351).
  if (f.dateCode > 12) {
    // A status word alone; no word begins with a blank.
    const DateWordField& word = DateWordOf(f.dateCode);
    if (word.length == 0) return CopyText(at, " ___ ____ _____");
    *at++ = ' ';
    return CopyWord(at, word);
  }
  // The modifier comes first when there is a year; it begins with no
  // blank, so the text then gets one before it.
  static constexpr DateWordField kPrefix[4] = {WordField(" BEF "), WordField(" ABT "),
                                               WordField(""), WordField(" AFT ")};
  if (f.year != 0) at = CopyWord(at, kPrefix[f.modifier]);
  if (f.day != 0) {
    *at++ = ' ';
    at = CopyDigits(at, unsigned(f.day));
    *at++ = ' ';
  } else {
    at = CopyText(at, " ___ ");
  }
  at = f.dateCode != 0 ? CopyWord(at, DateWordOf(f.dateCode)) : CopyText(at, "____");
  if (f.year != 0) {
    *at++ = ' ';
    at = CopyDigits(at, unsigned(f.year));
  } else {
    at = CopyText(at, " _____");
  }
  if (dualOffset != 0) {
    at = CopyText(at, "/ ");
    at = CopyDigits(at, unsigned(f.year + dualOffset));
  }
  return at;
}

void PutDate(ShortText& text, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t dualOffset) {
  if (char* at = RoomFor(text, kDateRoom)) EndAt(text, CopyDate(at, b1, b2, b3, dualOffset));
}

}  // namespace

std::string DateWord(int32_t code) { return std::string(DateWordText(code)); }

bool StatusCodeHasWord(int code) { return DateWordOf(code).length != 0; }

void PutDecodedDate(ShortText& text, const PackedDate& date) {
  PutDate(text, date[0], date[1], date[2], date[3]);
}

char* CopyDecodedDate(char* at, const PackedDate& date) {
  static_assert(kDateRoom == kDecodedDateRoom);
  return CopyDate(at, date[0], date[1], date[2], date[3]);
}

void AppendDecodedDate(std::string& text, std::string_view bytes) {
  auto byteAt = [&](size_t i) -> uint8_t {
    return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0;
  };
  ShortText date;
  PutDate(date, byteAt(0), byteAt(1), byteAt(2), byteAt(3));
  text += TextOf(date);
}

void AppendDecodedDate(std::string& text, const PackedDate& date) {
  ShortText decoded;
  PutDecodedDate(decoded, date);
  text += TextOf(decoded);
}

std::string DecodeDate(std::string_view bytes) {
  std::string text;
  AppendDecodedDate(text, bytes);
  return text;
}

std::string DecodeDate(const PackedDate& date) {
  std::string text;
  AppendDecodedDate(text, date);
  return text;
}

PackedDate EncodeDate(std::string_view text) {
  std::string u = UpperAZ(text);
  int day = 0;
  int year = 0;
  DayAndYear(u, day, year);
  int code = MonthCode(u);
  int modifier = ModifierCode(u);
  PackedDate date{};
  date[0] = uint8_t(year >> 4);
  date[1] = uint8_t(((year & 15) << 4) | (code >> 1));
  date[2] = uint8_t(((code & 1) << 7) | (day << 2) | modifier);
  date[3] = 0;
  return date;
}

std::string DateTextFromSystemDate(std::string_view mmddyyyy) {
  char t[10];  // the text cut or padded with blanks to ten characters
  for (size_t i = 0; i < sizeof t; ++i) t[i] = i < mmddyyyy.size() ? mmddyyyy[i] : ' ';
  int month = 0;
  for (size_t i = 0; i < 2 && IsDigit(t[i]); ++i) month = month * 10 + (t[i] - '0');
  std::string text(t + 3, 2);
  text += ' ';
  text += DateWordText(month);
  text += ' ';
  text.append(t + 6, 4);
  return text;
}

namespace {

// Whether a text is a real date written MM-DD-YYYY: a month 01-12, a day
// that the month has (leap years as in the Gregorian calendar), a year from
// 0001.
bool IsSystemDate(std::string_view t) {
  if (t.size() != 10 || t[2] != '-' || t[5] != '-') return false;
  for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!IsDigit(t[i])) return false;
  }
  int month = (t[0] - '0') * 10 + (t[1] - '0');
  int day = (t[3] - '0') * 10 + (t[4] - '0');
  int year = 0;
  for (int i = 6; i < 10; ++i) year = year * 10 + (t[i] - '0');
  if (month < 1 || month > 12 || day < 1 || year < 1) return false;
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && !leap) return day <= 28;
  return day <= kDays[month - 1];
}

}  // namespace

bool IsFixedToday(std::string_view text) { return IsSystemDate(text); }

std::string TodayText(std::string_view fixed) {
  if (IsSystemDate(fixed)) return DateTextFromSystemDate(fixed);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%m-%d-%Y", &local);
  return DateTextFromSystemDate(buffer);
}

std::string ByteToBits(int16_t value) {
  int n = value;
  std::string bits;
  for (int weight = 128; weight >= 1; weight /= 2) {
    if (n >= weight) {
      bits += '1';
      n -= weight;
    } else {
      bits += '0';
    }
  }
  return bits;
}

uint16_t BitsToWord(std::string_view bits) {
  if (bits.size() > 16) bits = bits.substr(bits.size() - 16);
  std::string padded = std::string(16 - bits.size(), '0') + std::string(bits);
  uint16_t word = 0;
  for (size_t i = 0; i < 16; ++i) {
    if (padded[i] == '1') word = uint16_t(word | (0x8000u >> i));
  }
  return word;
}

int16_t BitsToNumber(std::string_view bits) {
  // Digits other than 0 and 1 count their value, so a long text of them can
  // pass the 16-bit range: that is an overflow.
  int64_t sum = 0;
  size_t n = bits.size();
  for (size_t i = 0; i < n; ++i) {
    if (!IsDigit(bits[i]) || bits[i] == '0') continue;
    size_t power = n - 1 - i;
    if (power > 15) throw RunError{kErrOverflow, "bit text too long"};
    sum += int64_t(bits[i] - '0') << power;
    if (sum > 32767) throw RunError{kErrOverflow, "bit text too large"};
  }
  return int16_t(sum);
}

}  // namespace brisvane
