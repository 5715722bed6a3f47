#include "research/family_rules.h"

#include <algorithm>
#include <array>

#include "paf/date_span.h"

namespace brisvane {
namespace {

// The days from 1 Mar of year 0 to a day key's day, counting the real
// lengths of the months (a 31st of a shorter month runs on into the next).
int64_t RealDay(int32_t key) {
  int64_t year = key / kKeysPerYear;
  const int month = int(key % kKeysPerYear) / kKeysPerMonth + 1;
  const int day = int(key % kKeysPerMonth) + 1;
  if (month <= 2) --year;
  const int64_t era = year / 400;
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
}

struct FamilyCheck {
  const LinkRecords& records;
  const DateRecords& dates;
  const std::vector<PersonNames>& names;
  const FamilyLinks& links;
  CheckLines& out;
  std::vector<DateSpan> born;
  std::vector<int32_t> children;  // room for a family's children by birth
};

void Warn(FamilyCheck& check, DateRule rule, DatabaseFile file, int32_t record,
          const std::string& text) {
  AddLine(check.out, true, kDamageKinds + int(rule), file, record,
          (file == kIndividualsFile ? "RIN " : "marriage ") + std::to_string(record) +
              ": warning: " + text);
}

std::string Shown(const PackedDate& date) {
  std::string text;
  AppendShownDate(text, date);
  return text;
}

std::string Born(FamilyCheck& check, int32_t rin) {
  return Shown(check.dates.individuals[size_t(rin)].birth);
}

// The children of family `m` whose births are known, earliest first (of
// as early ones, the first in the chain first), in `children`: sorted by
// insertion, as a family has few.
void ChildrenByBirth(FamilyCheck& check, int32_t m, std::vector<int32_t>& children) {
  children.clear();
  for (int32_t child : LinksOf(check.links.children, size_t(m))) {
    if (!Known(check.born[size_t(child)])) continue;
    const int32_t earliest = check.born[size_t(child)].earliest;
    size_t at = children.size();
    children.push_back(child);
    for (; at > 0 && check.born[size_t(children[at - 1])].earliest > earliest; --at) {
      children[at] = children[at - 1];
    }
    children[at] = child;
  }
}

void CheckChildren(FamilyCheck& check, int32_t m) {
  const DateSpan married = SpanOf(check.dates.marriages[size_t(m)]);
  for (int32_t child : LinksOf(check.links.children, size_t(m))) {
    if (SurelyBefore(check.born[size_t(child)], married)) {
      Warn(check, DateRule::kChildBeforeMarriage, kIndividualsFile, child,
           "born " + Born(check, child) + ", before the marriage of the parents, marriage " +
               std::to_string(m) + " (" + Shown(check.dates.marriages[size_t(m)]) + ")");
    }
  }
  std::vector<int32_t>& children = check.children;
  ChildrenByBirth(check, m, children);
  for (size_t i = 0; i < children.size(); ++i) {
    const DateSpan& elder = check.born[size_t(children[i])];
    for (size_t j = i + 1; j < children.size(); ++j) {
      const DateSpan& younger = check.born[size_t(children[j])];
      const int64_t most = int64_t(younger.latest) - elder.earliest;
      const bool ordered = elder.latest <= younger.earliest;
      if (ordered && most < kSiblingMonths * kKeysPerMonth &&
          RealDay(younger.earliest) - RealDay(elder.latest) > 1) {
        Warn(check, DateRule::kCloseSiblings, kIndividualsFile, children[j],
             "born " + Born(check, children[j]) + ", less than " +
                 std::to_string(kSiblingMonths) + " months after the birth of the sibling RIN " +
                 std::to_string(children[i]) + " (" + Born(check, children[i]) + ")");
      }
    }
  }
  for (size_t i = 0; i < children.size(); ++i) {
    const int32_t elder = children[i];
    const int32_t given = check.names[size_t(elder)].given;
    if (given == 0) continue;
    const EventDates& dates = check.dates.individuals[size_t(elder)];
    DateSpan end = SpanOf(dates.death);
    const bool byBurial = !Known(end);
    if (byBurial) end = SpanOf(dates.burial);
    if (!Known(end)) continue;
    for (size_t j = i + 1; j < children.size(); ++j) {
      const int32_t younger = children[j];
      if (younger == elder || check.names[size_t(younger)].given != given) continue;
      if (check.born[size_t(younger)].latest <= end.earliest &&
          check.born[size_t(elder)].latest < check.born[size_t(younger)].earliest) {
        Warn(check, DateRule::kSameNameSiblings, kIndividualsFile, younger,
             "born " + Born(check, younger) + ", of the same given name as the sibling RIN " +
                 std::to_string(elder) + ", who was still living (" +
                 (byBurial ? "buried " + Shown(dates.burial) : "died " + Shown(dates.death)) +
                 ")");
      }
    }
  }
}

void CheckSpouses(FamilyCheck& check, int32_t m) {
  const int32_t husband = check.links.husband[size_t(m)];
  const int32_t wife = check.links.wife[size_t(m)];
  if (husband == 0 || wife == 0) return;
  const DateSpan& h = check.born[size_t(husband)];
  const DateSpan& w = check.born[size_t(wife)];
  if (SurelyMoreThanAfter(h, w, kSpouseYears) || SurelyMoreThanAfter(w, h, kSpouseYears)) {
    Warn(check, DateRule::kSpousesApart, kMarriagesFile, m,
         "the husband, RIN " + std::to_string(husband) + " (born " + Born(check, husband) +
             "), and the wife, RIN " + std::to_string(wife) + " (born " + Born(check, wife) +
             "), were born more than " + std::to_string(kSpouseYears) + " years apart");
  }
}

bool NoPlace(const PersonNames& names) {
  return std::all_of(names.birthPlace, names.birthPlace + 4, [](int32_t p) { return p == 0; });
}

// Whether `a` and `b` are spouses, parent and child, or siblings.
bool Related(const FamilyLinks& links, int32_t a, int32_t b) {
  for (int32_t family : LinksOf(links.spouseFamilies, size_t(a))) {
    if (links.husband[size_t(family)] == b || links.wife[size_t(family)] == b) return true;
    for (int32_t child : LinksOf(links.children, size_t(family))) {
      if (child == b) return true;
    }
  }
  for (int32_t family : LinksOf(links.childFamilies, size_t(a))) {
    if (links.husband[size_t(family)] == b || links.wife[size_t(family)] == b) return true;
    for (int32_t child : LinksOf(links.children, size_t(family))) {
      if (child == b) return true;
    }
  }
  return false;
}

// The Soundex code as text.
std::string CodeText(const std::array<char, 4>& code) {
  return std::string(code.data(), size_t(std::find(code.begin(), code.end(), '\0') - code.begin()));
}

// Sorts `rins` stably by `digit(rin)`, a byte, of which `counts` holds
// how many there are of each, counting them out through `scratch`; nothing
// moves when all have one digit.
template <typename Digit>
void SortByByte(std::vector<uint16_t>& rins, std::vector<uint16_t>& scratch,
                const std::array<uint32_t, 256>& counts, Digit digit) {
  if (rins.empty() || counts[digit(rins.front())] == rins.size()) return;
  std::array<uint32_t, 256> starts;
  uint32_t start = 0;
  for (size_t d = 0; d < starts.size(); ++d) {
    starts[d] = start;
    start += counts[d];
  }
  scratch.resize(rins.size());
  for (uint16_t rin : rins) scratch[starts[digit(rin)]++] = rin;
  rins.swap(scratch);
}

// The Soundex code's four bytes, then the given name's number.
uint64_t NamesKey(const PersonNames& names) {
  uint64_t key = 0;
  for (char c : names.soundex) key = (key << 8) | uint8_t(c);
  return (key << 32) | uint32_t(names.given);
}

void CheckDuplicates(FamilyCheck& check) {
  const int32_t people = IndividualsHeld(check.records);
  // The people with a given name and a year of birth (the first the date
  // names), by Soundex code, given name, year and RIN, so that each is
  // compared only with those of the same names born within the years.
  std::vector<uint16_t> born;  // RINs (below 65536), in RIN order
  std::vector<int32_t> year(size_t(people) + 1, 0);
  for (int32_t rin = 1; rin <= people; ++rin) {
    const PersonNames& names = check.names[size_t(rin)];
    if (!check.links.individualWritten[size_t(rin)] || names.given == 0) continue;
    const DateSpan named = NamedSpanOf(check.dates.individuals[size_t(rin)].birth);
    if (!Known(named)) continue;
    year[size_t(rin)] = YearOfKey(named.earliest);
    born.push_back(uint16_t(rin));
  }
  auto namesOf = [&](uint16_t rin) { return NamesKey(check.names[rin]); };
  // Made in RIN order, so sorted stably by year and then by the names, a
  // byte at a time from the lowest: a pass for each byte where they differ.
  auto [least, most] = std::minmax_element(
      born.begin(), born.end(), [&](uint16_t a, uint16_t b) { return year[a] < year[b]; });
  if (!born.empty() && int64_t(year[*most]) - year[*least] < 65536) {
    const int32_t first = year[*least];
    // Byte k of the order's key, the lowest first: the year (less the
    // first) in bytes 0-1, the names in bytes 2-9; each byte counted in
    // one pass.
    auto byteOf = [&](uint16_t rin, int k) {
      return k < 2 ? uint32_t(year[rin] - first) >> (8 * k) & 0xFFu
                   : uint32_t(namesOf(rin) >> (8 * (k - 2))) & 0xFFu;
    };
    std::array<std::array<uint32_t, 256>, 10> counts{};
    for (uint16_t rin : born) {
      for (int k = 0; k < 10; ++k) ++counts[size_t(k)][byteOf(rin, k)];
    }
    std::vector<uint16_t> scratch;
    for (int k = 0; k < 10; ++k) {
      SortByByte(born, scratch, counts[size_t(k)], [&](uint16_t rin) { return byteOf(rin, k); });
    }
  } else {
    std::sort(born.begin(), born.end(), [&](uint16_t a, uint16_t b) {
      if (namesOf(a) != namesOf(b)) return namesOf(a) < namesOf(b);
      return year[a] != year[b] ? year[a] < year[b] : a < b;
    });
  }
  std::vector<std::pair<int32_t, int32_t>> pairs;  // (earlier RIN, later RIN)
  for (size_t j = 1; j < born.size(); ++j) {
    const int32_t rinJ = born[j];
    const uint64_t names = namesOf(born[j]);
    for (size_t i = j; i-- > 0;) {
      const int32_t rinI = born[i];
      if (namesOf(born[i]) != names || year[size_t(rinJ)] - year[size_t(rinI)] > kDuplicateYears) {
        break;
      }
      const PersonNames& a = check.names[size_t(rinI)];
      const PersonNames& b = check.names[size_t(rinJ)];
      if (NoPlace(a) || NoPlace(b) || std::equal(a.birthPlace, a.birthPlace + 4, b.birthPlace)) {
        pairs.emplace_back(std::min(rinI, rinJ), std::max(rinI, rinJ));
      }
    }
  }
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  for (const auto& [earlier, later] : pairs) {
    if (Related(check.links, earlier, later)) continue;
    Warn(check, DateRule::kPossibleDuplicate, kIndividualsFile, later,
         "may be the same person as RIN " + std::to_string(earlier) + " (Soundex " +
             CodeText(check.names[size_t(later)].soundex) + ", born " + Born(check, later) +
             " and " + Born(check, earlier) + ")");
  }
}

}  // namespace

void CheckFamilies(const LinkRecords& records, const DateRecords& dates,
                   const std::vector<PersonNames>& names, const FamilyLinks& links,
                   CheckLines& lines) {
  FamilyCheck check{records, dates, names, links, lines, {}, {}};
  const int32_t people = IndividualsHeld(records);
  check.born.resize(size_t(people) + 1);
  for (int32_t rin = 1; rin <= people; ++rin) {
    check.born[size_t(rin)] = SpanOf(dates.individuals[size_t(rin)].birth);
  }
  for (int32_t m = 1; m <= MarriagesHeld(records); ++m) {
    if (!links.familyWritten[size_t(m)]) continue;
    CheckChildren(check, m);
    CheckSpouses(check, m);
  }
  CheckDuplicates(check);
  for (int32_t rin = 1; rin <= people; ++rin) {
    const IndividualLinkFields& fields = records.individuals[size_t(rin)];
    if (links.individualWritten[size_t(rin)] && fields.parentsMarriageRef == 0 &&
        fields.marriageRef == 0 && LinksOf(links.childFamilies, size_t(rin)).empty() &&
        LinksOf(links.spouseFamilies, size_t(rin)).empty()) {
      Warn(check, DateRule::kUnlinked, kIndividualsFile, rin,
           "linked to nobody (no parents, no marriage)");
    }
  }
}

}  // namespace brisvane
