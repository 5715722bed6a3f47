// The keys of a GEDCOM file's records ("@I1@" as "I1") and what each
// names, in a flat table: the keys' bytes copied one after another, so
// that a look-up reads the table and those few bytes, not the file's text
// wherever the record was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

// What a key names.
enum class KeyKind : uint8_t { kPerson, kFamily, kNote, kOther };

// A record named by a key: its kind, its index among its kind, its line.
struct KeyEntry {
  KeyKind kind = KeyKind::kOther;
  size_t index = 0;
  int32_t line = 0;
};

// One key of the table: where its bytes are in `KeyTable::bytes`, its
// hash, and its record.
struct StoredKey {
  uint64_t hash = 0;
  size_t start = 0;
  size_t size = 0;
  KeyEntry entry;
};

// The keys read so far. `slots` (a power of two long, or empty) holds
// 1 + the index in `keys` of the key hashed there, 0 for an empty slot;
// a key taken goes to the next free slot.
struct KeyTable {
  std::string bytes;
  std::vector<StoredKey> keys;
  std::vector<uint32_t> slots;
};

// Room for about `count` keys of `bytes` bytes in all, without growing.
void ReserveKeys(KeyTable& table, size_t count, size_t bytes);

// Adds `key` naming `entry`, when the table does not hold it yet (true);
// else leaves the table as it is (false). Either way `stored` is the
// entry the table holds for the key.
bool AddKey(KeyTable& table, std::string_view key, const KeyEntry& entry,
            const KeyEntry*& stored);

// The entry of `key`, nullptr when the table does not hold it.
const KeyEntry* FindKey(const KeyTable& table, std::string_view key);

}  // namespace brisvane
