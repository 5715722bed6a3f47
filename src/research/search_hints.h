// Where and when to look for a missing birth, marriage or death: the
// years it can lie in, from the dates around it with the limits of the
// database check (research/date_rules.h), and the place where it most
// likely lies.
//
// A birth lies after each parent's birth by at least kYoungestParent
// years and at most kOldestMother (kOldestFather) years, not after the
// mother's death nor more than kFatherDeathYears after the father's, at
// most kChristeningYears before the christening and not after it, not
// after the person's death, burial or marriages, and kYoungestParent to
// kOldestMother (kOldestFather) years before each child's birth. A death
// lies not before the birth, the christening, the marriages or (for a
// mother) a child's birth, nor more than kFatherDeathYears before a
// father's child's birth; not after the burial and at most kBurialYears
// before it. A marriage lies not before either spouse's birth, not after
// either spouse's death, and not after the first child's birth.
//
// The likely place of an event is its own when it is recorded; else, of a
// birth, the christening's place, else the parents' marriage's, else the
// person's death's or burial's; of a death, the burial's, else the
// person's last marriage's, else the birth's or the christening's; of a
// marriage, the wife's birth or christening place, else the first child's
// birth place, else the husband's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paf/database_image.h"
#include "paf/family_links.h"

namespace brisvane {

// A range of years; an open end is the lowest or highest int.
struct YearRange {
  int from;
  int to;
};

// The event being looked for.
enum class SoughtEvent : uint8_t { kBirth, kDeath, kMarriage };

// One event to look for: what, the marriage number for a marriage, the
// years, the likely place's four references (all 0 when none), and
// whether only the place is looked for (the year is known; `years` unused).
struct SearchHint {
  SoughtEvent event = SoughtEvent::kBirth;
  int32_t marriage = 0;
  YearRange years{};
  int32_t place[4] = {0, 0, 0, 0};
  bool yearKnown = false;
};

// The years a missing birth or death of `rin`, or the missing date of
// marriage `marriage` (`rin` one of its spouses), can lie in.
YearRange BirthYears(const DatabaseImage& image, const FamilyLinks& links, int32_t rin);
YearRange DeathYears(const DatabaseImage& image, const FamilyLinks& links, int32_t rin);
YearRange MarriageYears(const DatabaseImage& image, const FamilyLinks& links, int32_t marriage);

// The hints of the person's events whose year is not known, or whose place
// is not known and has a likely place: birth, each marriage of the
// person's worksheet (`marriages`), death (unless `skipDeath`).
std::vector<SearchHint> SearchHints(const DatabaseImage& image, const FamilyLinks& links,
                                    int32_t rin, const std::vector<int32_t>& marriages,
                                    bool skipDeath);

// "birth 1840-1868 at Town, County", "death 1890 or later", "marriage 4
// 1850 or earlier", "birth in any year", "death place: Town" (the year
// known); "birth (the dates around it disagree:
// 1850-1840)". The place in code page 437.
std::string HintText(DatabaseImage& image, const SearchHint& hint);

// The place's parts that are filled in, joined by ", " (code page 437).
std::string PlaceText(DatabaseImage& image, const int32_t (&place)[4]);

// Whether a part of the place contains `upperText` (already upper-cased
// as UpperAZ does), its letters a to z compared in upper case.
bool PlaceContains(DatabaseImage& image, const int32_t (&place)[4], const std::string& upperText);

}  // namespace brisvane
