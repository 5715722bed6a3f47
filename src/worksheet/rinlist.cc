#include "worksheet/rinlist.h"

#include <string>
#include <utility>

#include "console/console.h"  // ParseNumberLine

namespace brisvane {
namespace {

bool EndsWord(int c) {
  return c == ' ' || c == ',' || c == '\r' || c == '\n';
}

// Whether the byte `c` (or the end, -1) goes on a word: a NUL ends it too,
// as the file's last text.
bool InWord(int c) { return c > 0 && !EndsWord(c); }

// The entry that ends a list at its NUL byte.
bool NotText(RinListReader& reader, RinListEntry& entry) {
  entry = RinListEntry{};
  entry.valid = false;
  entry.notText = true;
  reader.ended = true;
  reader.restOfWord = false;
  return true;
}

void SkipBlanks(ByteStream& stream) {
  while (PeekByte(stream) == ' ') NextByte(stream);
}

// Passes over the blanks after a word and the comma or line end that ends
// its field.
void EndField(ByteStream& stream) {
  SkipBlanks(stream);
  int c = PeekByte(stream);
  if (c == ',' || c == '\n') {
    NextByte(stream);
  } else if (c == '\r') {
    NextByte(stream);
    if (PeekByte(stream) == '\n') NextByte(stream);
  }
}

// ReadRinListEntry for an entry that lies wholly in the bytes the stream
// has read, its field's end included: taken from them at once. False, with
// nothing taken, when the entry reaches the end of those bytes, is longer
// than kRinWordLimit or meets a NUL byte: the byte by byte reading takes it.
bool ReadBufferedEntry(ByteStream& stream, RinListEntry& entry) {
  const std::string_view bytes = Buffered(stream);
  size_t at = 0;
  const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  while (at < bytes.size() && byteAt(at) == ' ') ++at;
  const size_t start = at;
  while (at < bytes.size() && InWord(byteAt(at))) ++at;
  const size_t wordEnd = at;
  if (wordEnd - start > kRinWordLimit) return false;
  while (at < bytes.size() && byteAt(at) == ' ') ++at;
  if (at == bytes.size() || byteAt(at) == 0) return false;
  const unsigned char end = byteAt(at);
  if (end == ',' || end == '\n') {
    ++at;
  } else if (end == '\r') {
    if (++at == bytes.size()) return false;  // a line feed may follow
    if (byteAt(at) == '\n') ++at;
  }
  entry.text.assign(bytes.substr(start, wordEnd - start));
  entry.rin = 0;
  entry.valid = true;
  entry.cutShort = false;
  entry.notText = false;
  entry.empty = entry.text.empty();
  if (!entry.empty) entry.valid = ParseNumberLine(entry.text, entry.rin);
  if (!entry.valid) entry.rin = 0;
  Skip(stream, at);
  return true;
}

}  // namespace

RinListReader RinListFrom(ByteStream stream) {
  RinListReader reader;
  reader.stream = std::move(stream);
  return reader;
}

bool ReadRinListEntry(RinListReader& reader, RinListEntry& entry) {
  ByteStream& stream = reader.stream;
  if (reader.ended) return false;
  if (reader.restOfWord) {
    while (InWord(PeekByte(stream))) NextByte(stream);
    if (PeekByte(stream) == 0) return NotText(reader, entry);
    EndField(stream);
    reader.restOfWord = false;
  }
  if (PeekByte(stream) < 0) return false;
  if (ReadBufferedEntry(stream, entry)) return true;
  SkipBlanks(stream);
  RinListEntry read;
  while (InWord(PeekByte(stream))) {
    if (read.text.size() == kRinWordLimit) {
      read.cutShort = true;
      read.valid = false;
      reader.restOfWord = true;
      entry = std::move(read);
      return true;
    }
    read.text += static_cast<char>(NextByte(stream));
  }
  if (PeekByte(stream) == 0) return NotText(reader, entry);
  EndField(stream);
  read.empty = read.text.empty();
  if (!read.empty) read.valid = ParseNumberLine(read.text, read.rin);
  if (!read.valid) read.rin = 0;
  entry = std::move(read);
  return true;
}

std::vector<RinListEntry> ParseRinList(std::string_view text) {
  RinListReader reader = RinListFrom(TextStream(text));
  std::vector<RinListEntry> entries;
  RinListEntry entry;
  while (ReadRinListEntry(reader, entry)) entries.push_back(entry);
  return entries;
}

}  // namespace brisvane
