// NOTES2.DAT: an individual's notes as a chain of 256-byte records (bytes
// 1-2 the next record's reference, 0 = end; 254 text bytes). The text of the
// chain, joined, is a stream of lines: a flag byte, the characters, a NUL.
// A later line's flag byte of 1 asks for an empty line before it; an empty
// line whose NUL lies in the chain's last record ends the notes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "paf/database.h"
#include "paf/records.h"

namespace brisvane {

constexpr size_t kNoteTextLength = kNoteRecordLength - 2;

// Reads the lines of one individual's notes, one at a time. It holds one
// record and the line being gathered; each record of the chain is read
// once, as the lines need it, from the operation's open NOTES2.DAT.
struct NoteReader {
  FileImage* notes = nullptr;             // NOTES2.DAT
  // The current record's text: where the image holds it when the file is
  // held whole (it stays there), else (null) `copy`.
  const uint8_t* held = nullptr;
  std::array<uint8_t, kNoteTextLength> copy{};  // a record read from the file
  size_t position = kNoteTextLength;  // next byte of `text` to look at
  int32_t nextRef = 0;                // the current record's successor
  bool lastRecord = true;             // the current record ends the chain
  RefSet readRefs;                    // records read, to stop a loop
  int flagState = 0;     // next byte: 0 text, 1 the first (unread) flag,
                         // 2 a flag to test
  bool finished = true;  // no more lines
};

// Starts reading the notes that begin at record `notesRef` of the database's
// NOTES2.DAT and reads that record. The database must outlive the reader's
// use and stay where it is (the reader keeps a pointer to its NOTES2.DAT).
// For `notesRef` 0 there are no lines and the file is not opened. A missing
// file throws RunError 53 and a negative reference RunError 63. A reference
// past the end of the file reads as a record of zeros. A chain whose link
// leads back to a record already read ends at the record holding that link.
void OpenNotes(NoteReader& reader, Database& database, int32_t notesRef);

// The next line to write, in order, the empty lines included; false when the
// notes have ended. Control characters other than NUL are kept as stored.
bool NextNoteLine(NoteReader& reader, std::string& line);

// NextNoteLine's line as a view: of the reader's record when the line lies
// wholly in it, else of `room`, where it is gathered. Valid until the next
// read of the reader or change of `room`.
bool NextNoteView(NoteReader& reader, std::string& room, std::string_view& line);

}  // namespace brisvane
