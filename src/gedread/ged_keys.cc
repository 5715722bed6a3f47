#include "gedread/ged_keys.h"

namespace brisvane {
namespace {

// FNV-1a over the key's bytes.
uint64_t HashOf(std::string_view key) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  // Mixed, so that the low bits that pick the slot depend on every byte.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

// The slot of `key` (hash `hash`): the one holding it, or the free one
// where it would go. The table has at least one free slot.
size_t SlotOf(const KeyTable& table, std::string_view key, uint64_t hash) {
  const size_t mask = table.slots.size() - 1;
  for (size_t s = size_t(hash) & mask;; s = (s + 1) & mask) {
    const uint32_t held = table.slots[s];
    if (held == 0) return s;
    const StoredKey& k = table.keys[held - 1];
    if (k.hash == hash && std::string_view(table.bytes).substr(k.start, k.size) == key) return s;
  }
}

// The slots made anew for `count` slots (a power of two).
void Rehash(KeyTable& table, size_t count) {
  table.slots.assign(count, 0);
  const size_t mask = count - 1;
  for (size_t i = 0; i < table.keys.size(); ++i) {
    size_t s = size_t(table.keys[i].hash) & mask;
    while (table.slots[s] != 0) s = (s + 1) & mask;
    table.slots[s] = uint32_t(i + 1);
  }
}

}  // namespace

void ReserveKeys(KeyTable& table, size_t count, size_t bytes) {
  table.bytes.reserve(bytes);
  table.keys.reserve(count);
  size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  if (slots > table.slots.size()) Rehash(table, slots);
}

bool AddKey(KeyTable& table, std::string_view key, const KeyEntry& entry,
            const KeyEntry*& stored) {
  // At most half the slots taken: the searches stay short.
  if (2 * (table.keys.size() + 1) > table.slots.size()) {
    Rehash(table, table.slots.empty() ? 16 : 2 * table.slots.size());
  }
  const uint64_t hash = HashOf(key);
  const size_t s = SlotOf(table, key, hash);
  if (table.slots[s] != 0) {
    stored = &table.keys[table.slots[s] - 1].entry;
    return false;
  }
  table.keys.push_back({hash, table.bytes.size(), key.size(), entry});
  table.bytes.append(key);
  table.slots[s] = uint32_t(table.keys.size());
  stored = &table.keys.back().entry;
  return true;
}

const KeyEntry* FindKey(const KeyTable& table, std::string_view key) {
  if (table.slots.empty()) return nullptr;
  const size_t s = SlotOf(table, key, HashOf(key));
  return table.slots[s] == 0 ? nullptr : &table.keys[table.slots[s] - 1].entry;
}

}  // namespace brisvane
