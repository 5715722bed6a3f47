// Small byte writers for the database maker's record files: little-endian
// words and the header record that starts every file.
#pragma once

#include <cstdint>
#include <string>

namespace brisvane {

// Written down here again, apart from the readers' own constants, so that
// databases made by this tool check the readers.
constexpr size_t kIndividualRecordBytes = 92;
constexpr size_t kMarriageRecordBytes = 28;
constexpr size_t kNameRecordBytes = 21;
constexpr size_t kNoteRecordBytes = 256;

// Writes `value` as a 16-bit word, low byte first, at `offset` of `record`
// (which is long enough).
void PutWord(std::string& record, size_t offset, uint16_t value);

// Record 0 of a file of `length`-byte records: byte 1 zero, bytes 2-11 the
// record count right-aligned with blanks (or `countText`, padded with
// blanks or cut to ten bytes, when given), zeros to the record length.
std::string HeaderRecord(size_t count, size_t length, const std::string* countText);

}  // namespace brisvane
