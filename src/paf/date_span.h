// The span of days a stored date allows, for comparing dates that are only
// partly known: a month or a year alone allows each of its days, a dual
// year both years, ABT some years either side, BEF everything before, AFT
// everything after; a date without a year, a status word and the empty
// date allow anything. Days are counted as day keys, 372 a year and 31 a
// month, so that N years (or months) later is N x 372 (or N x 31) more.
#pragma once

#include <cstdint>

#include "paf/records.h"

namespace brisvane {

constexpr int32_t kKeysPerYear = 372;
constexpr int32_t kKeysPerMonth = 31;
constexpr int kAboutYears = 5;  // ABT allows this many years either side

// A span of day keys; one that allows anything is empty (its earliest after
// its latest). Eight bytes, so that a span goes about in one register.
struct DateSpan {
  int32_t earliest = 1;
  int32_t latest = 0;
};

// Whether the span is of a date that does not allow anything.
inline bool Known(const DateSpan& span) { return span.earliest <= span.latest; }

// The day key of a day (year 1 to 4095, month 1 to 12, day 1 to 31).
inline int32_t DayKey(int year, int month, int day) {
  return int32_t(year * kKeysPerYear + (month - 1) * kKeysPerMonth + (day - 1));
}

// The year of a day key.
inline int YearOfKey(int32_t key) { return int(key / kKeysPerYear); }

// The span of a packed date.
DateSpan SpanOf(const PackedDate& date);

// The span of the days a packed date names, its BEF, ABT or AFT left out:
// the day, the month or the year (to the dual year's end).
DateSpan NamedSpanOf(const PackedDate& date);

// Whether every day `a` allows is before every day `b` allows.
inline bool SurelyBefore(const DateSpan& a, const DateSpan& b) {
  return Known(a) && Known(b) && a.latest < b.earliest;
}

// Whether every day `a` allows is more than `years` years after every day
// `b` allows.
inline bool SurelyMoreThanAfter(const DateSpan& a, const DateSpan& b, int years) {
  return Known(a) && Known(b) && int64_t(a.earliest) > int64_t(b.latest) + years * kKeysPerYear;
}

// Whether every day `a` allows is less than `years` years after every day
// `b` allows (before the Nth anniversary).
inline bool SurelyLessThanAfter(const DateSpan& a, const DateSpan& b, int years) {
  return Known(a) && Known(b) && int64_t(a.latest) < int64_t(b.earliest) + years * kKeysPerYear;
}

}  // namespace brisvane
