// Reading a record file front to back in large blocks: one read brings in
// many consecutive records, so a pass over every record of a file costs a
// few hundred system calls instead of one (or three, with open and close)
// per record. The file stays open for the life of the reader.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "files/dos_file.h"

namespace brisvane {

// Records per block when the caller names no other number.
constexpr size_t kRecordsPerBlock = 512;

// An open record file and the block of records last read from it.
struct RecordBlocks {
  DosFile file;
  size_t recordLength = 0;
  size_t blockRecords = kRecordsPerBlock;
  std::vector<uint8_t> block;  // blockRecords records
  int64_t blockFirst = 0;      // the records held: blockFirst to blockEnd - 1
  int64_t blockEnd = 0;
  int64_t endRecord = -1;      // first record that lies wholly past the end
                               // of the file, -1 while the end is unseen
};

// Opens `dosPath`, a file of `recordLength`-byte records, for reading by
// blocks. A missing file and the like are RunErrors, as OpenForReading.
RecordBlocks OpenRecordBlocks(std::string_view dosPath, size_t recordLength,
                              size_t blockRecords = kRecordsPerBlock);

// The `recordLength` bytes of record `number`, valid until the next call.
// They are the bytes ReadRecord gives: past the end of the file they read as
// 0. The block that holds the record is read when it is not the one held.
// A negative number is RunError 63.
const uint8_t* ReadRecordBlock(RecordBlocks& blocks, int64_t number);
inline const uint8_t* RecordBytes(RecordBlocks& blocks, int64_t number) {
  if (number >= blocks.blockFirst && number < blocks.blockEnd) {
    return blocks.block.data() + static_cast<size_t>(number - blocks.blockFirst) * blocks.recordLength;
  }
  return ReadRecordBlock(blocks, number);
}

// Whether record `number` is known to lie wholly past the end of the file
// (it and every later record read as zero bytes). Known once a block at or
// past the end has been read.
inline bool PastEnd(const RecordBlocks& blocks, int64_t number) {
  return blocks.endRecord >= 0 && number >= blocks.endRecord;
}

}  // namespace brisvane
