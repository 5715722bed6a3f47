/*
 * Turns the marriages, in listing order, into chains of record numbers where 0 ends a chain.
 * Entries for all records are made first, because the checks look people up in them. Then each
 * marriage is checked and hooked behind the previous marriage of either spouse, and its children
 * are linked one to the next. The first fault throws, so no partial result is returned.
 */
#include "pafmake/familylinks.h"

#include <string>

namespace brisvane {
namespace {

// Where a person's latest marriage so far keeps the link to the next.
struct LastMarriage {
  int number = 0;
  bool asHusband = false;
};

void CheckDescribed(const DescribedLinks& links, int rin, int line, const std::string& who) {
  if (links.individuals.count(rin) == 0) {
    throw DescriptionError{line, who + " " + std::to_string(rin) + " is not described"};
  }
}

}  // namespace

DescribedLinks DeriveLinks(const DatabaseDesc& desc) {
  DescribedLinks links;
  // Indexing alone creates the entry, with all links 0.
  for (const IndividualDesc& person : desc.individuals) links.individuals[person.rin];
  for (const MarriageDesc& marriage : desc.marriages) links.marriages[marriage.number];

  std::map<int, LastMarriage> last;
  auto addSpouse = [&](const MarriageDesc& marriage, int rin, bool asHusband) {
    auto number = static_cast<uint16_t>(marriage.number);
    auto found = last.find(rin);
    if (found == last.end()) {
      links.individuals[rin].marriage = number;
    } else {
      // The slot depends on the role in the earlier marriage, not in this one. If RIN 5 is husband
      // in marriage 3 and then in 7, marriage 3 gets husbandNext 7.
      MarriageLinks& previous = links.marriages[found->second.number];
      (found->second.asHusband ? previous.husbandNext : previous.wifeNext) = number;
    }
    last[rin] = LastMarriage{marriage.number, asHusband};
  };

  std::map<int, int> childOf;  // RIN -> marriage number
  for (const MarriageDesc& marriage : desc.marriages) {
    if (marriage.husband != 0) CheckDescribed(links, marriage.husband, marriage.husbandLine, "husband");
    if (marriage.wife != 0) CheckDescribed(links, marriage.wife, marriage.wifeLine, "wife");
    // Were this allowed, the second addSpouse would find this same marriage as the latest and link
    // it to itself.
    if (marriage.husband != 0 && marriage.husband == marriage.wife) {
      throw DescriptionError{marriage.wifeLine, "individual " + std::to_string(marriage.wife) +
                                                    " cannot be both husband and wife"};
    }
    if (marriage.husband != 0) addSpouse(marriage, marriage.husband, true);
    if (marriage.wife != 0) addSpouse(marriage, marriage.wife, false);

    int previous = 0;
    for (auto [rin, line] : marriage.children) {
      CheckDescribed(links, rin, line, "child");
      // emplace keeps an existing entry, so `where` names the marriage that listed the child
      // first.
      auto [where, fresh] = childOf.emplace(rin, marriage.number);
      if (!fresh) {
        throw DescriptionError{line, "child " + std::to_string(rin) + " is already a child of marriage " +
                                         std::to_string(where->second)};
      }
      links.individuals[rin].parentsMarriage = static_cast<uint16_t>(marriage.number);
      if (previous == 0) {
        links.marriages[marriage.number].firstChild = static_cast<uint16_t>(rin);
      } else {
        // Children 4, 5, 6 give firstChild 4, then 4 to 5 and 5 to 6; the last keeps 0.
        links.individuals[previous].nextSibling = static_cast<uint16_t>(rin);
      }
      previous = rin;
    }
  }
  return links;
}

}  // namespace brisvane
