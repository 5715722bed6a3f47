#include "gedread/ged_keys.h"

#include <algorithm>
#include <cstring>

namespace brisvane {
namespace {

// A 64-bit mix that is one to one (each step can be undone), so that
// different words have different hashes.
uint64_t Mixed(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

// The hash of a key: for up to eight bytes its bytes as one word, mixed
// (one to one for keys of one size); for a longer key its words of eight
// bytes folded in one after another, mixed.
uint64_t HashOf(std::string_view key) {
  uint64_t word = 0;
  if (key.size() <= 8) {
    std::memcpy(&word, key.data(), key.size());
    return Mixed(word);
  }
  uint64_t h = key.size();
  size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    std::memcpy(&word, key.data() + i, 8);
    h = (h ^ word) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
  }
  word = 0;
  std::memcpy(&word, key.data() + i, key.size() - i);
  return Mixed(h ^ word);
}

// The slot of `key` (hash `hash`): the one holding it, or the free one
// where it would go. The table has at least one free slot.
size_t SlotOf(const KeyTable& table, std::string_view key, uint64_t hash) {
  const size_t mask = table.slots.size() - 1;
  for (size_t s = size_t(hash) & mask;; s = (s + 1) & mask) {
    const KeySlot& slot = table.slots[s];
    if (slot.size == 0) return s;
    if (slot.hash != hash || slot.size != key.size()) continue;
    if (key.size() <= 8 ||
        std::memcmp(table.bytes.data() + slot.start, key.data(), key.size()) == 0) {
      return s;
    }
  }
}

// The slots made anew, `count` of them (a power of two).
void Rehash(KeyTable& table, size_t count) {
  std::vector<KeySlot> old(count);
  old.swap(table.slots);
  const size_t mask = count - 1;
  for (const KeySlot& slot : old) {
    if (slot.size == 0) continue;
    size_t s = size_t(slot.hash) & mask;
    while (table.slots[s].size != 0) s = (s + 1) & mask;
    table.slots[s] = slot;
  }
}

// A key split as prefix and number, when it is one of a numbered key's form.
bool SplitKey(std::string_view key, uint32_t most, std::string_view& prefix, uint32_t& number) {
  if (key.empty() || key.back() < '0' || key.back() > '9') return false;
  size_t cut = key.size();  // where the digits begin
  while (cut > 0 && key[cut - 1] >= '0' && key[cut - 1] <= '9') --cut;
  if (cut == 0 || cut > 4 || cut == key.size()) return false;
  if (key[cut] == '0' && key.size() > cut + 1) return false;  // a leading zero
  if (key.size() - cut > 9) return false;
  uint64_t n = 0;
  for (size_t i = cut; i < key.size(); ++i) n = n * 10 + uint64_t(key[i] - '0');
  if (n > most) return false;
  prefix = key.substr(0, cut);
  number = uint32_t(n);
  return true;
}

// The bytes of a prefix (at most four) as one word.
uint32_t PrefixWord(std::string_view prefix) {
  uint32_t word = 0;
  for (size_t i = prefix.size(); i-- > 0;) word = word << 8 | uint8_t(prefix[i]);
  return word;
}

// The index in `table.prefixes` of `prefix`, -1 when it is not there.
int PrefixIndex(const KeyTable& table, std::string_view prefix) {
  const uint32_t word = PrefixWord(prefix);
  for (size_t p = 0; p < table.prefixes.size(); ++p) {
    if (table.prefixes[p].word == word && table.prefixes[p].size == prefix.size()) return int(p);
  }
  return -1;
}

}  // namespace

void ReserveKeys(KeyTable& table, size_t count, size_t bytes) {
  // Reserved, not filled: what is not used takes no memory. The slots
  // grow as they are needed, since most keys are numbered.
  table.bytes.reserve(bytes);
  table.numbered.reserve(count);
  table.mostNumber = uint32_t(std::clamp<size_t>(4 * count, 1023, (1u << 24) - 1));
}

KeyCode CodeOf(KeyTable& table, std::string_view key) {
  std::string_view prefix;
  uint32_t number = 0;
  if (!SplitKey(key, table.mostNumber, prefix, number)) return {};
  int p = PrefixIndex(table, prefix);
  if (p < 0) {
    if (table.prefixes.size() == 4) return {};
    p = int(table.prefixes.size());
    table.prefixes.push_back({PrefixWord(prefix), uint32_t(prefix.size()), {}});
  }
  return {number, uint8_t(p + 1)};
}

bool AddKey(KeyTable& table, std::string_view key, const KeyEntry& entry,
            const KeyEntry*& stored) {
  if (const KeyCode code = CodeOf(table, key); code.prefix != 0) {
    std::vector<uint32_t>& byNumber = table.prefixes[code.prefix - 1u].byNumber;
    if (code.number >= byNumber.size()) {
      byNumber.resize(std::clamp<size_t>(2 * byNumber.size(), size_t(code.number) + 1,
                                         size_t(table.mostNumber) + 1), 0);
    }
    uint32_t& at = byNumber[code.number];
    if (at != 0) {
      stored = &table.numbered[at - 1];
      return false;
    }
    table.numbered.push_back(entry);
    at = uint32_t(table.numbered.size());
    stored = &table.numbered.back();
    return true;
  }
  // At most half the slots taken: the searches stay short.
  if (2 * (table.count + 1) > table.slots.size()) {
    Rehash(table, table.slots.empty() ? 16 : 2 * table.slots.size());
  }
  const uint64_t hash = HashOf(key);
  KeySlot& slot = table.slots[SlotOf(table, key, hash)];
  stored = &slot.entry;
  if (slot.size != 0) return false;
  slot = {hash, uint32_t(table.bytes.size()), uint32_t(key.size()), entry};
  if (key.size() > 8) table.bytes.append(key);
  ++table.count;
  return true;
}

const KeyEntry* FindKey(const KeyTable& table, std::string_view key, KeyCode code) {
  if (code.prefix != 0) {
    const std::vector<uint32_t>& byNumber = table.prefixes[code.prefix - 1u].byNumber;
    if (code.number >= byNumber.size() || byNumber[code.number] == 0) return nullptr;
    return &table.numbered[byNumber[code.number] - 1];
  }
  if (table.slots.empty()) return nullptr;
  const KeySlot& slot = table.slots[SlotOf(table, key, HashOf(key))];
  return slot.size == 0 ? nullptr : &slot.entry;
}

const KeyEntry* FindKey(const KeyTable& table, std::string_view key) {
  std::string_view prefix;
  uint32_t number = 0;
  KeyCode code;
  if (SplitKey(key, table.mostNumber, prefix, number)) {
    const int p = PrefixIndex(table, prefix);
    // A prefix not taken while there was room for it was never added.
    if (p < 0 && table.prefixes.size() < 4) return nullptr;
    if (p >= 0) code = {number, uint8_t(p + 1)};
  }
  return FindKey(table, key, code);
}

}  // namespace brisvane
