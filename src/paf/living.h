// The presumed living: a person with no death and no burial recorded (no
// date, not even a status word, and no place) who was born less than
// kLivingYears years before today, or, with no year of birth, christened
// then, or, with neither, had a child born then. A date known only to its
// month or year counts from its last day (ABT, BEF and AFT left out), so
// that whoever may have been born within the years is presumed living.
// A person of no dates at all is not presumed living.
#pragma once

#include <string_view>

#include <cstdint>
#include <vector>

#include "paf/database_image.h"
#include "paf/family_links.h"

namespace brisvane {

constexpr int kLivingYears = 100;

// Today as a day key (paf/date_span.h), from TodayText(fixed): the date
// `fixed` (BRISVANE_TODAY, checked at the start) when it is not empty, else
// the clock's.
int32_t TodayKey(std::string_view fixed);

// Whether a date may lie less than kLivingYears years before `today`
// (a day key): false for a date without a year.
bool WithinLivingYears(const PackedDate& date, int32_t today);

// Whether the individual of `rin` in the image is presumed living on
// `today`; its children's births are found through `links`.
bool PresumedLiving(const DatabaseImage& image, const FamilyLinks& links, int32_t rin,
                    int32_t today);

// PresumedLiving for every RIN of the image (element 0 unused; a person not
// written is false).
std::vector<bool> PresumedLivingAll(const DatabaseImage& image, const FamilyLinks& links,
                                    int32_t today);

}  // namespace brisvane
