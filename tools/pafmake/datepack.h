// The database maker's own date packer. It turns a date as a reader writes
// it ("ABT 5 Jan 1890", "10 Feb 1750/51", "BEF 1890", "STILLBORN") into the
// four stored bytes, straight from the fields: bytes 1-3 are one 24-bit
// number V, most significant byte first, with year in bits 23-12, month or
// status code in bits 11-7, day in bits 6-2 and modifier in bits 1-0;
// byte 4 is the dual-year offset. It shares no code with the program's
// date codec, so each can check the other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brisvane {

// Four stored date bytes.
using DateBytes = std::array<uint8_t, 4>;

// Modifier values as stored.
enum PackModifier : uint8_t {
  kPackBefore = 0,
  kPackAbout = 1,
  kPackNoModifier = 2,
  kPackAfter = 3,
};

// The fields of one stored date. `code` is 0 for no month, 1-12 for the
// months, 13-31 for the status codes.
struct DateParts {
  int year = 0;                    // 0-4095, 0 = none
  int code = 0;                    // 0-31
  int day = 0;                     // 0-31, 0 = none
  int modifier = kPackNoModifier;  // a PackModifier
  int dualYearOffset = 0;          // 0-255, 0 = none
};

// A date that the packer cannot read; `message` says why.
struct DateTextError {
  std::string message;
};

// Packs fields that are within their ranges (checked by the caller).
DateBytes PackDateParts(const DateParts& fields);

// Reads a date text into fields. Accepted, case-insensitively:
//   ""  or "-"                      the empty date (four zero bytes)
//   [BEF|ABT|AFT] [DAY] [MONTH] [YEAR[/YEAR2]]   at least one of the three;
//       a lone number is the year, a number before a month (or before
//       another number) is the day; YEAR2 may give only the last digits
//       ("1750/51"); months as "Jan" or "January"
//   a status word: SEE NOTES, SUBMITTED, CLEARED, UNCLEARED, COMPLETED,
//       CANCELLED, STILLBORN, INFANT, DNS/CAN, DNS, BIC, CHILD, Not Married
//       (codes 13-24 and 28; every other bit 0)
// Throws DateTextError for anything else or a value out of range. The raw
// form ("raw 76 20 95 00") is read by PackDateText, not here.
DateParts ParseDateParts(std::string_view text);

// ParseDateParts then PackDateParts; also takes "raw B1 B2 B3 B4" with
// four hexadecimal bytes, stored unchanged.
DateBytes PackDateText(std::string_view text);

}  // namespace brisvane
