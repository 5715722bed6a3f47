// Packed dates: three bytes holding year (12 bits), month or status code (5),
// day (5) and modifier (2, 0 BEF 1 ABT 2 none 3 AFT), most significant byte
// first, and a fourth byte with the dual-year offset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"
#include "paf/records.h"

namespace brisvane {

// The fields of a packed date as stored.
struct StoredDate {
  int year = 0;        // 1 to 4095; 0 = no year
  int dateCode = 0;    // 0 no month, 1-12 a month, 13-31 a status code
  int day = 0;         // 1 to 31; 0 = no day
  int modifier = 2;    // 0 BEF, 1 ABT, 2 none, 3 AFT
  int dualOffset = 0;  // the second year is year + dualOffset; 0 = none
};

// The fields of the first three bytes of a packed date, and a dual-year
// offset of `dual`.
inline StoredDate StoredDateOf(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t dual) {
  return {b1 * 16 + b2 / 16, (b2 % 16) * 2 + b3 / 128, (b3 / 4) % 32, b3 % 4, dual};
}

// The fields of `date`.
inline StoredDate StoredDateOf(const PackedDate& date) {
  return StoredDateOf(date[0], date[1], date[2], date[3]);
}

// Whether status code `code` (13 to 31) has a word.
bool StatusCodeHasWord(int code);

// Whether the date is shown as a status word alone (" SUBMITTED"): a code of
// 13 to 31 that has a word. Other codes above 12 show as the empty date.
inline bool ShowsStatusWord(const StoredDate& parts) {
  return parts.dateCode > 12 && StatusCodeHasWord(parts.dateCode);
}

// The display text of a packed date, always beginning with a blank:
// " ABT  5 Jan 1890", " ___ ____ _____", " SUBMITTED". `bytes` has 4
// characters, or 3 (then no dual year).
std::string DecodeDate(std::string_view bytes);
std::string DecodeDate(const PackedDate& date);

// DecodeDate's text appended to `text`.
void AppendDecodedDate(std::string& text, std::string_view bytes);
void AppendDecodedDate(std::string& text, const PackedDate& date);
void PutDecodedDate(ShortText& text, const PackedDate& date);

// The room DecodeDate's text is written in, with some to spare.
inline constexpr size_t kDecodedDateRoom = 48;

// DecodeDate's text written at `at`, which has room for kDecodedDateRoom
// bytes (some past the text's end may be written); returns the text's end.
char* CopyDecodedDate(char* at, const PackedDate& date);

// The packed date of a typed date text (never empty). Never fails. The first
// number is the day and the next the year; a text whose only number has no
// blank after it ("1890", "ABT 1890", "5") gives a year when the number is
// above 31, else a day. Month and status words and BEF/ABT/AFT are found
// anywhere in the text; the fourth byte is always 0.
PackedDate EncodeDate(std::string_view text);

// Today's date as "09 Mar 1996": the date `fixed` when it is not empty (a
// date that IsFixedToday takes: BRISVANE_TODAY, for reproducible output),
// else the local clock's.
std::string TodayText(std::string_view fixed);

// Whether `text` is a real date written MM-DD-YYYY (a month 01-12 and a day
// the month has), as BRISVANE_TODAY must be.
bool IsFixedToday(std::string_view text);

// Today's date for a given "MM-DD-YYYY" text (TodayText uses the clock).
std::string DateTextFromSystemDate(std::string_view mmddyyyy);

// The month abbreviation (1-12) or status word (13-24, 28) of a code;
// empty for every other code.
std::string DateWord(int32_t code);

// Bit-text helpers: a byte as eight "0"/"1" characters; a bit text of up to
// 16 characters as a 16-bit word; a bit text of 1-12 characters as a number
// (digits other than 0 and 1 count their value; a sum past 32767 throws
// RunError 6).
std::string ByteToBits(int16_t value);
uint16_t BitsToWord(std::string_view bits);
int16_t BitsToNumber(std::string_view bits);

}  // namespace brisvane
