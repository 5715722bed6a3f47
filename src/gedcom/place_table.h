// The PLAC lines the export has made, kept by their place so that each
// place's lines are made once (see gedcom/export.cc).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

// The PLAC lines made so far, by the four part numbers of their place
// packed into a key (never 0): an open table of slots, a power of two of
// them and at most half in use, each holding where its lines lie in
// `made`.
struct PlaceTable {
  struct Slot {
    uint64_t key = 0;  // 0: free
    uint32_t start = 0;
    uint32_t length = 0;
  };
  std::vector<Slot> slots = std::vector<Slot>(1024);
  int bits = 10;  // slots.size() is 1 << bits
  size_t used = 0;
  std::string made;
  // One place often follows itself (a birth and a christening in one
  // parish): the last one looked up is at hand without a look-up.
  Slot last;
};

// The slot of `key`, or the free one where it goes (its key 0).
PlaceTable::Slot& SlotOf(PlaceTable& table, uint64_t key);

// Keeps the lines of `key` (not 0), which the table does not hold, growing
// the table when it would be more than half full.
void AddPlace(PlaceTable& table, uint64_t key, std::string_view lines);

}  // namespace brisvane
