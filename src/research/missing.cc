#include "research/missing.h"

#include <utility>
#include <algorithm>

#include "base/cp437.h"
#include "base/text.h"
#include "paf/database_image.h"
#include "paf/dates.h"
#include "paf/family_links.h"
#include "paf/living.h"
#include "research/search_hints.h"
#include "worksheet/names_events.h"

namespace brisvane {
namespace {

// A row being gathered.
struct Gaps {
  int count = 0;
  std::string text;
  void Add(const std::string& what, int gaps) {
    if (!text.empty()) text += ", ";
    text += what;
    count += gaps;
  }
};

// The date's gaps as the worksheet shows them: the day, month and year
// that are underscores ("birth date" when all three are).
void DateGaps(Gaps& gaps, const std::string& event, const PackedDate& date) {
  const StoredDate stored = StoredDateOf(date);
  if (ShowsStatusWord(stored)) return;
  const bool status = stored.dateCode > 12;  // a code without a word: the empty date
  const bool day = status || stored.day == 0;
  const bool month = status || stored.dateCode == 0;
  const bool year = status || stored.year == 0;
  if (day && month && year) {
    gaps.Add(event + " date", 3);
    return;
  }
  if (day) gaps.Add(event + " day", 1);
  if (month) gaps.Add(event + " month", 1);
  if (year) gaps.Add(event + " year", 1);
}

// The place positions the worksheet shows as underscores ("birth place"
// when all three are).
void PlaceGaps(Gaps& gaps, const std::string& event, const int32_t (&place)[4]) {
  int missing = 0;
  for (int part = 0; part < 4; ++part) missing += PlacePartMissing(part, place[part]) ? 1 : 0;
  if (missing == 3) {
    gaps.Add(event + " place", 3);
    return;
  }
  for (int part = 0; part < 4; ++part) {
    if (PlacePartMissing(part, place[part])) gaps.Add(event + " place " + std::to_string(part + 1), 1);
  }
}

// Whether `rin` is an individual of the image that is not deleted.
bool Present(const DatabaseImage& image, int32_t rin) {
  return rin > 0 && rin <= IndividualsHeld(image) && image.individuals[size_t(rin)].sex != 'D';
}

// The marriages of an individual's own chain that the worksheet reaches,
// each once.
template <typename Visit>
void EachMarriage(const DatabaseImage& image, const IndividualRecord& person, Visit visit) {
  const bool male = person.sex == 'M';
  RefSet met;
  for (int32_t m = person.marriageRef;
       m > 0 && m <= MarriagesHeld(image) && InsertRef(met, m);) {
    const MarriageRecord& marriage = image.marriages[size_t(m)];
    visit(m, marriage, male ? marriage.wifeRef : marriage.husbandRef);
    m = male ? marriage.husbandNextMarriageRef : marriage.wifeNextMarriageRef;
  }
}

// The parents the worksheet names: the husband and wife of the parents'
// marriage, within the count.
std::pair<int32_t, int32_t> Parents(const DatabaseImage& image, const IndividualRecord& person) {
  const int32_t m = person.parentsMarriageRef;
  if (m <= 0 || m > MarriagesHeld(image)) return {0, 0};
  const MarriageRecord& marriage = image.marriages[size_t(m)];
  auto known = [&](int32_t rin) { return rin <= image.individualCount ? rin : 0; };
  return {known(marriage.husbandRef), known(marriage.wifeRef)};
}

// What one row is made with.
struct ListRun {
  DatabaseImage& image;
  const FamilyLinks& links;
  const MissingOptions& options;
  std::string upperPlace;
};

MissingRow RowOf(ListRun& run, int32_t rin, bool living) {
  DatabaseImage& image = run.image;
  const IndividualRecord& person = image.individuals[size_t(rin)];
  const bool skipDeath = living && !run.options.countLiving;
  bool placeMet = false;
  auto inPlace = [&](const int32_t (&place)[4]) {
    if (!run.upperPlace.empty() && !placeMet) placeMet = PlaceContains(image, place, run.upperPlace);
  };
  Gaps gaps;
  if (GivenNameMissing(image.database, person)) gaps.Add("given name", 1);
  const struct {
    const char* name;
    const PackedDate& date;
    const int32_t (&place)[4];
  } events[4] = {{"birth", person.birthDate, person.birthPlace},
                 {"christening", person.christeningDate, person.christeningPlace},
                 {"death", person.deathDate, person.deathPlace},
                 {"burial", person.burialDate, person.burialPlace}};
  for (int e = 0; e < 4; ++e) {
    const auto& event = events[e];
    if (skipDeath && e >= 2) continue;
    const int before = gaps.count;
    DateGaps(gaps, event.name, event.date);
    PlaceGaps(gaps, event.name, event.place);
    if (gaps.count > before) inPlace(event.place);
  }
  const auto [father, mother] = Parents(image, person);
  if (father == 0) gaps.Add("father", 1);
  if (mother == 0) gaps.Add("mother", 1);
  std::vector<int32_t> marriages;
  EachMarriage(image, person, [&](int32_t m, const MarriageRecord& marriage, int32_t spouse) {
    if (spouse == 0 && marriage.firstChildRef == 0) return;  // not on the worksheet
    const std::string what = "marriage " + std::to_string(m);
    const int before = gaps.count;
    DateGaps(gaps, what, marriage.marriageDate);
    PlaceGaps(gaps, what, marriage.marriagePlace);
    if (gaps.count > before) inPlace(marriage.marriagePlace);
    marriages.push_back(m);
  });
  MissingRow row;
  for (const SearchHint& hint : SearchHints(image, run.links, rin, marriages, skipDeath)) {
    inPlace(hint.place);
    if (!row.search.empty()) row.search += "; ";
    row.search += HintText(image, hint);
  }
  if (!run.upperPlace.empty() && !placeMet) return row;  // no gaps there: left out
  row.living = living;
  row.rin = rin;
  AppendFullName(row.name, image.database, person);
  row.gaps = gaps.count;
  row.missing = std::move(gaps.text);
  return row;
}

// The given individuals and their families, each once, in the order met.
std::vector<int32_t> Families(const DatabaseImage& image, const std::vector<int32_t>& rins,
                              std::vector<int32_t>& skipped) {
  std::vector<int32_t> people;
  RefSet met;
  auto add = [&](int32_t rin) {
    if (Present(image, rin) && InsertRef(met, rin)) people.push_back(rin);
  };
  for (int32_t rin : rins) {
    if (!Present(image, rin)) {
      skipped.push_back(rin);
      continue;
    }
    const IndividualRecord& person = image.individuals[size_t(rin)];
    add(rin);
    const auto [father, mother] = Parents(image, person);
    add(father);
    add(mother);
    EachMarriage(image, person, [&](int32_t, const MarriageRecord& marriage, int32_t spouse) {
      add(spouse);
      RefSet children;
      for (int32_t child = marriage.firstChildRef;
           Present(image, child) && InsertRef(children, child);
           child = image.individuals[size_t(child)].nextSiblingRef) {
        add(child);
      }
    });
  }
  return people;
}

}  // namespace

MissingList ResearchList(Database database, const MissingOptions& options) {
  DataProblems problems;  // damage is the check's business
  DatabaseImage image = ReadDatabaseImage(std::move(database), problems);
  const FamilyLinks links = LinkFamilies(image, problems);
  MissingList list;
  std::vector<int32_t> people;
  if (options.rins.empty() && options.sets.empty()) {
    for (int32_t rin = 1; rin <= IndividualsHeld(image); ++rin) {
      if (Present(image, rin)) people.push_back(rin);
    }
  } else {
    people = Families(image, options.rins, list.skipped);
    const PeopleSet set = ChoosePeople(links, options.sets, list.skipped);
    RefSet met;
    for (int32_t rin : people) InsertRef(met, rin);
    for (int32_t rin : set.order) {
      if (InsertRef(met, rin)) people.push_back(rin);
    }
  }
  ListRun run{image, links, options, UpperAZ(options.place)};
  for (int32_t rin : people) {
    const bool living = PresumedLiving(image, links, rin, options.today);
    list.living += living ? 1 : 0;
    MissingRow row = RowOf(run, rin, living);
    if (row.gaps > 0) list.rows.push_back(std::move(row));
  }
  std::sort(list.rows.begin(), list.rows.end(), [](const MissingRow& a, const MissingRow& b) {
    return a.gaps != b.gaps ? a.gaps > b.gaps : a.rin < b.rin;
  });
  return list;
}

std::vector<MissingRow> ResearchList(Database database,
                                     const std::vector<int32_t>& rins,
                                     std::vector<int32_t>& skipped, std::string_view today) {
  MissingOptions options;
  options.rins = rins;
  options.today = TodayKey(today);
  MissingList list = ResearchList(std::move(database), options);
  skipped = std::move(list.skipped);
  return std::move(list.rows);
}

std::string MissingHeader(const MissingList& list, const std::string& todayText,
                          bool countLiving) {
  return "Presumed living on " + todayText + " (no death or burial, born less than " +
         std::to_string(kLivingYears) + " years before): " + std::to_string(list.living) +
         (list.living == 1 ? " person" : " people") +
         (countLiving ? "; their death and burial blanks are counted"
                      : "; their death and burial blanks are not counted (--count-living "
                        "counts them)");
}

std::string MissingLine(const MissingRow& row) {
  return std::to_string(row.gaps) + (row.gaps == 1 ? " gap  RIN " : " gaps  RIN ") +
         std::to_string(row.rin) + "  " + Cp437ToUtf8(row.name) + ": " + row.missing +
         (row.search.empty() ? "" : "; look for: " + Cp437ToUtf8(row.search));
}

std::string MissingTsvHeader() { return "rin\tgaps\tname\tmissing\tliving\tlook for"; }

std::string MissingTsvRow(const MissingRow& row) {
  std::string name = Cp437ToUtf8(row.name);
  std::replace(name.begin(), name.end(), '\t', ' ');
  std::string search = Cp437ToUtf8(row.search);
  std::replace(search.begin(), search.end(), '\t', ' ');
  return std::to_string(row.rin) + "\t" + std::to_string(row.gaps) + "\t" + name + "\t" +
         row.missing + "\t" + (row.living ? "yes" : "no") + "\t" + search;
}

std::string RinListText(const std::vector<MissingRow>& rows) {
  std::string text;
  for (const MissingRow& row : rows) text += std::to_string(row.rin) + "\r\n";
  return text;
}

}  // namespace brisvane
