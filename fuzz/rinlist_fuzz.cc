// The RIN list reader on any text: every entry is whole or cut short at the
// word limit, and a number is only taken from a word the reader accepts; a
// text with a NUL byte ends with the one entry that says it is no text, and
// no entry holds a NUL.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/rinlist.h"

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<RinListEntry> entries = ParseRinList(text);
  for (size_t i = 0; i < entries.size(); ++i) {
    const RinListEntry& entry = entries[i];
    if (entry.text.size() > kRinWordLimit) __builtin_trap();
    if ((!entry.valid || entry.empty) && entry.rin != 0) __builtin_trap();
    if (entry.cutShort && entry.valid) __builtin_trap();
    if (entry.notText && (entry.valid || i + 1 != entries.size())) __builtin_trap();
    if (entry.text.find('\0') != std::string::npos) __builtin_trap();
  }
  const bool endsNotText = !entries.empty() && entries.back().notText;
  if (endsNotText != (text.find('\0') != std::string_view::npos)) __builtin_trap();
  return 0;
}
