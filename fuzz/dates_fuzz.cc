// The date codec and its bit helpers on any input: any three or four bytes
// decode, any text encodes, and the text of every date encoded decodes.
// (A shown text need not encode to the same date again: a year up to 31
// standing alone is read back as a day.)
#include <cstdint>
#include <string>
#include <string_view>

#include "base/runerror.h"
#include "paf/dates.h"

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (size >= 4) DecodeDate(bytes.substr(0, 4));
  if (size >= 3) DecodeDate(bytes.substr(0, 3));
  const PackedDate packed = EncodeDate(bytes);
  (void)EncodeDate(DecodeDate(packed));
  (void)DateTextFromSystemDate(bytes);
  (void)BitsToWord(bytes.substr(0, 16));
  try {
    if (size >= 1) (void)BitsToNumber(bytes.substr(0, 12));
  } catch (const RunError&) {
  }
  if (size >= 2) (void)ByteToBits(static_cast<int16_t>(data[0] | (data[1] << 8)));
  return 0;
}
