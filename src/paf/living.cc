/*
 * Death or burial rules a person out, a year of birth or else of christening settles the answer,
 * and only without these are the children's births searched. Dates are compared as day keys, with
 * today passed in as one.
 */
#include "paf/living.h"

#include "paf/date_span.h"
#include "paf/dates.h"

namespace brisvane {
namespace {

// A date of year 0 counts only when it shows a status word, such as STILLBORN.
bool Recorded(const PackedDate& date) {
  const StoredDate stored = StoredDateOf(date);
  return stored.year != 0 || ShowsStatusWord(stored);
}

bool AnyPlace(const int32_t (&place)[4]) {
  return place[0] != 0 || place[1] != 0 || place[2] != 0 || place[3] != 0;
}

bool HasYear(const PackedDate& date) { return Known(NamedSpanOf(date)); }

}  // namespace

int32_t TodayKey(std::string_view fixed) {
  return NamedSpanOf(EncodeDate(TodayText(fixed))).earliest;
}

bool WithinLivingYears(const PackedDate& date, int32_t today) {
  const DateSpan span = NamedSpanOf(date);
  // Strictly later: with today 3 Sep 1996 the limit is 3 Sep 1896, which fails, while a bare 1896
  // counts by its last day and passes.
  return Known(span) && int64_t(span.latest) > int64_t(today) - kLivingYears * kKeysPerYear;
}

bool PresumedLiving(const DatabaseImage& image, const FamilyLinks& links, int32_t rin,
                    int32_t today) {
  // The range is tested first, as it guards the indexing after it.
  if (rin <= 0 || size_t(rin) >= links.individualWritten.size() ||
      !links.individualWritten[size_t(rin)]) {
    return false;
  }
  const IndividualRecord& person = image.individuals[size_t(rin)];
  if (Recorded(person.deathDate) || Recorded(person.burialDate) || AnyPlace(person.deathPlace) ||
      AnyPlace(person.burialPlace)) {
    return false;
  }
  // Born 1850 but christened 1990 gives false here.
  if (HasYear(person.birthDate)) return WithinLivingYears(person.birthDate, today);
  if (HasYear(person.christeningDate)) return WithinLivingYears(person.christeningDate, today);
  for (int32_t family : LinksOf(links.spouseFamilies, size_t(rin))) {
    for (int32_t child : LinksOf(links.children, size_t(family))) {
      // One such child is enough; its christening is not consulted.
      if (WithinLivingYears(image.individuals[size_t(child)].birthDate, today)) return true;
    }
  }
  return false;
}

std::vector<bool> PresumedLivingAll(const DatabaseImage& image, const FamilyLinks& links,
                                    int32_t today) {
  std::vector<bool> living(links.individualWritten.size(), false);
  for (size_t rin = 1; rin < living.size(); ++rin) {
    living[rin] = PresumedLiving(image, links, int32_t(rin), today);
  }
  return living;
}

}  // namespace brisvane
