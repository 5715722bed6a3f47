/*
 * Turns note lines into one byte stream and cuts it without regard to line ends, so a line may run
 * on into the next record.
 */
#include "pafmake/notestream.h"

namespace brisvane {

std::string NoteStreamBytes(const NoteDesc& notes) {
  std::string stream;
  bool first = true;
  for (const NoteItem& item : notes.items) {
    if (item.raw) {
      stream += item.text;
      first = false;
      continue;
    }
    stream += static_cast<char>(!first && item.gapBefore ? 1 : 0);
    stream += item.text;
    stream += '\0';
    first = false;
  }
  if (notes.endWithEmptyLine && !stream.empty()) {
    size_t used = stream.size() % kNoteTextBytes;
    // With 252 bytes used two are free and the pair goes in; with 253 it does not, so no extra
    // record arises.
    if (used != 0 && kNoteTextBytes - used >= 2) stream.append(2, '\0');
  }
  return stream;
}

std::vector<std::string> NoteRecordTexts(const std::string& stream, uint8_t padByte) {
  std::vector<std::string> texts;
  for (size_t at = 0; at < stream.size(); at += kNoteTextBytes) {
    std::string text = stream.substr(at, kNoteTextBytes);
    text.resize(kNoteTextBytes, static_cast<char>(padByte));
    texts.push_back(text);
  }
  return texts;
}

}  // namespace brisvane
