// The links between the individuals and the families of the database, made
// from the chains of the database so that every link is written from both
// ends and every pointer names a record that is written: a family lists
// its husband and wife, and each of them lists the family; a family lists
// its children, and each of them lists the family. Chains are followed as
// the worksheet follows them and stop at a loop, at a reference beyond the
// count or the end of a file, each reported once.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "paf/database_image.h"

namespace brisvane {

// Lists of numbers, one for each owner (a RIN or a marriage number), each
// in the order its numbers were added. The numbers are gathered as (owner,
// number) pairs in any order, then laid out owner by owner in one vector.
struct LinkLists {
  std::vector<std::pair<int32_t, int32_t>> added;  // while gathering
  std::vector<uint32_t> start;   // by owner and one more: where its list begins
  std::vector<int32_t> numbers;  // the lists, one after the other
};

// Adds `number` at the end of the list of `owner` (gathering).
void AddLink(LinkLists& lists, int32_t owner, int32_t number);

// Lays the lists out for owners 0 to `owners` - 1; AddLink no more after it.
void LayOutLinks(LinkLists& lists, size_t owners);

// The list of `owner`, once laid out.
std::span<const int32_t> LinksOf(const LinkLists& lists, size_t owner);

// Who is written and how they are linked; vectors by RIN and by marriage
// number (element 0 unused).
struct FamilyLinks {
  std::vector<bool> individualWritten;  // in the file and not deleted
  std::vector<bool> familyWritten;      // in the file and naming a husband or wife
  std::vector<int32_t> husband;         // by family: a written RIN or 0
  std::vector<int32_t> wife;
  LinkLists children;        // by family, chain order first
  LinkLists spouseFamilies;  // by RIN, own chain order first
  LinkLists childFamilies;   // by RIN, parents' marriage first
};

// Makes the links of the whole database, reporting what does not fit.
// Links that only one end names are added at the other end (after the
// chain's own) and reported; links to records that are not written are
// left out and reported.
FamilyLinks LinkFamilies(const DatabaseImage& image, DataProblems& problems);

}  // namespace brisvane
