// Sets of people chosen by their family links: the ancestors or the
// descendants of one individual, some generations deep or all of them, and
// the ends of an individual's lines of ancestors (those whose parents are
// not recorded), numbered as an Ahnentafel is. Links are those of
// FamilyLinks (paf/family_links.h): a person's parents are the husband and
// wife of the first family that lists the person as a child. Every person
// is met once, so that a loop in the data ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paf/family_links.h"

namespace brisvane {

// Which way a set runs from its individual.
enum class SetDirection : uint8_t { kAncestors, kDescendants };

// One set asked for: "--ancestors 12:3" is RIN 12, three generations up.
struct SetRequest {
  SetDirection direction = SetDirection::kAncestors;
  int32_t rin = 0;
  int generations = -1;  // -1: all; 0: the individual alone
};

// Reads "RIN" or "RIN:N" (N generations, 0 or more). False for any other
// text, or a RIN below 1.
bool ParseSetRequest(std::string_view text, SetDirection direction, SetRequest& request);

// The people of one or more sets together: by RIN whether a person is in
// it, and the RINs in the order met (each request's individual first, then
// generation by generation).
struct PeopleSet {
  std::vector<bool> member;  // by RIN, element 0 unused
  std::vector<int32_t> order;
};

// Whether `rin` is in the set.
inline bool InSet(const PeopleSet& set, int32_t rin) {
  return rin > 0 && size_t(rin) < set.member.size() && set.member[size_t(rin)];
}

// The people of `requests` together. A request whose individual is not
// written (out of range or deleted) adds nobody: it goes to `refused`.
PeopleSet ChoosePeople(const FamilyLinks& links, const std::vector<SetRequest>& requests,
                       std::vector<int32_t>& refused);

// ChoosePeople over the links of the operation's open database, whose
// INDIV2.DAT and MARR2.DAT it reads front to back (not through their
// images) and leaves open. Throws RunError as the readers do.
PeopleSet ChoosePeopleOf(Database& database, const std::vector<SetRequest>& requests,
                         std::vector<int32_t>& refused);

// The father and the mother of `rin` (0 for none).
struct Parents {
  int32_t father = 0;
  int32_t mother = 0;
};
Parents ParentsOf(const FamilyLinks& links, int32_t rin);

// An ancestor at the end of a line: its Ahnentafel number (1 the
// individual, 2n the father and 2n + 1 the mother of n), its generation (1
// the individual), which parents are not recorded, and the line from it
// back to the individual (its own RIN first).
struct LineEnd {
  uint64_t ahnentafel = 1;
  int generation = 1;
  int32_t rin = 0;
  bool noFather = false;
  bool noMother = false;
  std::vector<int32_t> line;
};

// The generations an Ahnentafel number of 64 bits reaches.
constexpr int kMostGenerations = 64;

// The ancestors of `rin` (the individual included) of whom a parent is not
// recorded, by Ahnentafel number. An ancestor reached by more than one line
// is listed once, by the lowest number. Lines are followed to generation
// kMostGenerations.
std::vector<LineEnd> EndsOfLines(const FamilyLinks& links, int32_t rin);

// "no parents", "no father" or "no mother".
std::string MissingParents(const LineEnd& end);

}  // namespace brisvane
