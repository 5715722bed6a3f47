// The RIN list reader on any text: every entry is whole or cut short at the
// word limit, and a number is only taken from a word the reader accepts.
#include <cstdint>
#include <string_view>

#include "flow/rinlist.h"

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const RinListEntry& entry : ParseRinList(text)) {
    if (entry.text.size() > kRinWordLimit) __builtin_trap();
    if ((!entry.valid || entry.empty) && entry.rin != 0) __builtin_trap();
    if (entry.cutShort && entry.valid) __builtin_trap();
  }
  return 0;
}
