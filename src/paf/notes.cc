#include "paf/notes.h"

#include <algorithm>
#include <cstring>

namespace brisvane {
namespace {

// Reads record `ref` and makes it the current one. Its link ends the chain
// when it is 0 or leads to a record already read.
void LoadRecord(NoteReader& reader, int32_t ref) {
  FileImage& notes = *reader.notes;
  InsertRef(reader.readRefs, ref);
  const uint8_t* held = notes.whole ? ImageRecord(notes, ref, kNoteRecordLength) : nullptr;
  if (held != nullptr) {
    reader.nextRef = DecodeReference(held);
    reader.held = held + 2;
  } else {
    uint8_t bytes[kNoteRecordLength];
    ReadImageRecord(notes, ref, kNoteRecordLength, bytes);
    reader.nextRef = DecodeReference(bytes);
    std::copy(bytes + 2, bytes + kNoteRecordLength, reader.copy.begin());
    reader.held = nullptr;
  }
  reader.position = 0;
  reader.lastRecord = reader.nextRef == 0 || HasRef(reader.readRefs, reader.nextRef);
}

// The current record's text bytes.
const uint8_t* TextOf(const NoteReader& reader) {
  return reader.held != nullptr ? reader.held : reader.copy.data();
}

// Makes sure the current record has a byte at `position`, reading the next
// record of the chain when this one is used up; false at the stream's end.
bool HaveByte(NoteReader& reader) {
  while (reader.position >= kNoteTextLength) {
    if (reader.lastRecord) return false;
    LoadRecord(reader, reader.nextRef);
  }
  return true;
}

}  // namespace

void OpenNotes(NoteReader& reader, Database& database, int32_t notesRef) {
  reader = NoteReader{};
  if (notesRef == 0) return;
  reader.notes = &DataFileOf(database, kNotesFile);
  LoadRecord(reader, notesRef);
  reader.flagState = 1;
  reader.finished = false;
}

bool NextNoteView(NoteReader& reader, std::string& room, std::string_view& line) {
  room.clear();
  line = {};
  if (reader.finished) return false;
  if (reader.flagState != 0) {
    if (!HaveByte(reader)) {
      reader.finished = true;
      return false;
    }
    uint8_t flag = TextOf(reader)[reader.position++];
    bool tested = reader.flagState == 2;
    reader.flagState = 0;
    if (tested && flag == 1) return true;  // an empty line before the line
  }
  for (;;) {
    if (!HaveByte(reader)) {
      // Text after the last flag byte with no NUL to end it is one more line.
      reader.finished = true;
      line = room;
      return !room.empty();
    }
    // The run of characters up to the next NUL in this record, at once.
    const uint8_t* text = TextOf(reader);
    const uint8_t* from = text + reader.position;
    const uint8_t* end = text + kNoteTextLength;
    const void* found = std::memchr(from, 0, size_t(end - from));
    const uint8_t* nul = found != nullptr ? static_cast<const uint8_t*>(found) : end;
    const size_t run = size_t(nul - from);
    reader.position += run;
    if (nul != end && room.empty()) {
      line = std::string_view(reinterpret_cast<const char*>(from), run);  // where it lies
    } else {
      room.append(reinterpret_cast<const char*>(from), run);
      if (nul == end) continue;
      line = room;
    }
    ++reader.position;  // the NUL
    // An empty line in the chain's last record ends the notes.
    if (line.empty() && reader.lastRecord) {
      reader.finished = true;
      return false;
    }
    reader.flagState = 2;
    return true;
  }
}

bool NextNoteLine(NoteReader& reader, std::string& line) {
  std::string_view view;
  const bool more = NextNoteView(reader, line, view);
  if (view.data() != line.data()) line.assign(view);
  return more;
}

}  // namespace brisvane
