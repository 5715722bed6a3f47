// The rules of a database check that look at a family as a whole, each a
// warning (a DateRule of research/date_rules.h), with its limits:
// - child-before-marriage: a child whose birth is surely before its
//   parents' marriage (born the day before warns, on the day does not);
// - close-siblings: two children of one family whose births are surely
//   less than kSiblingMonths months apart (a month is the same day of the
//   next month) and surely more than one day apart (twins born on the same
//   day or the next are left alone);
// - same-name-siblings: two children of one family of the same first given
//   name (its letters a to z in either case) where the younger was born on
//   or before the death (with no death date, the burial) of the elder;
// - spouses-apart: a husband and wife born surely more than kSpouseYears
//   years apart;
// - possible-duplicate: two people of the same surname Soundex code and the
//   same first given name, born in years at most kDuplicateYears apart (the
//   first year each date names), in the same place (the same four parts) or
//   with no birth place in one of them, who are not spouses, parent and
//   child or siblings of one another; reported at the later RIN;
// - unlinked: a person with no parents and no marriage, neither in the
//   person's own record nor in any family's (a link that is only damaged
//   is damage, not this).
// As the date rules, nothing is reported that the stored dates could still
// make true.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "paf/family_links.h"
#include "research/date_rules.h"

namespace brisvane {

constexpr int kSiblingMonths = 9;
constexpr int kSpouseYears = 30;
constexpr int kDuplicateYears = 2;

// What the rules compare of a person's names: the first given name as a
// number that is the same for the same text upper-cased (a to z), 0 for
// none; the Soundex code of the surname; the birth place's four
// references. Zeros for a person not written.
struct PersonNames {
  int32_t given = 0;
  std::array<char, 4> soundex{};
  int32_t birthPlace[4] = {0, 0, 0, 0};
};

// Every broken family rule, as warning lines added to `lines`; `names` by
// RIN, as many as the link records hold.
void CheckFamilies(const LinkRecords& records, const DateRecords& dates,
                   const std::vector<PersonNames>& names, const FamilyLinks& links,
                   CheckLines& lines);

}  // namespace brisvane
