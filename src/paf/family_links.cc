/*
 * Turns the references stored in individual and marriage records into lists: the families each
 * individual is a spouse in, the children of each family, and the families each individual is a
 * child of. LinkFamilies first marks which records are written, then LinkPartners and LinkChildren
 * walk the stored chains, check both directions against each other, and report every disagreement
 * to the DataProblems. Links are gathered as owner and number pairs with AddLink; LayOutLinks must
 * then sort them by owner before LinksOf can read them. References are bounds-checked before they
 * index anything, and 0 means no reference.
 */
#include "paf/family_links.h"

#include <string>

namespace brisvane {
namespace {

std::string Rin(int32_t rin) { return "RIN " + std::to_string(rin); }
std::string Marriage(int32_t number) { return "marriage " + std::to_string(number); }

// One pass over a chain: marks the records met, so that a loop is seen
// when a record comes round again.
struct ChainMarks {
  // Holds for each number the pass that last met it, so Start only has to count up and nothing is
  // cleared between chains. Start must come before the first Meet: the marks begin at 0, the same
  // as `pass`, and would all look met.
  std::vector<uint32_t> mark;
  uint32_t pass = 0;
  explicit ChainMarks(size_t size) : mark(size, 0) {}
  void Start() { ++pass; }
  // False when `n` was met before in this pass.
  bool Meet(int32_t n) {
    // `n` indexes the marks unchecked, so callers test that the reference is reachable first.
    if (mark[size_t(n)] == pass) return false;
    mark[size_t(n)] = pass;
    return true;
  }
};

// What a message is about, made into text only when there is a problem:
// "RIN 4: its marriage chain", "marriage 2: the husband".
struct Subject {
  bool individual = false;  // a RIN, else a marriage
  int32_t number = 0;
  // Carries its own leading punctuation, as Text joins it directly to the number. Only the pointer
  // is kept, so it must outlive the subject; the callers pass literals.
  const char* what = "";
  std::string Text() const {
    return (individual ? Rin(number) : Marriage(number)) + what;
  }
};

// Reports a problem of the subject's record.
void Tell(DataProblems& problems, DamageKind kind, const Subject& subject,
          const std::string& text, ProblemCost cost) {
  // The problem is filed under the record that holds the reference, not the one it points to.
  Report(problems, kind, subject.individual ? kIndividualsFile : kMarriagesFile, subject.number,
         text, cost);
}

// Reports a reference to individual or marriage `ref` that cannot be
// followed, as the subject "refers to ..."; false.
[[gnu::noinline]] bool ReportUnreachable(DataProblems& problems, const Subject& subject,
                                         const char* kind, int32_t ref, int32_t count,
                                         const char* fileName) {
  // With a count of 10 and 8 records held, a reference to 12 is "above the count of" the file,
  // while 9 is within the count but "beyond the end of" it.
  std::string where = ref > count ? ", above the count of " : ", beyond the end of ";
  Tell(problems, DamageKind::kReference, subject,
       subject.Text() + " refers to " + kind + std::to_string(ref) + where + fileName,
       ProblemCost::kLost);
  return false;
}

// Whether a reference to individual or marriage `ref` can be followed:
// within the count and the file. Reports it otherwise.
inline bool Reachable(DataProblems& problems, const Subject& subject, const char* kind,
                      int32_t ref, int32_t count, int32_t held, const char* fileName) {
  // Only the upper bounds are tested, so callers rule out 0 before they ask. Both bounds matter:
  // the count may promise more records than the file holds, and the arrays reach only as far as
  // those held.
  if (ref <= count && ref <= held) [[likely]] return true;
  return ReportUnreachable(problems, subject, kind, ref, count, fileName);
}

bool IndividualReachable(const LinkRecords& records, DataProblems& problems,
                         const Subject& subject, int32_t rin) {
  return Reachable(problems, subject, "RIN ", rin, records.individualCount,
                   IndividualsHeld(records), "INDIV2.DAT");
}

bool MarriageReachable(const LinkRecords& records, DataProblems& problems,
                       const Subject& subject, int32_t number) {
  return Reachable(problems, subject, "marriage ", number, records.marriageCount,
                   MarriagesHeld(records), "MARR2.DAT");
}

// The husband or wife of a family: the RIN when it is written, else 0.
int32_t Partner(const LinkRecords& records, const FamilyLinks& links, DataProblems& problems,
                int32_t family, const char* side, int32_t rin) {
  // An absent partner is no problem and gives 0 silently; the other two ways to 0 are reported. A
  // caller therefore can't tell from the result why a side is empty.
  if (rin == 0) return 0;
  const Subject subject{false, family, side};
  if (!IndividualReachable(records, problems, subject, rin)) return 0;
  if (!links.individualWritten[size_t(rin)]) {
    Tell(problems, DamageKind::kDeleted, subject,
         subject.Text() + ", " + Rin(rin) + ", is a deleted record",
       ProblemCost::kLost);
    return 0;
  }
  return rin;
}

// Settles husband and wife of every family first, then walks each individual's marriage chain
// against them, and last adds the families that no chain reached. The chain walk relies on the
// settled partners, so the first loop has to finish before it.
void LinkPartners(const LinkRecords& records, FamilyLinks& links, DataProblems& problems) {
  const int32_t families = MarriagesHeld(records);
  for (int32_t m = 1; m <= families; ++m) {
    if (!links.familyWritten[size_t(m)]) continue;
    const MarriageLinkFields& record = records.marriages[size_t(m)];
    int32_t husband = Partner(records, links, problems, m, ": the husband", record.husbandRef);
    int32_t wife = Partner(records, links, problems, m, ": the wife", record.wifeRef);
    // One individual can't fill both sides, so one is cleared: for RIN 4 on both, sex 'M' keeps it
    // as husband and sets the wife to 0, and another sex keeps it as wife. Later steps can then
    // link a family to an individual at most once.
    if (husband != 0 && husband == wife) {
      Tell(problems, DamageKind::kLink, {false, m, ""},
           Marriage(m) + " names " + Rin(husband) + " as both husband and wife",
       ProblemCost::kMended);
      (records.individuals[size_t(husband)].sex == 'M' ? wife : husband) = 0;
    }
    links.husband[size_t(m)] = husband;
    links.wife[size_t(m)] = wife;
  }

  // Each individual's own chain, then the families that name the
  // individual but that the chain does not reach.
  // Whether the husband's and the wife's own chains reached each family.
  std::vector<bool> husbandLinked(size_t(families) + 1, false);
  std::vector<bool> wifeLinked(size_t(families) + 1, false);
  ChainMarks marks(size_t(families) + 1);
  const int32_t people = IndividualsHeld(records);
  for (int32_t rin = 1; rin <= people; ++rin) {
    if (!links.individualWritten[size_t(rin)]) continue;
    const IndividualLinkFields& person = records.individuals[size_t(rin)];
    const bool male = person.sex == 'M';
    const Subject subject{true, rin, ": its marriage chain"};
    marks.Start();
    for (int32_t m = person.marriageRef; m != 0;) {
      // A bad reference ends the chain, since there is no record to take the next link from.
      if (!MarriageReachable(records, problems, subject, m)) break;
      if (!marks.Meet(m)) {
        Tell(problems, DamageKind::kLoop, subject, subject.Text() + " loops back to " + Marriage(m),
       ProblemCost::kMended);
        break;
      }
      // Compares with the settled partners, not the raw references, so a side cleared above no
      // longer counts as naming the individual.
      if (links.familyWritten[size_t(m)] &&
          (links.husband[size_t(m)] == rin || links.wife[size_t(m)] == rin)) {
        AddLink(links.spouseFamilies, rin, m);
        (links.husband[size_t(m)] == rin ? husbandLinked : wifeLinked)[size_t(m)] = true;
      } else {
        Tell(problems, DamageKind::kLink, subject,
             subject.Text() + " holds " + Marriage(m) + ", which does not name it",
       ProblemCost::kLost);
      }
      // The next link is taken even when this marriage was refused, so one wrong entry doesn't
      // lose the rest of the chain. Each marriage lies on two chains, the husband's and the
      // wife's, and the individual's sex picks which link is followed.
      const MarriageLinkFields& record = records.marriages[size_t(m)];
      m = male ? record.husbandNextMarriageRef : record.wifeNextMarriageRef;
    }
  }
  // These links come after those from the chains, so an individual's list shows its chain order
  // first and then the missed families by ascending number.
  for (int32_t m = 1; m <= families; ++m) {
    for (bool husbandSide : {true, false}) {
      int32_t rin = husbandSide ? links.husband[size_t(m)] : links.wife[size_t(m)];
      if (rin == 0 || (husbandSide ? husbandLinked : wifeLinked)[size_t(m)]) continue;
      Tell(problems, DamageKind::kLink, {false, m, ""}, Marriage(m) + " names " + Rin(rin) +
                           ", whose marriage chain does not reach it",
       ProblemCost::kMended);
      AddLink(links.spouseFamilies, rin, m);
    }
  }
}

// Walks the children chain of each written family, then goes the other way from each individual to
// its parents' marriage. It lays out the children lists itself, because the last loop reads them
// to find children held by a family that is not their parents' marriage.
void LinkChildren(const LinkRecords& records, FamilyLinks& links, DataProblems& problems) {
  const int32_t families = MarriagesHeld(records);
  const int32_t people = IndividualsHeld(records);
  ChainMarks marks(size_t(people) + 1);
  // Whether the children chain of the individual's own parents' marriage
  // holds the individual.
  std::vector<bool> inParentsChain(size_t(people) + 1, false);
  for (int32_t m = 1; m <= families; ++m) {
    if (!links.familyWritten[size_t(m)]) continue;
    const Subject subject{false, m, ": its children chain"};
    marks.Start();
    for (int32_t rin = records.marriages[size_t(m)].firstChildRef; rin != 0;) {
      if (!IndividualReachable(records, problems, subject, rin)) break;
      if (!marks.Meet(rin)) {
        Tell(problems, DamageKind::kLoop, subject, subject.Text() + " loops back to " + Rin(rin),
       ProblemCost::kMended);
        break;
      }
      if (links.individualWritten[size_t(rin)]) {
        AddLink(links.children, m, rin);
        // Only a match with the child's own reference counts here; a child held by some other
        // family is dealt with in the last loop.
        if (records.individuals[size_t(rin)].parentsMarriageRef == m) {
          inParentsChain[size_t(rin)] = true;
        }
      } else {
        Tell(problems, DamageKind::kDeleted, subject,
             subject.Text() + " holds " + Rin(rin) + ", a deleted record",
       ProblemCost::kLost);
      }
      // A deleted record is left out of the children, but its sibling link is still followed to
      // reach those after it.
      rin = records.individuals[size_t(rin)].nextSiblingRef;
    }
  }

  // The parents' marriage of each individual, then the other families
  // whose chains hold it.
  std::vector<int32_t> parents(size_t(people) + 1, 0);
  for (int32_t rin = 1; rin <= people; ++rin) {
    if (!links.individualWritten[size_t(rin)]) continue;
    int32_t m = records.individuals[size_t(rin)].parentsMarriageRef;
    if (m == 0) continue;
    const Subject subject{true, rin, ": its parents' marriage"};
    if (!MarriageReachable(records, problems, subject, m)) continue;
    if (!links.familyWritten[size_t(m)]) {
      Tell(problems, DamageKind::kDeleted, subject,
           subject.Text() + ", " + Marriage(m) + ", names neither husband nor wife",
       ProblemCost::kLost);
      continue;
    }
    // Set only for a marriage that can be used; an individual whose reference was refused keeps 0,
    // though its record still stores a number.
    parents[size_t(rin)] = m;
    // Added before any other family, so the parents' marriage comes first in the individual's
    // list.
    AddLink(links.childFamilies, rin, m);
    if (!inParentsChain[size_t(rin)]) {
      Tell(problems, DamageKind::kLink, {true, rin, ""}, Rin(rin) + " names " + Marriage(m) +
                           " as its parents' marriage, whose children chain does not hold it",
       ProblemCost::kMended);
      // The child goes after those the chain gave. It can't be there twice, since the flag would
      // be set if the chain had held it.
      AddLink(links.children, m, rin);
    }
  }
  // All children must have been added by now, as the lists are read right below.
  LayOutLinks(links.children, size_t(families) + 1);
  for (int32_t m = 1; m <= families; ++m) {
    for (int32_t rin : LinksOf(links.children, size_t(m))) {
      // Equal means the link was already added above. If RIN 5 names marriage 3 but the chain of
      // marriage 7 holds it too, 3 is skipped here and 7 is reported and added, giving RIN 5 the
      // families 3, 7.
      if (parents[size_t(rin)] == m) continue;
      int32_t stored = records.individuals[size_t(rin)].parentsMarriageRef;
      Tell(problems, DamageKind::kLink, {false, m, ""},
           Marriage(m) + ": its children chain holds " + Rin(rin) +
               (stored == 0 ? std::string(", which names no parents' marriage")
                            : ", whose parents' marriage is " + Marriage(stored)),
           ProblemCost::kMended);
      AddLink(links.childFamilies, rin, m);
    }
  }
}

}  // namespace

void AddLink(LinkLists& lists, int32_t owner, int32_t number) {
  lists.added.emplace_back(owner, number);
}

// Owners run from 0 to `owners` - 1. For 3 owners and the pairs (2,7), (1,5), (2,9), the counts
// add up to starts 0, 0, 1, 3 and the numbers become 5, 7, 9: owner 1 has the place 0, owner 2 the
// places 1 and 2.
void LayOutLinks(LinkLists& lists, size_t owners) {
  // Counted by owner, then each number put in its owner's place, in the
  // order added.
  lists.start.assign(owners + 1, 0);
  // Counted one place further on, so that the running sum leaves in start[owner] the total of all
  // owners before it.
  for (const auto& [owner, number] : lists.added) ++lists.start[size_t(owner) + 1];
  for (size_t owner = 1; owner <= owners; ++owner) {
    lists.start[owner] += lists.start[owner - 1];
  }
  std::vector<uint32_t> next(lists.start.begin(), lists.start.end() - 1);
  lists.numbers.resize(lists.added.size());
  for (const auto& [owner, number] : lists.added) lists.numbers[next[size_t(owner)]++] = number;
  // The pairs are gone after this, so a second call would rebuild the lists from later additions
  // alone.
  lists.added = {};
}

// Valid only once the lists are laid out, and until they are laid out again. An owner without
// links gets an empty span.
std::span<const int32_t> LinksOf(const LinkLists& lists, size_t owner) {
  return {lists.numbers.data() + lists.start[owner], lists.start[owner + 1] - lists.start[owner]};
}

// The casts keep each reference within 0 to 65535, so none is negative when the upper bounds are
// tested.
IndividualLinkFields LinkFieldsOf(const IndividualRecord& record) {
  return {record.sex, uint16_t(record.nextSiblingRef), uint16_t(record.marriageRef),
          uint16_t(record.parentsMarriageRef)};
}

MarriageLinkFields LinkFieldsOf(const MarriageRecord& record) {
  return {uint16_t(record.husbandRef), uint16_t(record.wifeRef), uint16_t(record.firstChildRef),
          uint16_t(record.husbandNextMarriageRef), uint16_t(record.wifeNextMarriageRef)};
}

// Copies the records in their stored order, so an index into LinkRecords is the same RIN or
// marriage number as in the image.
FamilyLinks LinkFamilies(const DatabaseImage& image, DataProblems& problems) {
  LinkRecords records;
  records.individualCount = image.individualCount;
  records.marriageCount = image.marriageCount;
  records.individuals.reserve(image.individuals.size());
  for (const IndividualRecord& record : image.individuals) {
    records.individuals.push_back(LinkFieldsOf(record));
  }
  records.marriages.reserve(image.marriages.size());
  for (const MarriageRecord& record : image.marriages) {
    records.marriages.push_back(LinkFieldsOf(record));
  }
  return LinkFamilies(records, problems);
}

FamilyLinks LinkFamilies(const LinkRecords& records, DataProblems& problems) {
  // One more than the records held, so that numbers index directly; entry 0 stands for no record
  // and stays unwritten.
  const size_t people = size_t(IndividualsHeld(records)) + 1;
  const size_t families = size_t(MarriagesHeld(records)) + 1;
  FamilyLinks links;
  links.individualWritten.assign(people, false);
  for (size_t rin = 1; rin < people; ++rin) {
    links.individualWritten[rin] = records.individuals[rin].sex != 'D';
  }
  links.familyWritten.assign(families, false);
  for (size_t m = 1; m < families; ++m) {
    const MarriageLinkFields& record = records.marriages[m];
    // Judged by the stored references, even ones that can't be followed. A family whose partners
    // are both refused later still counts as written and keeps its children.
    links.familyWritten[m] = record.husbandRef != 0 || record.wifeRef != 0;
  }
  links.husband.assign(families, 0);
  links.wife.assign(families, 0);
  // About as many links as a sound database has: a spouse's and a child's
  // each.
  links.spouseFamilies.added.reserve(2 * families);
  links.children.added.reserve(people);
  links.childFamilies.added.reserve(people);
  LinkPartners(records, links, problems);
  LinkChildren(records, links, problems);
  // The children lists are not laid out here, as LinkChildren has already done so; a second call
  // would empty them.
  LayOutLinks(links.spouseFamilies, people);
  LayOutLinks(links.childFamilies, people);
  return links;
}

}  // namespace brisvane
