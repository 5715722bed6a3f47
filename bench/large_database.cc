/*
 * Builds the text description of a large made-up genealogy database. MakeLargeDescription first
 * grows families generation by generation in a Builder, which numbers people and marriages in
 * order of creation. It then gives them shuffled output numbers and writes every record in output
 * order through Describe, DateText and PlaceText. One Random, held by the Builder, feeds all of
 * these steps in turn, so adding, removing or reordering a single draw changes everything
 * generated after it. The output numbers exist only after the families are complete, so each
 * reference has to be translated when it is written.
 */
#include "large_database.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace brisvane {
namespace {

// Pick takes a pool's length as its modulus, so adding or removing an entry changes which names
// come out of the same draws.
constexpr std::string_view kMaleGiven[] = {
    "Anders", "Karl", "Nils", "Johan", "Erik", "Per", "Lars", "Olof", "Gustav",
    "Sven", "Axel", "Henrik", "Thomas", "William", "James", "George", "Samuel",
    "Konrad", "Emil", "Jakob", "Friedrich", "Hans", "Peter", "Daniel"};
constexpr std::string_view kFemaleGiven[] = {
    "Maria", "Anna", "Elin", "Kristina", "Greta", "Sara", "Ingrid", "Karin",
    "Brita", "Margareta", "Elizabeth", "Mary", "Sarah", "Hannah", "Martha",
    "Louise", "Emma", "Johanna", "Sophia", "Catharina", "Ruth", "Ann"};
// Person::surname holds an index into this table, not the text, and children copy their father's
// index. With 40 entries, the 40 founders each start with a different surname.
constexpr std::string_view kSurnames[] = {
    "Lindqvist", "Andersson", "Johansson", "Karlsson", "Nilsson", "Eriksson",
    "Larsson", "Olsson", "Persson", "Svensson", "Gustafsson", "Pettersson",
    "Brandli", "Keller", "Meier", "Huber", "Schneider", "Fischer", "Weber",
    "Smith", "Johnson", "Brown", "Taylor", "Miller", "Wilson", "Moore",
    "Anderson", "Thompson", "White", "Harris", "Martin", "Jackson", "Clark",
    "Lewis", "Walker", "Hall", "Young", "Allen", "Wright", "Scott"};
constexpr std::string_view kTowns[] = {
    "Dayton", "Thalwil", "Horgen", "Uppsala", "Vasteras", "Orebro", "Linkoping",
    "Norrkoping", "Jonkoping", "Kalmar", "Springfield", "Columbus", "Cincinnati",
    "Toledo", "Akron", "Canton", "Lima", "Xenia", "Troy", "Piqua", "Sidney",
    "Urbana", "Marion", "Delaware", "Newark", "Zanesville", "Chillicothe",
    "Athens", "Marietta", "Lancaster"};
constexpr std::string_view kCounties[] = {
    "Montgomery", "Greene", "Miami", "Clark", "Franklin", "Hamilton", "Lucas",
    "Summit", "Stark", "Allen", "Shelby", "Champaign", "Uppland", "Narke"};
constexpr std::string_view kStates[] = {"Ohio", "Indiana", "Kentucky",
                                        "Zurich", "Vastmanland", "Smaland"};
constexpr std::string_view kCountries[] = {"USA", "Switzerland", "Sweden"};
constexpr std::string_view kTitles[] = {"Jr", "Sr", "Dr", "Rev"};
// DateText indexes this table with a literal 12, not through Pick, so it must keep twelve entries.
constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kNoteLines[] = {
    "Baptised in the parish church; godparents named in the register.",
    "Emigrated with two brothers and settled on a farm near the river.",
    "Served in the militia for three years.",
    "Census: farmer, owns land valued at 1200 dollars.",
    "Will proved at the county court; the estate went to the widow.",
    "Letter from a cousin, kept in the family bible.",
    "Buried beside the first wife.",
    "Source: church book, page 112, entry 7.",
    "Moved to the city after the mill closed.",
    "Known in the family as the one who kept bees."};

// A small deterministic generator (a 64-bit linear congruential one).
struct Random {
  uint64_t state;
  // Gives a number from 0 to n - 1; n must not be 0, since it is the divisor.
  uint32_t Below(uint32_t n) {
    // Unsigned arithmetic wraps modulo 2^64, which is the generator's modulus.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of such a generator repeat with short periods, so only the top 31 bits are
    // used.
    return static_cast<uint32_t>((state >> 33) % n);
  }
  // True for about `percent` draws in 100: 0 never holds and 100 always does. Either way it uses
  // up one draw.
  bool Chance(uint32_t percent) { return Below(100) < percent; }
};

template <size_t N>
std::string_view Pick(Random& random, const std::string_view (&pool)[N]) {
  return pool[random.Below(N)];
}

// People refer to each other by index in Builder::people, and to their parents by index in
// Builder::marriages.
struct Person {
  bool male = false;
  int surname = 0;
  int born = 0;  // year
  int marriages = 0;
  // Stays 0 while the families grow; it is counted from the finished marriages afterwards.
  int children = 0;
  int grandchildren = 0;
  int32_t parents = 0;  // marriage number, 0 for none
};

// The spouses and children are indexes into Builder::people, the children in order of birth. They
// become RINs only when the marriage is written.
struct Marriage {
  int32_t husband = 0;
  int32_t wife = 0;
  int year = 0;
  std::vector<int32_t> children;
};

struct Builder {
  // The most live people to create; deleted records are not counted here.
  int32_t limit;
  Random random{0x5eed1234abcdULL};
  // This index is the person's number during building only. The RIN written out for it is
  // rinOf[index].
  std::vector<Person> people{Person{}};    // index = RIN; 0 unused
  std::vector<Marriage> marriages{Marriage{}};  // index = number; 0 unused

