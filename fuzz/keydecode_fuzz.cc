// The key decoder on its own, on any bytes from the terminal: reads of
// bytes, keys the terminal library matched, in a UTF-8 or a single-byte
// locale. No key is 0, a read never gives more keys than it had inputs,
// Ctrl+C and Ctrl+Z come only from their bytes, and after every read the
// decoder starts afresh: "A" alone is then the key A.
#include <cstdint>
#include <vector>

#include "console/keydecode.h"
#include "fuzz_support.h"

using namespace brisvane;

namespace {

// The input: one byte for the locale, then items: a byte from 0xF0 up is
// a key the terminal library matched (its low bits pick one), 0xEF ends the
// read, any other byte is the number of terminal bytes that follow.
constexpr KeyCode kMatched[] = {kKeyUp,   kKeyDown, kKeyF1,    kKeyHome, kKeyNone, kKeyEnter,
                                kKeyDel,  kKeyIns,  kKeyPageUp, kKeyEnd, kKeyF10,  kKeyLeft,
                                kKeyRight, kKeyF2,  kKeyShiftTab, kKeyPageDown};
constexpr uint8_t kEndOfRead = 0xEF;

// What one read gave so far.
struct Read {
  std::vector<KeyCode> keys;
  size_t inputs = 0;
  bool controls = false;  // Ctrl+C or Ctrl+Z among its bytes
};

void EndRead(KeyDecoder& decoder, Read& read) {
  DecodeEndOfRead(decoder, read.keys);
  if (read.keys.size() > read.inputs) __builtin_trap();
  for (KeyCode key : read.keys) {
    if (key == kKeyNone) __builtin_trap();
    if ((key == kKeyBreak || key == kKeySuspend) && !read.controls) __builtin_trap();
  }
  // The next read starts afresh.
  std::vector<KeyCode> keys;
  DecodeByte(decoder, 'A', keys);
  DecodeEndOfRead(decoder, keys);
  if (keys.size() != 1 || keys[0] != 'A') __builtin_trap();
  read = Read{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input{data, size};
  KeyDecoder decoder;
  decoder.utf8 = (input.Byte() & 1) == 0;
  if (!decoder.utf8) {
    for (int i = 0; i < 128; ++i) decoder.highHalf[i] = i % 3 == 0 ? 0 : char32_t(0xA0 + i);
  }
  Read read;
  while (input.size > 0) {
    const uint8_t item = input.Byte();
    if (item == kEndOfRead) {
      EndRead(decoder, read);
    } else if (item > kEndOfRead) {
      DecodeMatchedKey(decoder, kMatched[item - 0xF0], read.keys);
      ++read.inputs;
    } else {
      for (char c : input.Take(item)) {
        const auto byte = static_cast<uint8_t>(c);
        DecodeByte(decoder, byte, read.keys);
        read.controls = read.controls || byte == 3 || byte == 26;
        ++read.inputs;
      }
    }
  }
  EndRead(decoder, read);
  return 0;
}
