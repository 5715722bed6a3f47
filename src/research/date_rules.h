// The plausibility of the dates of a database: the genealogical
// impossibilities among the events of each individual, of each child and
// its parents, and of each marriage and its spouses. A date is compared as
// the span of days it allows, so that nothing is reported that the stored
// dates could still make true: a month or a year alone allows each of its
// days, a dual year both years, ABT some years either side, BEF everything
// before, AFT everything after; a date without a year, a status word and
// the empty date allow anything.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paf/database_image.h"
#include "paf/date_span.h"
#include "paf/family_links.h"
#include "paf/records.h"

namespace brisvane {

// The limits of the rules, in years. A rule of "more than N years" is not
// broken by a date exactly N years later (same day and month), and is by
// one a day later; "younger than N" is broken by a birth the day before the
// parent's Nth birthday.
constexpr int kChristeningYears = 20;    // christening at most this long after the birth
constexpr int kBurialYears = 1;          // burial at most this long after the death
constexpr int kYoungestParent = 12;      // a parent at least this old at a child's birth
constexpr int kOldestMother = 60;        // a mother at most this old
constexpr int kOldestFather = 80;        // a father at most this old
constexpr int kFatherDeathYears = 1;     // a child born at most this long after the father's death

// The rules, each a kind of warning.
enum class DateRule : uint8_t {
  kDeathBeforeBirth,
  kBurialBeforeBirth,
  kLateChristening,
  kLateBurial,
  kYoungParent,
  kOldMother,
  kOldFather,
  kAfterMotherDeath,
  kAfterFatherDeath,
  kMarriageBeforeBirth,
  kMarriageAfterDeath,
  // The rules of research/family_rules.h.
  kChildBeforeMarriage,
  kCloseSiblings,
  kSameNameSiblings,
  kSpousesApart,
  kPossibleDuplicate,
  kUnlinked,
};
constexpr int kDateRules = 17;

// The rule's name in the report: "death-before-birth", ...
const char* DateRuleName(DateRule rule);

// The kinds of damage (DamageKind, paf/database_image.h), then those of
// the warnings (DateRule), as one numbering.
constexpr int kDamageKinds = 8;
constexpr int kCheckKinds = kDamageKinds + kDateRules;

// One line of the database check's report: a damage, or a broken rule. Its
// text lies in the report's one text buffer.
struct CheckLine {
  bool warning = false;  // a date warning, else damage
  int kind = 0;          // a DamageKind, or kDamageKinds + a DateRule
  DatabaseFile file = kIndividualsFile;
  int32_t record = 0;    // 0 for the header or the file as a whole
  uint32_t start = 0;    // the text: "RIN 17: ...", "marriage 4: ...", "NAME2.DAT: ..."
  uint32_t length = 0;
};

// Lines and their texts, one after the other in one buffer.
struct CheckLines {
  std::string text;
  std::vector<CheckLine> lines;
};

// The text of a line.
inline std::string_view LineText(const CheckLines& lines, const CheckLine& line) {
  return std::string_view(lines.text).substr(line.start, line.length);
}

// Adds a line of text `text`.
void AddLine(CheckLines& lines, bool warning, int kind, DatabaseFile file, int32_t record,
             std::string_view text);

// Appends the date's display text without its leading blank ("1 Jan 1830").
void AppendShownDate(std::string& text, const PackedDate& date);

// The four dates of an individual's own events.
struct EventDates {
  PackedDate birth{};
  PackedDate christening{};
  PackedDate death{};
  PackedDate burial{};
};

// The dates the rules compare: by RIN and by marriage number (element 0
// unused), as many as the link records hold.
struct DateRecords {
  std::vector<EventDates> individuals;
  std::vector<PackedDate> marriages;
};

// Every broken rule of the individuals and marriages written (as `links`
// says), individuals first, each in record order, as warning lines added
// to `lines`.
void CheckDates(const LinkRecords& records, const DateRecords& dates, const FamilyLinks& links,
                CheckLines& lines);

}  // namespace brisvane
