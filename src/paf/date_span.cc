/*
 * Turns a packed date into the range of day keys it allows: NamedSpan takes the days named, and
 * SpanOf widens them by the modifier.
 */
#include "paf/date_span.h"

#include <limits>

#include "paf/dates.h"

namespace brisvane {
namespace {

DateSpan NamedSpan(const StoredDate& stored) {
  DateSpan span;
  if (stored.year == 0 || stored.dateCode > 12) return span;
  const int lastYear = stored.year + stored.dualOffset;
  if (stored.dateCode == 0) {
    span.earliest = DayKey(stored.year, 1, 1);
    span.latest = DayKey(lastYear, 12, 31);
  } else if (stored.day == 0) {
    // Day 31 serves for every month, as keys give each month 31 days. June 1911 runs from 711047
    // to 711077.
    span.earliest = DayKey(stored.year, stored.dateCode, 1);
    span.latest = DayKey(lastYear, stored.dateCode, 31);
  } else {
    span.earliest = DayKey(stored.year, stored.dateCode, stored.day);
    span.latest = DayKey(lastYear, stored.dateCode, stored.day);
  }
  return span;
}

}  // namespace

DateSpan NamedSpanOf(const PackedDate& date) { return NamedSpan(StoredDateOf(date)); }

DateSpan SpanOf(const PackedDate& date) {
  const StoredDate stored = StoredDateOf(date);
  DateSpan span = NamedSpan(stored);
  // An empty span must return here: BEF would lower its earliest below its latest of 0 and make it
  // look known.
  if (!Known(span)) return span;
  switch (stored.modifier) {
    case 0: span.earliest = std::numeric_limits<int32_t>::min(); break;  // BEF
    case 1:                                                              // ABT
      span.earliest = span.earliest - kAboutYears * kKeysPerYear;
      span.latest = span.latest + kAboutYears * kKeysPerYear;
      break;
    case 3: span.latest = std::numeric_limits<int32_t>::max(); break;  // AFT
    default: break;
  }
  return span;
}

}  // namespace brisvane