  // The unused slot 0 is taken off before comparing.
  bool Full() const { return static_cast<int32_t>(people.size()) - 1 >= limit; }

  // Returns the new person's index, or 0 when the limit is reached. Slot 0 is a placeholder, so 0
  // can't be mistaken for a person.
  int32_t AddPerson(bool male, int surname, int born, int32_t parents) {
    if (Full()) return 0;
    Person person;
    person.male = male;
    person.surname = surname;
    person.born = born;
    person.parents = parents;
    people.push_back(person);
    return static_cast<int32_t>(people.size()) - 1;
  }

  // Marriages have no limit of their own, so this always succeeds and returns at least 1. Both
  // spouses must already be in `people`, as their marriage counts are raised here.
  int32_t AddMarriage(int32_t husband, int32_t wife, int year) {
    Marriage marriage;
    marriage.husband = husband;
    marriage.wife = wife;
    marriage.year = year;
    marriages.push_back(marriage);
    ++people[husband].marriages;
    ++people[wife].marriages;
    return static_cast<int32_t>(marriages.size()) - 1;
  }

  // Marries `rin` to someone from outside the families; 0 when full.
  int32_t MarryIn(int32_t rin, int year) {
    const Person& person = people[rin];
    // The spouse is born within three years either way: Below(7) - 3 runs from -3 to 3.
    int born = person.born + static_cast<int>(random.Below(7)) - 3;
    int surname = static_cast<int>(random.Below(std::size(kSurnames)));
    int32_t spouse = AddPerson(!person.male, surname, born, 0);
    if (spouse == 0) return 0;
    return person.male ? AddMarriage(rin, spouse, year) : AddMarriage(spouse, rin, year);
  }
};

std::string DateText(Random& random, int year) {
  std::string text;
  uint32_t shape = random.Below(10);
  if (shape == 0) return "ABT " + std::to_string(year);
  if (shape == 1) return "BEF " + std::to_string(year);
  if (shape == 2) return std::string(kMonths[random.Below(12)]) + " " + std::to_string(year);
  // Shapes 3 to 9, about seven dates in ten, are full dates. The day stops at 28 so that it exists
  // in every month.
  return std::to_string(1 + random.Below(28)) + " " + std::string(kMonths[random.Below(12)]) +
         " " + std::to_string(year);
}

// Shape 0 gives "Dayton, Greene, Ohio", shape 1 leaves the county empty as in "Dayton, , Ohio",
// and shapes 2 and 3 add a country. The parts are drawn independently, so a town need not lie in
// its county or state.
std::string PlaceText(Random& random) {
  std::string text(Pick(random, kTowns));
  uint32_t shape = random.Below(4);
  text += ", ";
  if (shape != 1) text += Pick(random, kCounties);
  text += ", ";
  text += Pick(random, kStates);
  if (shape >= 2) {
    text += ", ";
    text += Pick(random, kCountries);
  }
  return text;
}

// Appends one live person's record. `rin` is the output number, not the person's index. Each field
// starts with its own line break, so optional fields can be left out freely and one final line
// break ends the record.
void Describe(std::string& out, Random& random, int32_t rin, const Person& person) {
  out += "individual " + std::to_string(rin) + "\n  given ";
  int givenCount = 1 + static_cast<int>(random.Below(3));
  for (int g = 0; g < givenCount; ++g) {
    if (g > 0) out += ' ';
    out += person.male ? Pick(random, kMaleGiven) : Pick(random, kFemaleGiven);
  }
  out += "\n  surname ";
  out += kSurnames[person.surname];
  if (person.male && random.Chance(5)) {
    out += "\n  title ";
    out += Pick(random, kTitles);
  }
  out += person.male ? "\n  sex M" : "\n  sex F";
  if (random.Chance(30)) out += "\n  id " + std::to_string(100000 + rin);
  out += "\n  birth " + DateText(random, person.born) + " @ " + PlaceText(random);
  if (random.Chance(50)) {
    out += "\n  christening " + DateText(random, person.born) + " @ " + PlaceText(random);
  }
  // Only people born before 1900 get a death, 30 to 79 years after birth; one born in 1850 dies
  // between 1880 and 1929. A burial falls in the year of death.
  if (person.born < 1900) {
    int died = person.born + 30 + static_cast<int>(random.Below(50));
    out += "\n  death " + DateText(random, died) + " @ " + PlaceText(random);
    if (random.Chance(60)) out += "\n  burial " + DateText(random, died) + " @ " + PlaceText(random);
  }
  if (random.Chance(33)) {
    // Notes of every length: most of a few lines, some of a page or two,
    // a few of many pages; lines of one sentence or of several.
    const uint32_t shape = random.Below(100);
    // About 90 in 100 notes have 1 to 8 lines, 9 have 10 to 59, and 1 has 100 to 399.
    int lines = shape < 90   ? 1 + static_cast<int>(random.Below(8))
                : shape < 99 ? 10 + static_cast<int>(random.Below(50))
                             : 100 + static_cast<int>(random.Below(300));
    for (int l = 0; l < lines; ++l) {
      // The first line is always a plain `note`; only later ones can become `note+`.
      out += (l > 0 && random.Chance(20)) ? "\n  note+ " : "\n  note ";
      out += Pick(random, kNoteLines);
      if (random.Chance(10)) {
        out += ' ';
        out += Pick(random, kNoteLines);
      }
    }
  }
  out += '\n';
}

// The numbers 1 to `count` in a random order, at [1] to [count] ([0] unused).
std::vector<int32_t> Shuffled(Random& random, int32_t count) {
  std::vector<int32_t> order(size_t(count) + 1, 0);
  for (int32_t k = 1; k <= count; ++k) order[size_t(k)] = k;
  // A Fisher-Yates shuffle: slot k swaps with a slot from 1 to k, possibly itself, and is then
  // final. Slot 0 is never touched.
  for (int32_t k = count; k > 1; --k) {
    std::swap(order[size_t(k)], order[size_t(1 + random.Below(uint32_t(k)))]);
  }
  return order;
}

}  // namespace

