// An individual's notes as the database maker stores them. The notes are
// one byte stream: for each line a flag byte, the line's characters and a
// NUL. The first line's flag is 0; a later line's flag is 1 when an empty
// line is to come before it. The stream is cut into 254-byte record texts;
// each NOTES2.DAT record is a next-record word and one such text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brisvane {

constexpr size_t kNoteTextBytes = 254;

// One piece of the stream: a line, or raw bytes put in as they are.
struct NoteItem {
  bool raw = false;        // `text` is raw stream bytes (no flag, no NUL)
  bool gapBefore = false;  // an empty line comes before this line
  std::string text;        // code page 437 bytes
};

// All of one individual's notes.
struct NoteDesc {
  std::vector<NoteItem> items;
  bool endWithEmptyLine = true;  // close the stream with an empty line
  uint8_t padByte = 0;           // filler after the stream in its last record
};

// The stream bytes. A line after raw bytes is not the first line. With `endWithEmptyLine` an empty line (flag 0, NUL) is
// added when it fits in the last record, that is when at least two bytes
// of it are free; a stream that fills its last record, or leaves one byte,
// ends without it (the zero padding or the end does the same job).
std::string NoteStreamBytes(const NoteDesc& notes);

// The record texts of a stream: 254 bytes each, the last padded with
// `padByte`. An empty stream has no records.
std::vector<std::string> NoteRecordTexts(const std::string& stream, uint8_t padByte);

}  // namespace brisvane
