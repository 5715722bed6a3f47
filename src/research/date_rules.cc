/*
 * Finds dates that cannot all be true and words each contradiction as a warning line. CheckDates
 * turns the birth and death of each individual into spans of days, then tests individuals against
 * their own events and their parents, and marriages against both spouses. The Check functions
 * decide on spans, while the Warn functions print the stored dates behind them. All lines share
 * one text buffer and are found by offsets into it, so a warning has to be begun, filled and ended
 * before another line is added.
 */
#include "research/date_rules.h"

#include <charconv>

#include "paf/dates.h"

namespace brisvane {
namespace {

void AppendNumber(std::string& text, int64_t number) {
  // The longest int64_t, with its sign, takes 20 characters, so the conversion always fits; ptr
  // marks the end, as no terminator is written.
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

void AppendDate(std::string& text, const PackedDate& date) { AppendShownDate(text, date); }

void AppendYears(std::string& text, int years) {
  AppendNumber(text, years);
  text += years == 1 ? " year" : " years";
}

// "the birth (1 Jan 1830)".
void AppendEvent(std::string& text, std::string_view name, const PackedDate& date) {
  text += name;
  text += " (";
  AppendDate(text, date);
  text += ')';
}

// The warnings being gathered, and the spans of every individual's birth
// and death, by RIN.
struct DateCheck {
  const DateRecords& dates;
  const FamilyLinks& links;
  CheckLines& out;
  std::vector<DateSpan> born;
  std::vector<DateSpan> died;
};

// Begins a warning line, "RIN N: warning: " or "marriage N: warning: ",
// and gives its text to be continued; EndWarning closes it.
std::string& BeginWarning(DateCheck& check, DateRule rule, DatabaseFile file, int32_t record) {
  std::string& text = check.out.text;
  // The start is kept as an offset, since the buffer may move as it grows. The length stays 0
  // until EndWarning. Rule numbers follow the damage kinds: kOldMother, whose value is 5, is
  // stored as kind 13.
  check.out.lines.push_back(
      {true, kDamageKinds + int(rule), file, record, uint32_t(text.size()), 0});
  text += file == kIndividualsFile ? "RIN " : "marriage ";
  AppendNumber(text, record);
  text += ": warning: ";
  return text;
}

void EndWarning(DateCheck& check) {
  // Measures the last line added, so nothing else may add a line after BeginWarning. A line
  // started at 100 in a buffer now 160 long gets length 60.
  CheckLine& line = check.out.lines.back();
  line.length = uint32_t(check.out.text.size() - line.start);
}

// "the death (D) is before the birth (D)", "the christening (D) is more
// than 20 years after the birth (D)".
void WarnEvents(DateCheck& check, DateRule rule, int32_t rin, const char* later,
                const PackedDate& laterDate, const char* how, int years, const char* earlier,
                const PackedDate& earlierDate) {
  std::string& text = BeginWarning(check, rule, kIndividualsFile, rin);
  AppendEvent(text, later, laterDate);
  text += how;
  if (years > 0) {
    AppendYears(text, years);
    text += " after ";
  }
  AppendEvent(text, earlier, earlierDate);
  EndWarning(check);
}

// The rules of one individual's own four events.
void CheckOwnEvents(DateCheck& check, int32_t rin, const EventDates& person) {
  const DateSpan& birth = check.born[size_t(rin)];
  const DateSpan& death = check.died[size_t(rin)];
  const DateSpan christening = SpanOf(person.christening);
  const DateSpan burial = SpanOf(person.burial);
  // A vague date allows many days, and a rule fires only when all of them break it: a death in
  // 1850 and a birth on 1 Jul 1850 give no warning, as the death may have come later that year.
  if (SurelyBefore(death, birth)) {
    WarnEvents(check, DateRule::kDeathBeforeBirth, rin, "the death", person.death,
               " is before ", 0, "the birth", person.birth);
  }
  if (SurelyBefore(burial, birth)) {
    WarnEvents(check, DateRule::kBurialBeforeBirth, rin, "the burial", person.burial,
               " is before ", 0, "the birth", person.birth);
  }
  if (SurelyMoreThanAfter(christening, birth, kChristeningYears)) {
    WarnEvents(check, DateRule::kLateChristening, rin, "the christening", person.christening,
               " is more than ", kChristeningYears, "the birth", person.birth);
  }
  if (SurelyMoreThanAfter(burial, death, kBurialYears)) {
    WarnEvents(check, DateRule::kLateBurial, rin, "the burial", person.burial,
               " is more than ", kBurialYears, "the death", person.death);
  }
}

// "born D, " + how + " the birth (or death) of the father, RIN N (D)";
// `years` 0 when `how` is a plain word.
void WarnParent(DateCheck& check, DateRule rule, int32_t rin, int32_t parent, bool father,
                const char* how, int years, bool birth) {
  const EventDates& parentDates = check.dates.individuals[size_t(parent)];
  std::string& text = BeginWarning(check, rule, kIndividualsFile, rin);
  text += "born ";
  AppendDate(text, check.dates.individuals[size_t(rin)].birth);
  text += ", ";
  text += how;
  // A limit of 1 gives "more than 1 year after the death of"; with 0 the plain word "after" runs
  // straight into the same ending.
  if (years > 0) {
    AppendYears(text, years);
    text += " after";
  }
  text += birth ? " the birth of " : " the death of ";
  text += father ? "the father, RIN " : "the mother, RIN ";
  AppendNumber(text, parent);
  text += " (";
  AppendDate(text, birth ? parentDates.birth : parentDates.death);
  text += ')';
  EndWarning(check);
}

// The rules of a child's birth against one parent.
void CheckParent(DateCheck& check, int32_t rin, int32_t parent, bool father) {
  // RIN 0 means that no such parent is linked; element 0 of the spans belongs to nobody.
  if (parent == 0) return;
  const DateSpan& born = check.born[size_t(rin)];
  if (!Known(born)) return;
  const DateSpan& parentBorn = check.born[size_t(parent)];
  const DateSpan& parentDied = check.died[size_t(parent)];
  if (SurelyLessThanAfter(born, parentBorn, kYoungestParent)) {
    WarnParent(check, DateRule::kYoungParent, rin, parent, father, "less than ", kYoungestParent,
               true);
  }
  const int oldest = father ? kOldestFather : kOldestMother;
  if (SurelyMoreThanAfter(born, parentBorn, oldest)) {
    WarnParent(check, father ? DateRule::kOldFather : DateRule::kOldMother, rin, parent, father,
               "more than ", oldest, true);
  }
  // A child may be born after its father's death but not after its mother's, so only the father
  // has a margin. If he died on 1 Mar 1850, a birth on 1 Mar 1851 passes and one on 2 Mar 1851 is
  // reported.
  if (father && SurelyMoreThanAfter(born, parentDied, kFatherDeathYears)) {
    WarnParent(check, DateRule::kAfterFatherDeath, rin, parent, father, "more than ",
               kFatherDeathYears, false);
  }
  if (!father && SurelyBefore(parentDied, born)) {
    WarnParent(check, DateRule::kAfterMotherDeath, rin, parent, father, "after", 0, false);
  }
}

// "married D, " + how + side + ", RIN N (D)".
void WarnSpouse(DateCheck& check, DateRule rule, int32_t number, int32_t spouse,
                const char* how, const char* side, const PackedDate& date) {
  std::string& text = BeginWarning(check, rule, kMarriagesFile, number);
  text += "married ";
  AppendDate(text, check.dates.marriages[size_t(number)]);
  text += ", ";
  text += how;
  text += side;
  text += ", RIN ";
  AppendNumber(text, spouse);
  text += " (";
  AppendDate(text, date);
  text += ')';
  EndWarning(check);
}

// The rules of a marriage against one spouse.
void CheckSpouse(DateCheck& check, int32_t number, const DateSpan& married, int32_t spouse,
                 const char* side) {
  if (spouse == 0 || !Known(married)) return;
  const EventDates& dates = check.dates.individuals[size_t(spouse)];
  if (SurelyBefore(married, check.born[size_t(spouse)])) {
    WarnSpouse(check, DateRule::kMarriageBeforeBirth, number, spouse, "before the birth of ",
               side, dates.birth);
  }
  if (SurelyBefore(check.died[size_t(spouse)], married)) {
    WarnSpouse(check, DateRule::kMarriageAfterDeath, number, spouse, "after the death of ",
               side, dates.death);
  }
}

}  // namespace

const char* DateRuleName(DateRule rule) {
  // Ordered as DateRule, whose value is the index. A new rule needs its name at the same position
  // and a higher kDateRules; a name left out would leave a null pointer at the end.
  static const char* const kNames[kDateRules] = {
      "death-before-birth", "burial-before-birth", "late-christening",  "late-burial",
      "young-parent",       "old-mother",          "old-father",        "after-mother-death",
      "after-father-death", "marriage-before-birth", "marriage-after-death",
      "child-before-marriage", "close-siblings", "same-name-siblings", "spouses-apart",
      "possible-duplicate", "unlinked"};
  return kNames[size_t(rule)];
}

void AppendShownDate(std::string& text, const PackedDate& date) {
  ShortText decoded;
  PutDecodedDate(decoded, date);
  const std::string_view shown = TextOf(decoded);
  // Drops the leading blank of the decoded text. The test for empty text matters because substr(1)
  // on an empty view throws.
  text += shown.substr(shown.empty() ? 0 : 1);
}

void AddLine(CheckLines& lines, bool warning, int kind, DatabaseFile file, int32_t record,
             std::string_view text) {
  // The offset has to be taken before the text is appended. As the text is complete, the length is
  // known at once and no EndWarning follows.
  lines.lines.push_back(
      {warning, kind, file, record, uint32_t(lines.text.size()), uint32_t(text.size())});
  lines.text += text;
}

void CheckDates(const LinkRecords& records, const DateRecords& dates, const FamilyLinks& links,
                CheckLines& lines) {
  DateCheck check{dates, links, lines, {}, {}};
  const int32_t people = IndividualsHeld(records);
  check.born.resize(size_t(people) + 1);
  check.died.resize(size_t(people) + 1);
  // All spans are filled before any rule runs, because a parent may have a higher RIN than the
  // child.
  for (int32_t rin = 1; rin <= people; ++rin) {
    check.born[size_t(rin)] = SpanOf(dates.individuals[size_t(rin)].birth);
    check.died[size_t(rin)] = SpanOf(dates.individuals[size_t(rin)].death);
  }
  const int32_t families = MarriagesHeld(records);
  for (int32_t rin = 1; rin <= people; ++rin) {
    if (!links.individualWritten[size_t(rin)]) continue;
    CheckOwnEvents(check, rin, dates.individuals[size_t(rin)]);
    // The reference comes straight from the record, so its range is tested before it indexes the
    // links: with 40 marriages, 41 or a negative number is passed over.
    const int32_t parents = records.individuals[size_t(rin)].parentsMarriageRef;
    if (parents > 0 && parents <= families && links.familyWritten[size_t(parents)]) {
      CheckParent(check, rin, links.husband[size_t(parents)], true);
      CheckParent(check, rin, links.wife[size_t(parents)], false);
    }
  }
  for (int32_t m = 1; m <= families; ++m) {
    if (!links.familyWritten[size_t(m)]) continue;
    const DateSpan married = SpanOf(dates.marriages[size_t(m)]);
    CheckSpouse(check, m, married, links.husband[size_t(m)], "the husband");
    CheckSpouse(check, m, married, links.wife[size_t(m)], "the wife");
  }
}

}  // namespace brisvane
