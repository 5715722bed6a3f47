#include "research/date_rules.h"

#include <limits>

#include "paf/dates.h"

namespace brisvane {
namespace {

constexpr int64_t kYear = 372;  // day keys in a year
constexpr int64_t kBeforeAll = std::numeric_limits<int32_t>::min();
constexpr int64_t kAfterAll = std::numeric_limits<int32_t>::max();

int64_t DayKey(int year, int month, int day) {
  return int64_t(year) * kYear + int64_t(month - 1) * 31 + (day - 1);
}

// Whether every day `a` allows is before every day `b` allows.
bool SurelyBefore(const DateSpan& a, const DateSpan& b) {
  return a.known && b.known && a.latest < b.earliest;
}

// Whether every day `a` allows is more than `years` years after every day
// `b` allows.
bool SurelyMoreThanAfter(const DateSpan& a, const DateSpan& b, int years) {
  return a.known && b.known && a.earliest > b.latest + years * kYear;
}

// Whether every day `a` allows is less than `years` years after every day
// `b` allows (before the Nth anniversary).
bool SurelyLessThanAfter(const DateSpan& a, const DateSpan& b, int years) {
  return a.known && b.known && a.latest < b.earliest + years * kYear;
}

std::string DateText(const PackedDate& date) { return DecodeDate(date).substr(1); }

std::string Years(int years) {
  return std::to_string(years) + (years == 1 ? " year" : " years");
}

// The warnings being gathered.
struct DateCheck {
  const DatabaseImage& image;
  const FamilyLinks& links;
  std::vector<CheckLine> warnings;
};

void Warn(DateCheck& check, DateRule rule, DatabaseFile file, int32_t record,
          const std::string& text) {
  const char* who = file == kIndividualsFile ? "RIN " : "marriage ";
  check.warnings.push_back({true, kDamageKinds + int(rule), file, record,
                            who + std::to_string(record) + ": warning: " + text});
}

// The rules of one individual's own four events.
void CheckOwnEvents(DateCheck& check, int32_t rin, const IndividualRecord& person) {
  const DateSpan birth = SpanOf(person.birthDate);
  const DateSpan christening = SpanOf(person.christeningDate);
  const DateSpan death = SpanOf(person.deathDate);
  const DateSpan burial = SpanOf(person.burialDate);
  auto event = [](const char* name, const PackedDate& date) {
    return std::string(name) + " (" + DateText(date) + ")";
  };
  if (SurelyBefore(death, birth)) {
    Warn(check, DateRule::kDeathBeforeBirth, kIndividualsFile, rin,
         event("the death", person.deathDate) + " is before " +
             event("the birth", person.birthDate));
  }
  if (SurelyBefore(burial, birth)) {
    Warn(check, DateRule::kBurialBeforeBirth, kIndividualsFile, rin,
         event("the burial", person.burialDate) + " is before " +
             event("the birth", person.birthDate));
  }
  if (SurelyMoreThanAfter(christening, birth, kChristeningYears)) {
    Warn(check, DateRule::kLateChristening, kIndividualsFile, rin,
         event("the christening", person.christeningDate) + " is more than " +
             Years(kChristeningYears) + " after " + event("the birth", person.birthDate));
  }
  if (SurelyMoreThanAfter(burial, death, kBurialYears)) {
    Warn(check, DateRule::kLateBurial, kIndividualsFile, rin,
         event("the burial", person.burialDate) + " is more than " + Years(kBurialYears) +
             " after " + event("the death", person.deathDate));
  }
}

// The rules of a child's birth against one parent.
void CheckParent(DateCheck& check, int32_t rin, const IndividualRecord& child, int32_t parent,
                 bool father) {
  if (parent == 0) return;
  const IndividualRecord& record = check.image.individuals[size_t(parent)];
  const DateSpan born = SpanOf(child.birthDate);
  if (!born.known) return;
  const DateSpan parentBorn = SpanOf(record.birthDate);
  const DateSpan parentDied = SpanOf(record.deathDate);
  // "born D, " + how + " the birth (or death) of the father, RIN N (D)".
  auto warn = [&](DateRule rule, const std::string& how, bool birth) {
    Warn(check, rule, kIndividualsFile, rin,
         "born " + DateText(child.birthDate) + ", " + how + (birth ? " the birth of " : " the death of ") +
             (father ? "the father" : "the mother") + ", RIN " + std::to_string(parent) + " (" +
             DateText(birth ? record.birthDate : record.deathDate) + ")");
  };
  if (SurelyLessThanAfter(born, parentBorn, kYoungestParent)) {
    warn(DateRule::kYoungParent, "less than " + Years(kYoungestParent) + " after", true);
  }
  const int oldest = father ? kOldestFather : kOldestMother;
  if (SurelyMoreThanAfter(born, parentBorn, oldest)) {
    warn(father ? DateRule::kOldFather : DateRule::kOldMother,
         "more than " + Years(oldest) + " after", true);
  }
  if (father && SurelyMoreThanAfter(born, parentDied, kFatherDeathYears)) {
    warn(DateRule::kAfterFatherDeath, "more than " + Years(kFatherDeathYears) + " after", false);
  }
  if (!father && SurelyBefore(parentDied, born)) warn(DateRule::kAfterMotherDeath, "after", false);
}

// The rules of a marriage against one spouse.
void CheckSpouse(DateCheck& check, int32_t number, const MarriageRecord& marriage,
                 int32_t spouse, const char* side) {
  if (spouse == 0) return;
  const DateSpan married = SpanOf(marriage.marriageDate);
  if (!married.known) return;
  const IndividualRecord& record = check.image.individuals[size_t(spouse)];
  auto warn = [&](DateRule rule, const char* how, const PackedDate& date) {
    Warn(check, rule, kMarriagesFile, number,
         "married " + DateText(marriage.marriageDate) + ", " + how + side + ", RIN " +
             std::to_string(spouse) + " (" + DateText(date) + ")");
  };
  if (SurelyBefore(married, SpanOf(record.birthDate))) {
    warn(DateRule::kMarriageBeforeBirth, "before the birth of ", record.birthDate);
  }
  if (SurelyBefore(SpanOf(record.deathDate), married)) {
    warn(DateRule::kMarriageAfterDeath, "after the death of ", record.deathDate);
  }
}

}  // namespace

const char* DateRuleName(DateRule rule) {
  static const char* const kNames[kDateRules] = {
      "death-before-birth", "burial-before-birth", "late-christening",  "late-burial",
      "young-parent",       "old-mother",          "old-father",        "after-mother-death",
      "after-father-death", "marriage-before-birth", "marriage-after-death"};
  return kNames[size_t(rule)];
}

DateSpan SpanOf(const PackedDate& date) {
  const StoredDate stored = StoredDateOf(date);
  DateSpan span;
  if (stored.year == 0 || stored.dateCode > 12) return span;
  span.known = true;
  const int lastYear = stored.year + stored.dualOffset;
  if (stored.dateCode == 0) {
    span.earliest = DayKey(stored.year, 1, 1);
    span.latest = DayKey(lastYear, 12, 31);
  } else if (stored.day == 0) {
    span.earliest = DayKey(stored.year, stored.dateCode, 1);
    span.latest = DayKey(lastYear, stored.dateCode, 31);
  } else {
    span.earliest = DayKey(stored.year, stored.dateCode, stored.day);
    span.latest = DayKey(lastYear, stored.dateCode, stored.day);
  }
  switch (stored.modifier) {
    case 0: span.earliest = kBeforeAll; break;  // BEF
    case 1:                                     // ABT
      span.earliest -= kAboutYears * kYear;
      span.latest += kAboutYears * kYear;
      break;
    case 3: span.latest = kAfterAll; break;  // AFT
    default: break;
  }
  return span;
}

std::vector<CheckLine> CheckDates(const DatabaseImage& image, const FamilyLinks& links) {
  DateCheck check{image, links, {}};
  const int32_t people = IndividualsHeld(image);
  for (int32_t rin = 1; rin <= people; ++rin) {
    if (!links.individualWritten[size_t(rin)]) continue;
    const IndividualRecord& person = image.individuals[size_t(rin)];
    CheckOwnEvents(check, rin, person);
    const int32_t parents = person.parentsMarriageRef;
    if (parents > 0 && parents <= MarriagesHeld(image) && links.familyWritten[size_t(parents)]) {
      CheckParent(check, rin, person, links.husband[size_t(parents)], true);
      CheckParent(check, rin, person, links.wife[size_t(parents)], false);
    }
  }
  const int32_t families = MarriagesHeld(image);
  for (int32_t m = 1; m <= families; ++m) {
    if (!links.familyWritten[size_t(m)]) continue;
    const MarriageRecord& marriage = image.marriages[size_t(m)];
    CheckSpouse(check, m, marriage, links.husband[size_t(m)], "the husband");
    CheckSpouse(check, m, marriage, links.wife[size_t(m)], "the wife");
  }
  return std::move(check.warnings);
}

}  // namespace brisvane