LargeDatabase MakeLargeDescription(int32_t individuals) {
  // For 32,767 individuals, 728 are held back and at most 32,039 people are created.
  Builder b{individuals - individuals / 45};  // the rest are deleted records
  std::vector<int32_t> generation;  // marriages whose children come next
  // Founder couples, a generation every 28 years or so.
  for (int f = 0; f < 40 && !b.Full(); ++f) {
    int surname = f % static_cast<int>(std::size(kSurnames));
    int32_t husband = b.AddPerson(true, surname, 1650 + f % 10, 0);
    if (husband == 0) break;
    int32_t marriage = b.MarryIn(husband, 1675 + f % 10);
    if (marriage != 0) generation.push_back(marriage);
  }
  // Stops at the limit, or earlier if a generation leaves no marriages. RINs left over by an early
  // stop also become deleted records.
  while (!b.Full() && !generation.empty()) {
    std::vector<int32_t> children;
    for (int32_t number : generation) {
      int count = 1 + static_cast<int>(b.random.Below(7));
      for (int c = 0; c < count; ++c) {
        const Marriage& m = b.marriages[number];
        // Children come two years apart, starting the year after the wedding: a couple married in
        // 1675 has children in 1676, 1678 and so on, up to 1688 for a seventh.
        int32_t child = b.AddPerson(b.random.Chance(50), b.people[m.husband].surname,
                                    m.year + 1 + 2 * c, number);
        // Leaves only this couple's loop. The remaining couples still take their turn but add
        // nobody.
        if (child == 0) break;
        b.marriages[number].children.push_back(child);
        children.push_back(child);
      }
    }
    // Marriages of the new generation: some between its own members, most
    // to spouses from outside; a few marry again.
    std::vector<int32_t> next;
    // Starts empty for each generation, so whoever is still waiting at its end stays unmarried.
    std::vector<int32_t> single;  // unmarried, waiting for a spouse inside
    for (int32_t child : children) {
      if (b.people[child].marriages != 0 || !b.random.Chance(80)) continue;
      int year = b.people[child].born + 20 + static_cast<int>(b.random.Below(8));
      int32_t marriage = 0;
      // Finds the longest-waiting person of the other sex. `parents` is a marriage number, so this
      // rules out children of the same marriage.
      auto partner = std::find_if(single.begin(), single.end(), [&](int32_t other) {
        return b.people[other].male != b.people[child].male &&
               b.people[other].parents != b.people[child].parents;
      });
      if (b.random.Chance(30) && partner != single.end()) {
        // The value is copied first because erase invalidates the iterator.
        int32_t other = *partner;
        single.erase(partner);
        marriage = b.people[child].male ? b.AddMarriage(child, other, year)
                                        : b.AddMarriage(other, child, year);
      } else if (b.random.Chance(25)) {
        single.push_back(child);
        continue;
      } else {
        marriage = b.MarryIn(child, year);
      }
      // Only MarryIn can give 0 here, when the limit is reached, and then the outer loop ends as
      // well.
      if (marriage == 0) break;
      next.push_back(marriage);
      // Up to two further marriages, 8 and 14 years after the first; the second is tried only if
      // the first took place.
      for (int again = 0; again < 2 && b.random.Chance(15); ++again) {
        int32_t later = b.MarryIn(child, year + 8 + 6 * again);
        if (later == 0) break;
        next.push_back(later);
      }
    }
    generation = next;
  }

  LargeDatabase result;
  result.individuals = static_cast<int32_t>(b.people.size()) - 1;
  result.marriages = static_cast<int32_t>(b.marriages.size()) - 1;
  for (size_t n = 1; n < b.marriages.size(); ++n) {
    const Marriage& m = b.marriages[n];
    for (int32_t child : m.children) {
      for (int32_t parent : {m.husband, m.wife}) {
        ++b.people[parent].children;
        b.people[parent].grandchildren += b.people[child].children;
      }
    }
  }
  int best = -1;
  for (size_t rin = 1; rin < b.people.size(); ++rin) {
    const Person& p = b.people[rin];
    int size = 4 * p.marriages + 3 * p.children + p.grandchildren;
    // The strict comparison keeps the lowest-numbered person on a tie.
    if (size > best) {
      best = size;
      // Still a person index here; it is turned into a RIN once rinOf has been drawn.
      result.largestSheetRin = static_cast<int32_t>(rin);
    }
  }

  // The layout years of adding, deleting and editing leave: RINs and
  // marriage numbers in an order unrelated to the families (drawn at
  // random), one RIN in 45 a deleted record and one marriage number in 40
  // unused, the notes records scattered through NOTES2.DAT.
  const int32_t people = static_cast<int32_t>(b.people.size()) - 1;
  // Entries past the last person are the RINs that become deleted records.
  std::vector<int32_t> rinOf = Shuffled(b.random, individuals);  // by person, from 1
  const int32_t numbers = result.marriages + result.marriages / 40;
  std::vector<int32_t> numberOf = Shuffled(b.random, numbers);
  // The inverse of rinOf, needed because records are written in RIN order: if person 5 has RIN
  // 900, personAt[900] is 5.
  std::vector<int32_t> personAt(size_t(individuals) + 1, 0);  // by RIN: person, 0 deleted
  for (int32_t person = 1; person <= people; ++person) personAt[size_t(rinOf[size_t(person)])] = person;
  result.largestSheetRin = rinOf[size_t(result.largestSheetRin)];
  result.individuals = individuals;

  std::string& out = result.description;
  out.reserve(static_cast<size_t>(individuals) * 300);
  for (int32_t rin = 1; rin <= individuals; ++rin) {
    const int32_t person = personAt[size_t(rin)];
    // Filled in ascending order, so a caller taking the first 1,000 gets the lowest live RINs.
    if (person != 0) result.liveRins.push_back(rin);
    if (person == 0) {
      // A deleted RIN still gets a record, with a given name and sex D, so the individuals are
      // numbered without gaps.
      out += "individual " + std::to_string(rin) + "\n  given " +
             std::string(Pick(b.random, kMaleGiven)) + "\n  sex D\n";
      continue;
    }
    Describe(out, b.random, rin, b.people[size_t(person)]);
  }
  std::vector<int32_t> marriageAt(size_t(numbers) + 1, 0);  // by number: marriage, 0 unused
  for (int32_t n = 1; n <= result.marriages; ++n) marriageAt[size_t(numberOf[size_t(n)])] = n;
  for (int32_t number = 1; number <= numbers; ++number) {
    // Unlike a deleted RIN, an unused marriage number is left out entirely, which leaves a gap in
    // the numbering.
    if (marriageAt[size_t(number)] == 0) continue;
    const Marriage& m = b.marriages[size_t(marriageAt[size_t(number)])];
    out += "marriage " + std::to_string(number) + "\n  husband " +
           std::to_string(rinOf[size_t(m.husband)]) + "\n  wife " +
           std::to_string(rinOf[size_t(m.wife)]) + "\n  married " +
           DateText(b.random, m.year) + " @ " + PlaceText(b.random);
    // Couples whose turn for children came after the limit was reached have none, and get no
    // children line.
    if (!m.children.empty()) {
      out += "\n  children";
      for (int32_t child : m.children) out += " " + std::to_string(rinOf[size_t(child)]);
    }
    out += '\n';
  }
  out += "note-order 29\n";
  return result;
}

}  // namespace brisvane
