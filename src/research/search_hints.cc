/*
 * Works out, for one person, which events lack a year or a place, the years each can lie in and
 * where to look first. A year range starts open at both ends, and each dated neighbour (parents,
 * spouses, children, the person's other events) can only narrow it, so the order of the steps does
 * not matter. SearchHints joins such a range with the first usable place from a ranked list, and
 * HintText turns the result into words. The database image and the family links are indexed by the
 * same record and marriage numbers, so both must come from the same database.
 */
#include "research/search_hints.h"

#include <algorithm>
#include <climits>

#include "base/text.h"
#include "paf/date_span.h"
#include "paf/dates.h"
#include "paf/people_set.h"
#include "research/date_rules.h"

namespace brisvane {
namespace {

constexpr YearRange kAnyYear = {INT_MIN, INT_MAX};

// The extreme keys mark a side on which a date sets no limit; no year may be worked out from them.
bool Finite(int32_t key) { return key != INT32_MIN && key != INT32_MAX; }

// The range ends no earlier than `years` after the earliest day `date`
// allows.
void AtLeast(YearRange& range, const PackedDate& date, int years) {
  // The earliest day counts here and the latest in AtMost, so a vague date bounds loosely: a
  // father born ABT 1800 gives 1807 to 1885, not 1812 to 1880. An unknown date leaves the range as
  // it was.
  const DateSpan span = SpanOf(date);
  if (Known(span) && Finite(span.earliest)) {
    range.from = std::max(range.from, YearOfKey(span.earliest) + years);
  }
}

// The range ends no later than `years` after the latest day `date` allows.
void AtMost(YearRange& range, const PackedDate& date, int years) {
  const DateSpan span = SpanOf(date);
  if (Known(span) && Finite(span.latest)) {
    range.to = std::min(range.to, YearOfKey(span.latest) + years);
  }
}

// Unchecked: `rin` must be a record held in the image, so callers rule out 0 first.
const IndividualRecord& Person(const DatabaseImage& image, int32_t rin) {
  return image.individuals[size_t(rin)];
}

// Each child of each marriage of `rin`.
template <typename Visit>
void EachChild(const FamilyLinks& links, int32_t rin, Visit visit) {
  // A child met through two marriages is visited twice, which does no harm to a minimum or
  // maximum.
  for (int32_t family : LinksOf(links.spouseFamilies, size_t(rin))) {
    for (int32_t child : LinksOf(links.children, size_t(family))) visit(child);
  }
}

bool AnyPart(const int32_t (&place)[4]) {
  return place[0] != 0 || place[1] != 0 || place[2] != 0 || place[3] != 0;
}

// Copies the first of `places` that has a part.
void FirstPlace(SearchHint& hint, std::initializer_list<const int32_t (*)[4]> places) {
  // A null entry is a neighbour that does not exist. All four references are copied together, so
  // each part keeps its level; when no place has a part, the hint keeps its zeros.
  for (const int32_t (*place)[4] : places) {
    if (place != nullptr && AnyPart(*place)) {
      std::copy(*place, *place + 4, hint.place);
      return;
    }
  }
}

// A date that shows a status word counts as answered, so no year is sought for it.
bool YearMissing(const PackedDate& date) {
  const StoredDate stored = StoredDateOf(date);
  return !ShowsStatusWord(stored) && (stored.year == 0 || stored.dateCode > 12);
}

// Null for a number outside the marriages held, 0 included, which FirstPlace then passes over.
const int32_t (*MarriagePlace(const DatabaseImage& image, int32_t m))[4] {
  if (m <= 0 || m > MarriagesHeld(image)) return nullptr;
  return &image.marriages[size_t(m)].marriagePlace;
}

const int32_t (*BirthPlace(const DatabaseImage& image, int32_t rin))[4] {
  if (rin <= 0 || rin > IndividualsHeld(image)) return nullptr;
  return &image.individuals[size_t(rin)].birthPlace;
}

void AppendYear(std::string& text, int year) { text += std::to_string(year); }

}  // namespace

// Example: father born 1800 and died 1850, mother born 1805, own death 1849. The lower end is the
// later of 1812 and 1817, the upper the earliest of 1880, 1851, 1865 and 1849, giving 1817-1849.
// Contradictory dates may leave `from` above `to`; the range is returned that way and HintText
// reports it.
YearRange BirthYears(const DatabaseImage& image, const FamilyLinks& links, int32_t rin) {
  YearRange range = kAnyYear;
  const Parents parents = ParentsOf(links, rin);
  if (parents.father != 0) {
    const IndividualRecord& father = Person(image, parents.father);
    AtLeast(range, father.birthDate, kYoungestParent);
    AtMost(range, father.birthDate, kOldestFather);
    AtMost(range, father.deathDate, kFatherDeathYears);
  }
  if (parents.mother != 0) {
    const IndividualRecord& mother = Person(image, parents.mother);
    AtLeast(range, mother.birthDate, kYoungestParent);
    AtMost(range, mother.birthDate, kOldestMother);
    AtMost(range, mother.deathDate, 0);
  }
  const IndividualRecord& person = Person(image, rin);
  AtLeast(range, person.christeningDate, -kChristeningYears);
  AtMost(range, person.christeningDate, 0);
  AtMost(range, person.deathDate, 0);
  AtMost(range, person.burialDate, 0);
  for (int32_t family : LinksOf(links.spouseFamilies, size_t(rin))) {
    AtMost(range, image.marriages[size_t(family)].marriageDate, 0);
  }
  // Any sex other than 'M' takes the mother's limit. A child born 1860 puts a father's birth in
  // 1780-1848 and a mother's in 1800-1848.
  const int oldest = person.sex == 'M' ? kOldestFather : kOldestMother;
  EachChild(links, rin, [&](int32_t child) {
    AtMost(range, Person(image, child).birthDate, -kYoungestParent);
    AtLeast(range, Person(image, child).birthDate, -oldest);
  });
  return range;
}

// Parents play no part here. A burial bounds both ends: one in 1870 gives 1869-1870.
YearRange DeathYears(const DatabaseImage& image, const FamilyLinks& links, int32_t rin) {
  YearRange range = kAnyYear;
  const IndividualRecord& person = Person(image, rin);
  AtLeast(range, person.birthDate, 0);
  AtLeast(range, person.christeningDate, 0);
  AtMost(range, person.burialDate, 0);
  AtLeast(range, person.burialDate, -kBurialYears);
  for (int32_t family : LinksOf(links.spouseFamilies, size_t(rin))) {
    AtLeast(range, image.marriages[size_t(family)].marriageDate, 0);
  }
  // A father may die before his child is born, so a birth in 1860 allows his death from 1859; a
  // mother's only from 1860.
  const int after = person.sex == 'M' ? -kFatherDeathYears : 0;
  EachChild(links, rin,
            [&](int32_t child) { AtLeast(range, Person(image, child).birthDate, after); });
  return range;
}

YearRange MarriageYears(const DatabaseImage& image, const FamilyLinks& links, int32_t marriage) {
  YearRange range = kAnyYear;
  for (int32_t spouse : {links.husband[size_t(marriage)], links.wife[size_t(marriage)]}) {
    if (spouse == 0) continue;
    AtLeast(range, Person(image, spouse).birthDate, 0);
    AtMost(range, Person(image, spouse).deathDate, 0);
  }
  // Every child is looked at, so the lowest year decides even when the children are not listed by
  // age.
  for (int32_t child : LinksOf(links.children, size_t(marriage))) {
    AtMost(range, Person(image, child).birthDate, 0);
  }
  return range;
}

std::vector<SearchHint> SearchHints(const DatabaseImage& image, const FamilyLinks& links,
                                    int32_t rin, const std::vector<int32_t>& marriages,
                                    bool skipDeath) {
  std::vector<SearchHint> hints;
  const IndividualRecord& person = Person(image, rin);
  const auto spouseFamilies = LinksOf(links.spouseFamilies, size_t(rin));
  // The hint of an event whose year or place is missing: the years (when
  // the year is missing) from `years`, the first of `places` that has a
  // part; none for an event of a known year whose place stays unknown.
  auto add = [&](SoughtEvent event, int32_t m, const PackedDate& date,
                 const int32_t (&own)[4], auto years,
                 std::initializer_list<const int32_t (*)[4]> places) {
    // The range is computed only when the year is missing. A missing year makes a hint even with
    // no bounds and no place; a known year needs a likely place to be worth one.
    const bool yearMissing = YearMissing(date);
    if (!yearMissing && AnyPart(own)) return;
    SearchHint hint{event, m, {}, {}, !yearMissing};
    if (yearMissing) hint.years = years();
    FirstPlace(hint, places);
    if (yearMissing || AnyPart(hint.place)) hints.push_back(hint);
  };
  const auto parents = LinksOf(links.childFamilies, size_t(rin));
  // The event's own place heads each list, so a recorded place wins over any neighbour's.
  add(SoughtEvent::kBirth, 0, person.birthDate, person.birthPlace,
      [&] { return BirthYears(image, links, rin); },
      {&person.birthPlace, &person.christeningPlace,
       parents.empty() ? nullptr : MarriagePlace(image, parents.front()), &person.deathPlace,
       &person.burialPlace});
  for (int32_t m : marriages) {
    // The bounds are tested before the flag is read, since `m` indexes it. Numbers out of range or
    // of unwritten marriages are dropped silently.
    if (m <= 0 || size_t(m) >= links.familyWritten.size() || !links.familyWritten[size_t(m)]) {
      continue;
    }
    const int32_t wife = links.wife[size_t(m)];
    const auto children = LinksOf(links.children, size_t(m));
    const MarriageRecord& marriage = image.marriages[size_t(m)];
    // BirthPlace copes with a wife of 0 by itself, but Person does not, hence the test before the
    // christening place.
    add(SoughtEvent::kMarriage, m, marriage.marriageDate, marriage.marriagePlace,
        [&] { return MarriageYears(image, links, m); },
        {&marriage.marriagePlace, BirthPlace(image, wife),
         wife == 0 ? nullptr : &Person(image, wife).christeningPlace,
         children.empty() ? nullptr : BirthPlace(image, children.front()),
         BirthPlace(image, links.husband[size_t(m)])});
  }
  if (!skipDeath) {
    add(SoughtEvent::kDeath, 0, person.deathDate, person.deathPlace,
        [&] { return DeathYears(image, links, rin); },
        {&person.deathPlace, &person.burialPlace,
         spouseFamilies.empty() ? nullptr : MarriagePlace(image, spouseFamilies.back()),
         &person.birthPlace, &person.christeningPlace});
  }
  return hints;
}

// Parts left out add no separator: an empty first part followed by Dayton and Ohio gives "Dayton,
// Ohio".
std::string PlaceText(DatabaseImage& image, const int32_t (&place)[4]) {
  std::string text;
  for (int32_t part : place) {
    if (part == 0) continue;
    const std::string& name = NameText(image, part);
    if (name.empty()) continue;
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// Each part is searched alone, so a text running across two parts is not found. An empty
// `upperText` matches any place with a part filled in, but not a wholly empty one.
bool PlaceContains(DatabaseImage& image, const int32_t (&place)[4], const std::string& upperText) {
  for (int32_t part : place) {
    if (part != 0 && UpperAZ(NameText(image, part)).find(upperText) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::string HintText(DatabaseImage& image, const SearchHint& hint) {
  std::string text = hint.event == SoughtEvent::kBirth   ? "birth"
                     : hint.event == SoughtEvent::kDeath ? "death"
                                                         : "marriage " + std::to_string(hint.marriage);
  const YearRange& years = hint.years;
  // Must come first: with a known year the range is left at zeros and would print as year 0. The
  // crossed range likewise precedes the ordinary closed one, which would print 1850-1840 as if it
  // were valid.
  if (hint.yearKnown) {
    text += " place";
  } else if (years.from != INT_MIN && years.to != INT_MAX && years.from > years.to) {
    text += " (the dates around it disagree: ";
    AppendYear(text, years.from);
    text += '-';
    AppendYear(text, years.to);
    text += ')';
  } else if (years.from != INT_MIN && years.to != INT_MAX) {
    text += ' ';
    AppendYear(text, years.from);
    if (years.to != years.from) {
      text += '-';
      AppendYear(text, years.to);
    }
  } else if (years.from != INT_MIN) {
    text += ' ';
    AppendYear(text, years.from);
    text += " or later";
  } else if (years.to != INT_MAX) {
    text += ' ';
    AppendYear(text, years.to);
    text += " or earlier";
  } else {
    text += " in any year";
  }
  const std::string place = PlaceText(image, hint.place);
  if (!place.empty()) text += (hint.yearKnown ? ": " : " at ") + place;
  return text;
}

}  // namespace brisvane
