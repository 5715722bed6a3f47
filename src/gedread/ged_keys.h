// The keys of a GEDCOM file's records ("@I1@" as "I1") and what each
// names. Most files number their keys ("I1", "I2", ... "F1", ...): such a
// key, a short prefix and a number, is found by its number in an array of
// its prefix, which the records' own order keeps close together. Any other
// key is in one flat table whose slots hold the key's hash, its size and
// its entry, so that a look-up mostly reads one slot: a key of up to eight
// bytes is told by its hash alone (the hash of such a key is one to one),
// only a longer one is compared with its bytes.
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
  uint32_t index = 0;
  int32_t line = 0;
};

// One slot of the table: empty while `size` is 0 (no key is empty); else
// a key's hash, size, where its bytes are in `KeyTable::bytes`, and its
// record.
struct KeySlot {
  uint64_t hash = 0;
  uint32_t start = 0;
  uint32_t size = 0;
  KeyEntry entry;
};

// The numbered keys of one prefix (one to four bytes, no digit): by the
// number, 1 + the index of its entry in `KeyTable::numbered`, 0 for none.
struct KeyPrefix {
  uint32_t word = 0;  // its bytes, the first lowest
  uint32_t size = 0;
  std::vector<uint32_t> byNumber;
};

// The keys read so far. A key of a prefix of `prefixes` and a number in
// 0..`mostNumber` written without leading zeros is numbered; so is one of a
// new prefix while there are fewer than four. Any other key is in `slots`,
// a power of two long (or empty) and at most half taken; a key goes to the
// first free slot from its hash on.
struct KeyTable {
  std::string bytes;
  std::vector<KeySlot> slots;
  size_t count = 0;  // the keys in `slots`
  std::vector<KeyPrefix> prefixes;
  std::vector<KeyEntry> numbered;
  uint32_t mostNumber = 1023;
};

// Where a key would be among the numbered keys: its prefix (1 + its index
// in `KeyTable::prefixes`) and its number; prefix 0 for a key of the slots.
struct KeyCode {
  uint32_t number = 0;
  uint8_t prefix = 0;
};

// The code of `key`, for look-ups that need not read the key's bytes again;
// its prefix is taken into the table when it is new and there is room (a
// key of it added later is then numbered too).
KeyCode CodeOf(KeyTable& table, std::string_view key);

// Room for about `count` keys of `bytes` bytes in all; numbered keys up to
// 4 x `count`. Called before any key is added.
void ReserveKeys(KeyTable& table, size_t count, size_t bytes);

// Adds `key` (not empty) naming `entry`, when the table does not hold it
// yet (true); else leaves the table as it is (false). Either way `stored`
// is the entry the table holds for the key, valid until the next AddKey.
bool AddKey(KeyTable& table, std::string_view key, const KeyEntry& entry,
            const KeyEntry*& stored);

// The entry of `key`, nullptr when the table does not hold it; `code` is
// CodeOf(table, key), found at any time.
const KeyEntry* FindKey(const KeyTable& table, std::string_view key);
const KeyEntry* FindKey(const KeyTable& table, std::string_view key, KeyCode code);

}  // namespace brisvane
