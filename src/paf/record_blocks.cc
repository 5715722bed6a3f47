#include "paf/record_blocks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/runerror.h"

namespace brisvane {

RecordBlocks OpenRecordBlocks(std::string_view dosPath, size_t recordLength,
                              size_t blockRecords) {
  RecordBlocks blocks;
  blocks.file = OpenForReading(dosPath);
  blocks.recordLength = recordLength > 0 ? recordLength : 1;
  blocks.blockRecords = blockRecords > 0 ? blockRecords : 1;
  blocks.block.resize(blocks.recordLength * blocks.blockRecords);
  return blocks;
}

// Reads the block that holds record `number` (blocks start at multiples of
// blockRecords) and returns the record's bytes.
const uint8_t* ReadRecordBlock(RecordBlocks& blocks, int64_t number) {
  if (number < 0 || uint64_t(number) > uint64_t(INT64_MAX) / blocks.recordLength) {
    throw RunError{kErrBadRecordNumber, blocks.file.path + ": record " + std::to_string(number)};
  }
  const auto perBlock = static_cast<int64_t>(blocks.blockRecords);
  const int64_t first = number / perBlock * perBlock;
  const size_t got = ReadAt(blocks.file, uint64_t(first) * blocks.recordLength,
                            blocks.block.data(), blocks.block.size());
  std::memset(blocks.block.data() + got, 0, blocks.block.size() - got);
  if (got < blocks.block.size()) {
    // The file ends in this block: the records from the first one that has
    // no byte in the file on are all zeros.
    const auto length = static_cast<int64_t>(blocks.recordLength);
    const int64_t end = first + (static_cast<int64_t>(got) + length - 1) / length;
    if (blocks.endRecord < 0 || end < blocks.endRecord) blocks.endRecord = end;
  }
  blocks.blockFirst = first;
  blocks.blockEnd = first + std::min(perBlock, INT64_MAX - first);  // no overflow
  return blocks.block.data() + static_cast<size_t>(number - first) * blocks.recordLength;
}

}  // namespace brisvane
