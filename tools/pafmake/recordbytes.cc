/*
 * Places words and the header count byte by byte, so the result does not depend on the host's byte
 * order.
 */
#include "pafmake/recordbytes.h"

namespace brisvane {

void PutWord(std::string& record, size_t offset, uint16_t value) {
  record[offset] = static_cast<char>(value & 0xFF);
  record[offset + 1] = static_cast<char>(value >> 8);
}

std::string HeaderRecord(size_t count, size_t length, const std::string* countText) {
  std::string record(length, '\0');
  std::string text = countText ? *countText : std::to_string(count);
  // 9 becomes nine blanks and a 9.
  if (!countText && text.size() < 10) text.insert(0, 10 - text.size(), ' ');
  text.resize(10, ' ');
  record.replace(1, 10, text);
  return record;
}

}  // namespace brisvane
