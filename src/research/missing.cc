#include "research/missing.h"

#include <algorithm>
#include <charconv>
#include <utility>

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

// The decimal digits of `value` appended to `text`.
void AppendDecimal(std::string& text, int64_t value) {
  char digits[24];
  text.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
}

// A row being gathered, in the room of its run: its gaps counted, and
// when `names`, each gap's name (an event or "marriage N" and what of it is
// missing) appended in its pieces, without a string of its own.
struct Gaps {
  int& count;
  std::string& text;
  bool names;
  void Add(std::string_view what, std::string_view part, int gaps) {
    count += gaps;
    if (!names) return;
    if (!text.empty()) text += ", ";
    text += what;
    text += part;
  }
};

// The date's gaps as the worksheet shows them, a bit each: 1 the day, 2
// the month, 4 the year, where they are underscores (none for a status
// word; all three for a code without a word, the empty date).
unsigned DateGapBits(const PackedDate& date) {
  const StoredDate stored = StoredDateOf(date);
  if (ShowsStatusWord(stored)) return 0;
  if (stored.dateCode > 12) return 7;
  return (stored.day == 0 ? 1u : 0u) | (stored.dateCode == 0 ? 2u : 0u) |
         (stored.year == 0 ? 4u : 0u);
}

// The place positions the worksheet shows as underscores, bit p for
// position p + 1.
unsigned PlaceGapBits(const int32_t (&place)[4]) {
  unsigned bits = 0;
  for (int part = 0; part < 4; ++part) bits |= PlacePartMissing(part, place[part]) ? 1u << part : 0u;
  return bits;
}

