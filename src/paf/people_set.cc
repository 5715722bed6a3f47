/*
 * Parses requests for sets of relatives and walks family links breadth first, from one individual
 * up to parents or down to children. Both walks keep a list for the current generation and one for
 * the next, and mark people by RIN as they are reached, so a loop in the links runs dry. The walk
 * for sets pools several requests in one result, while the walk for ends of lines also carries
 * Ahnentafel numbers and the way back to the start.
 */
#include "paf/people_set.h"

#include <algorithm>
#include <charconv>

namespace brisvane {
namespace {

// The range test must come first, as it guards the index. A RIN that passes can also index the
// vectors below that are sized from individualWritten.
bool Written(const FamilyLinks& links, int32_t rin) {
  return rin > 0 && size_t(rin) < links.individualWritten.size() &&
         links.individualWritten[size_t(rin)];
}

// Nine characters reach at most 999999999, so the callers' casts to 32 bits lose nothing. A minus
// sign parses, which leaves the lower bound to the caller; text left over after the digits fails.
bool ParseNumber(std::string_view text, int64_t& value) {
  if (text.empty() || text.size() > 9) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParseSetRequest(std::string_view text, SetDirection direction, SetRequest& request) {
  const size_t colon = text.find(':');
  int64_t rin = 0;
  int64_t generations = -1;
  // Without a colon, substr gets npos as its length and takes the whole text.
  if (!ParseNumber(text.substr(0, colon), rin) || rin < 1) return false;
  if (colon != std::string_view::npos &&
      (!ParseNumber(text.substr(colon + 1), generations) || generations < 0)) {
    return false;
  }
  // Assigned only once both parts have passed, so a refused text leaves the caller's request as it
  // was.
  request = {direction, int32_t(rin), int(generations)};
  return true;
}

Parents ParentsOf(const FamilyLinks& links, int32_t rin) {
  const auto families = LinksOf(links.childFamilies, size_t(rin));
  if (families.empty()) return {};
  const size_t family = size_t(families.front());
  return {links.husband[family], links.wife[family]};
}

PeopleSet ChoosePeople(const FamilyLinks& links, const std::vector<SetRequest>& requests,
                       std::vector<int32_t>& refused) {
  PeopleSet set;
  set.member.assign(links.individualWritten.size(), false);
  for (const SetRequest& request : requests) {
    if (!Written(links, request.rin)) {
      refused.push_back(request.rin);
      continue;
    }
    // Generation by generation; a person already in the set is not
    // followed again, so that each is met once.
    std::vector<int32_t> generation = {request.rin}, next;
    if (!set.member[size_t(request.rin)]) {
      set.member[size_t(request.rin)] = true;
      set.order.push_back(request.rin);
    }
    auto add = [&](int32_t rin) {
      if (!Written(links, rin) || set.member[size_t(rin)]) return;
      set.member[size_t(rin)] = true;
      set.order.push_back(rin);
      next.push_back(rin);
    };
    // A count of 0 skips the loop and leaves the individual alone; -1 runs until a generation adds
    // nobody.
    for (int depth = 0;
         !generation.empty() && (request.generations < 0 || depth < request.generations);
         ++depth) {
      next.clear();
      for (int32_t rin : generation) {
        if (request.direction == SetDirection::kAncestors) {
          const Parents parents = ParentsOf(links, rin);
          add(parents.father);
          add(parents.mother);
        } else {
          for (int32_t family : LinksOf(links.spouseFamilies, size_t(rin))) {
            for (int32_t child : LinksOf(links.children, size_t(family))) add(child);
          }
        }
      }
      generation.swap(next);
    }
  }
  return set;
}

PeopleSet ChoosePeopleOf(Database& database, const std::vector<SetRequest>& requests,
                         std::vector<int32_t>& refused) {
  LinkRecords records;
  ReadLinkRecords(
      database, records, [](int64_t, int64_t) {}, [](int64_t, const IndividualRecord&) {},
      [](int64_t, const MarriageRecord&) {});
  DataProblems problems;  // damage is the check's business
  return ChoosePeople(LinkFamilies(records, problems), requests, refused);
}

std::vector<LineEnd> EndsOfLines(const FamilyLinks& links, int32_t rin) {
  std::vector<LineEnd> ends;
  if (!Written(links, rin)) return ends;
  // Who reached whom: by RIN, the child it was reached from (0 for the
  // individual), and whether it was reached.
  std::vector<int32_t> from(links.individualWritten.size(), 0);
  std::vector<bool> met(links.individualWritten.size(), false);
  struct Reached {
    int32_t rin;
    uint64_t number;
  };
  std::vector<Reached> generation = {{rin, 1}}, next;
  met[size_t(rin)] = true;
  // Generation g has numbers from 2^(g-1) to 2^g - 1, so the 64th still fits in 64 bits.
  for (int depth = 1; !generation.empty() && depth <= kMostGenerations; ++depth) {
    next.clear();
    // Within a generation in the order of the numbers, so that a person
    // reached twice keeps the lower one.
    for (const Reached& person : generation) {
      const Parents parents = ParentsOf(links, person.rin);
      const bool father = Written(links, parents.father);
      const bool mother = Written(links, parents.mother);
      // Asks whether a parent is recorded, not whether the walk has met them: a father reached
      // before is not missing, but a deleted one is.
      if (!father || !mother) {
        LineEnd end{person.number, depth, person.rin, !father, !mother, {}};
        // Follows the children back until the individual's 0: for Karl in the test family, 1, 3,
        // 5, 8.
        for (int32_t at = person.rin; at != 0; at = from[size_t(at)]) end.line.push_back(at);
        ends.push_back(std::move(end));
      }
      // Doubling a number of the last generation would overflow.
      if (depth == kMostGenerations) continue;
      // Number 2 gives its father 4 and its mother 5.
      for (const auto& [parent, number] :
           {Reached{parents.father, person.number * 2}, Reached{parents.mother, person.number * 2 + 1}}) {
        if (!Written(links, parent) || met[size_t(parent)]) continue;
        met[size_t(parent)] = true;
        from[size_t(parent)] = person.rin;
        next.push_back({parent, number});
      }
    }
    generation.swap(next);
  }
  std::sort(ends.begin(), ends.end(),
            [](const LineEnd& a, const LineEnd& b) { return a.ahnentafel < b.ahnentafel; });
  return ends;
}

std::string MissingParents(const LineEnd& end) {
  if (end.noFather && end.noMother) return "no parents";
  return end.noFather ? "no father" : "no mother";
}

}  // namespace brisvane
