#include "gedcom/place_table.h"

namespace brisvane {

// The slot of `key`, or the free one where it goes.
PlaceTable::Slot& SlotOf(PlaceTable& table, uint64_t key) {
  const size_t mask = table.slots.size() - 1;
  size_t at = size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - table.bits));
  while (table.slots[at].key != 0 && table.slots[at].key != key) at = (at + 1) & mask;
  return table.slots[at];
}

// Keeps the lines of `key`, which the table does not hold.
void AddPlace(PlaceTable& table, uint64_t key, std::string_view lines) {
  if ((table.used + 1) * 2 > table.slots.size()) {
    std::vector<PlaceTable::Slot> old(table.slots.size() * 2);
    old.swap(table.slots);
    ++table.bits;
    for (const PlaceTable::Slot& slot : old) {
      if (slot.key != 0) SlotOf(table, slot.key) = slot;
    }
  }
  SlotOf(table, key) = {key, uint32_t(table.made.size()), uint32_t(lines.size())};
  table.made += lines;
  ++table.used;
}

}  // namespace brisvane