// The number of gaps of an event's date and place bits (each below 16;
// a table, as std::popcount is a call where the processor is not known).
int GapsOf(unsigned dateBits, unsigned placeBits) {
  static constexpr int kOnes[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
  return kOnes[dateBits & 15u] + kOnes[placeBits & 15u];
}

// Names an event's gaps: each day, month and year ("birth date" when all
// three are), then each place position ("birth place" when all three are).
void NameGaps(Gaps& gaps, std::string_view event, unsigned dateBits, unsigned placeBits) {
  if (dateBits == 7) {
    gaps.Add(event, " date", 3);
  } else {
    static constexpr std::string_view kDateParts[3] = {" day", " month", " year"};
    for (int part = 0; part < 3; ++part) {
      if (dateBits & (1u << part)) gaps.Add(event, kDateParts[part], 1);
    }
  }
  if (placeBits == 7) {
    gaps.Add(event, " place", 3);
    return;
  }
  static constexpr std::string_view kParts[4] = {" place 1", " place 2", " place 3", " place 4"};
  for (int part = 0; part < 4; ++part) {
    if (placeBits & (1u << part)) gaps.Add(event, kParts[part], 1);
  }
}

// The names of the individual's four events.
constexpr const char* kEventNames[4] = {"birth", "christening", "death", "burial"};

// Whether `rin` is an individual of the image that is not deleted.
bool Present(const DatabaseImage& image, int32_t rin) {
  // The range is tested before the record is read, so 0 or a stray reference gives false and never
  // indexes the vector.
  return rin > 0 && rin <= IndividualsHeld(image) && image.individuals[size_t(rin)].sex != 'D';
}

// The marriages of an individual's own chain that the worksheet reaches,
// each once.
template <typename Visit>
void EachMarriage(const DatabaseImage& image, const IndividualRecord& person, Visit visit) {
  // Each marriage lies in two chains, the husband's and the wife's. Any sex other than 'M' follows
  // the wife's links and gets the husband as spouse.
  const bool male = person.sex == 'M';
  RefSet met;
  // The set of numbers met ends a damaged chain that leads back into itself, which would otherwise
  // be walked forever.
  for (int32_t m = person.marriageRef;
       m > 0 && m <= MarriagesHeld(image) && InsertRef(met, m);) {
    const MarriageRecord& marriage = image.marriages[size_t(m)];
    // The spouse is handed over as stored, possibly 0 or out of range, so a visitor must check it
    // before using it as an index.
    visit(m, marriage, male ? marriage.wifeRef : marriage.husbandRef);
    m = male ? marriage.husbandNextMarriageRef : marriage.wifeNextMarriageRef;
  }
}

// The parents the worksheet names: the husband and wife of the parents'
// marriage, within the count.
std::pair<int32_t, int32_t> Parents(const DatabaseImage& image, const IndividualRecord& person) {
  const int32_t m = person.parentsMarriageRef;
  // Without a usable parents' marriage both parents are 0, which RowOf counts as two gaps, father
  // and mother.
  if (m <= 0 || m > MarriagesHeld(image)) return {0, 0};
  const MarriageRecord& marriage = image.marriages[size_t(m)];
  // Only the upper limit is tested here. A deleted parent keeps its number, so Families still
  // passes the result through Present.
  auto known = [&](int32_t rin) { return rin <= image.individualCount ? rin : 0; };
  return {known(marriage.husbandRef), known(marriage.wifeRef)};
}

// Gathers the gaps of `rin`'s row in the run's room (with their names
// when `row` is given, and then the row's search text and name too); false
// when a place is asked for and none of the row's gaps lies there.
bool GatherRow(MissingListRun& run, int32_t rin, bool living, MissingRow* row) {
  DatabaseImage& image = run.image;
  const IndividualRecord& person = image.individuals[size_t(rin)];
  const bool skipDeath = living && !run.options.countLiving;
  bool placeMet = false;
  auto inPlace = [&](const int32_t (&place)[4]) {
    if (!run.upperPlace.empty() && !placeMet) placeMet = PlaceContains(image, place, run.upperPlace);
  };
  run.gapCount = 0;
  run.gapText.clear();
  Gaps gaps{run.gapCount, run.gapText, row != nullptr};
  if (GivenNameMissing(image.database, person)) gaps.Add("given name", "", 1);
  const struct {
    const PackedDate& date;
    const int32_t (&place)[4];
  } events[4] = {{person.birthDate, person.birthPlace},
                 {person.christeningDate, person.christeningPlace},
                 {person.deathDate, person.deathPlace},
                 {person.burialDate, person.burialPlace}};
  for (int e = 0; e < 4; ++e) {
    const auto& event = events[e];
    if (skipDeath && e >= 2) continue;
    const unsigned dateBits = DateGapBits(event.date);
    const unsigned placeBits = PlaceGapBits(event.place);
    if ((dateBits | placeBits) == 0) continue;
    gaps.count += GapsOf(dateBits, placeBits);
    if (gaps.names) {  // the names made once for the run
      if (!gaps.text.empty()) gaps.text += ", ";
      gaps.text += run.eventGapNames[size_t(e) * 64 + dateBits * 8 + placeBits];
    }
    inPlace(event.place);
  }
  const auto [father, mother] = Parents(image, person);
  if (father == 0) gaps.Add("father", "", 1);
  if (mother == 0) gaps.Add("mother", "", 1);
  std::vector<int32_t>& marriages = run.marriages;
  marriages.clear();
  EachMarriage(image, person, [&](int32_t m, const MarriageRecord& marriage, int32_t spouse) {
    if (spouse == 0 && marriage.firstChildRef == 0) return;  // not on the worksheet
    char what[24] = "marriage ";
    const std::string_view label(what, size_t(std::to_chars(what + 9, what + sizeof what, m).ptr - what));
    const unsigned dateBits = DateGapBits(marriage.marriageDate);
    const unsigned placeBits = PlaceGapBits(marriage.marriagePlace);
    if ((dateBits | placeBits) != 0) {
      if (gaps.names) {
        NameGaps(gaps, label, dateBits, placeBits);
      } else {
        gaps.count += GapsOf(dateBits, placeBits);
      }
      inPlace(marriage.marriagePlace);
    }
    marriages.push_back(m);
  });
  if (row != nullptr) row->search.clear();
  if (row != nullptr || !run.upperPlace.empty()) {
    for (const SearchHint& hint : SearchHints(image, run.links, rin, marriages, skipDeath)) {
      inPlace(hint.place);
      if (row == nullptr) continue;
      if (!row->search.empty()) row->search += "; ";
      row->search += HintText(image, hint);
    }
  }
  if (!run.upperPlace.empty() && !placeMet) return false;  // no gaps there: left out
  if (row == nullptr) return true;
  row->living = living;
  row->rin = rin;
  row->name.clear();
  AppendFullName(row->name, image.database, person);
  row->gaps = gaps.count;
  row->missing = gaps.text;
  return true;
}

// The given individuals and their families, each once, in the order met.
std::vector<int32_t> Families(const DatabaseImage& image, const std::vector<int32_t>& rins,
                              std::vector<int32_t>& skipped) {
  std::vector<int32_t> people;
  RefSet met;
  // Numbers not present and repeats are dropped silently here; only a RIN given by the caller is
  // reported in `skipped`.
  auto add = [&](int32_t rin) {
    if (Present(image, rin) && InsertRef(met, rin)) people.push_back(rin);
  };
  for (int32_t rin : rins) {
    if (!Present(image, rin)) {
      skipped.push_back(rin);
      continue;
    }
    // A given RIN already added as somebody's relative is still expanded, so its own family joins
    // the list even though it is not added twice itself.
    const IndividualRecord& person = image.individuals[size_t(rin)];
    add(rin);
    const auto [father, mother] = Parents(image, person);
    add(father);
    add(mother);
    EachMarriage(image, person, [&](int32_t, const MarriageRecord& marriage, int32_t spouse) {
      add(spouse);
      // Kept apart from `met`, because a child already in the list must not stop the walk to its
      // siblings. This set only ends a sibling chain that loops.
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

// The rows with the most gaps first, and rows of as many gaps by RIN (no
// two rows have one RIN): the rows' places counted out by their gaps over
// the rows in RIN order.
void OrderRows(std::vector<MissingKey>& rows) {
  std::vector<MissingKey> byRin = rows;
  auto rinBefore = [](const MissingKey& a, const MissingKey& b) { return a.rin < b.rin; };
  if (!std::is_sorted(byRin.begin(), byRin.end(), rinBefore)) {
    std::sort(byRin.begin(), byRin.end(), rinBefore);
  }
  int32_t most = 0;
  for (const MissingKey& row : rows) most = std::max(most, row.gaps);
  // starts[k]: the place of the next row of `most - k` gaps.
  std::vector<size_t> starts(size_t(most) + 2, 0);
  for (const MissingKey& row : rows) ++starts[size_t(most - row.gaps) + 1];
  for (size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
  for (const MissingKey& row : byRin) rows[starts[size_t(most - row.gaps)]++] = row;
}

}  // namespace

MissingListRun StartResearchList(Database database, const MissingOptions& options) {
  DataProblems problems;  // damage is the check's business
  MissingListRun run;
  run.image = ReadDatabaseImage(std::move(database), problems);
  run.links = LinkFamilies(run.image, problems);
  run.options = options;
  run.upperPlace = UpperAZ(options.place);
  run.eventGapNames.resize(4 * 64);
  for (unsigned e = 0; e < 4; ++e) {
    for (unsigned dateBits = 0; dateBits < 8; ++dateBits) {
      for (unsigned placeBits = 0; placeBits < 8; ++placeBits) {
        int count = 0;
        Gaps gaps{count, run.eventGapNames[e * 64 + dateBits * 8 + placeBits], true};
        NameGaps(gaps, kEventNames[e], dateBits, placeBits);
      }
    }
  }
  const DatabaseImage& image = run.image;
  std::vector<int32_t> people;
  if (options.rins.empty() && options.sets.empty()) {
    for (int32_t rin = 1; rin <= IndividualsHeld(image); ++rin) {
      if (Present(image, rin)) people.push_back(rin);
    }
  } else {
    people = Families(image, options.rins, run.skipped);
    const PeopleSet set = ChoosePeople(run.links, options.sets, run.skipped);
    RefSet met;
    for (int32_t rin : people) InsertRef(met, rin);
    for (int32_t rin : set.order) {
      if (InsertRef(met, rin)) people.push_back(rin);
    }
  }
  run.order.reserve(people.size());
  for (int32_t rin : people) {
    const bool living = PresumedLiving(image, run.links, rin, options.today);
    run.living += living ? 1 : 0;
    if (GatherRow(run, rin, living, nullptr) && run.gapCount > 0) {
      run.order.push_back({rin, run.gapCount, living});
    }
  }
  OrderRows(run.order);
  return run;
}

const MissingRow& MissingRowAt(MissingListRun& run, size_t index) {
  const MissingKey& key = run.order.at(index);
  // The rows go by their gaps, so their records lie anywhere: the next
  // rows' records are asked for ahead, and the marriage of the one after.
  if (index + 4 < run.order.size()) {
    const auto* ahead = reinterpret_cast<const char*>(
        &run.image.individuals[size_t(run.order[index + 4].rin)]);
    for (size_t line = 0; line < sizeof(IndividualRecord); line += 64) {
      __builtin_prefetch(ahead + line);
    }
  }
  if (index + 2 < run.order.size()) {
    const int32_t m = run.image.individuals[size_t(run.order[index + 2].rin)].marriageRef;
    if (m > 0 && m <= MarriagesHeld(run.image)) __builtin_prefetch(&run.image.marriages[size_t(m)]);
  }
  GatherRow(run, key.rin, key.living, &run.row);
  return run.row;
}

MissingList ResearchList(Database database, const MissingOptions& options) {
  MissingListRun run = StartResearchList(std::move(database), options);
  MissingList list;
  list.rows.reserve(run.order.size());
  for (size_t i = 0; i < run.order.size(); ++i) list.rows.push_back(MissingRowAt(run, i));
  list.living = run.living;
  list.skipped = std::move(run.skipped);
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

std::string MissingHeader(int living, const std::string& todayText, bool countLiving) {
  return "Presumed living on " + todayText + " (no death or burial, born less than " +
         std::to_string(kLivingYears) + " years before): " + std::to_string(living) +
         (living == 1 ? " person" : " people") +
         (countLiving ? "; their death and burial blanks are counted"
                      : "; their death and burial blanks are not counted (--count-living "
                        "counts them)");
}

std::string MissingLine(const MissingRow& row) {
  std::string line;
  line.reserve(32 + row.name.size() * 2 + row.missing.size() + row.search.size() * 2);
  AppendMissingLine(line, row);
  return line;
}

void AppendMissingLine(std::string& line, const MissingRow& row) {
  AppendDecimal(line, row.gaps);
  line += row.gaps == 1 ? " gap  RIN " : " gaps  RIN ";
  AppendDecimal(line, row.rin);
  line += "  ";
  AppendCp437ToUtf8(line, row.name);
  line += ": ";
  line += row.missing;
  if (!row.search.empty()) {
    line += "; look for: ";
    AppendCp437ToUtf8(line, row.search);
  }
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

std::string RinListText(const std::vector<int32_t>& rins) {
  std::string text;
  for (int32_t rin : rins) text += std::to_string(rin) + "\r\n";
  return text;
}

}  // namespace brisvane
