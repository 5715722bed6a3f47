#include "gedcom/gedcom_lines.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace brisvane {
namespace {

// `text` with every "@" doubled.
char* PutEscaped(char* at, std::string_view text) {
  for (char c : text) {
    *at++ = c;
    if (c == '@') *at++ = '@';
  }
  return at;
}

size_t LevelWidth(int level) { return level < 10 ? 1 : std::to_string(level).size(); }

// The length of the UTF-8 character that starts with `lead` (1 for a byte
// that cannot start one, so that a malformed text still moves on).
size_t CharLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Whether every byte of `text` is ASCII other than "@".
bool AsciiWithoutAt(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '@') return false;
  }
  return true;
}

// How many bytes of `value` go on a line that has room for `room` bytes of
// (escaped) value: whole characters only, and, when the rest does not fit,
// preferably a cut with no blank on either side of it.
size_t PieceLength(std::string_view value, size_t room) {
  if (value.size() <= room && value.find('@') == std::string_view::npos) return value.size();
  if (value.size() > room && AsciiWithoutAt(value.substr(0, room + 1))) {
    // Every byte a character of its own: the line full, cut back to the
    // last place with no blank beside it, as the walk below would.
    size_t goodCut = 0;
    for (size_t at = room; at > 0; --at) {
      if (value[at - 1] != ' ' && value[at] != ' ') {
        goodCut = at;
        break;
      }
    }
    return goodCut * 2 >= room ? goodCut : room;
  }
  size_t used = 0;     // escaped bytes so far
  size_t at = 0;       // bytes of value taken
  size_t goodCut = 0;  // the last cut with no blank beside it
  while (at < value.size()) {
    size_t length = CharLength(static_cast<unsigned char>(value[at]));
    if (at + length > value.size()) length = value.size() - at;
    size_t cost = value[at] == '@' ? 2 : length;
    if (used + cost > room) break;
    used += cost;
    at += length;
    if (at < value.size() && value[at - 1] != ' ' && value[at] != ' ') goodCut = at;
  }
  if (at == value.size()) return at;
  if (goodCut * 2 >= at) return goodCut;
  return at == 0 ? CharLength(static_cast<unsigned char>(value[0])) : at;
}

}  // namespace

void SendRest(GedcomText& out) {
  std::string_view text(out.piece.data(), out.used);
  out.used = 0;
  if (out.failed) return;
  if (out.file == nullptr) {
    out.bytes += text;
    return;
  }
  try {
    WriteAll(*out.file, text);
  } catch (const RunError& error) {
    out.failed = true;
    out.error = error;
  }
}

namespace gedcom_line {

void PutLinesElsewhere(GedcomText& out, std::string_view lines) {
  if (out.piece.empty()) out.piece.resize(kGedcomPiece);
  while (!lines.empty()) {
    if (out.used == out.piece.size()) SendRest(out);
    size_t length = std::min(lines.size(), out.piece.size() - out.used);
    std::memcpy(out.piece.data() + out.used, lines.data(), length);
    out.used += length;
    lines.remove_prefix(length);
  }
}

char* RoomElsewhere(GedcomText& out) {
  if (out.piece.empty()) out.piece.resize(kGedcomPiece);
  if (out.piece.size() - out.used < kGedcomLineLimit) SendRest(out);
  return out.piece.data() + out.used;
}

void PutLongValue(GedcomText& out, int level, std::string_view tag, std::string_view value,
                  int concLevel) {
  if (out.version == GedcomVersion::k70) {
    // One line however long, a leading "@" doubled.
    PutMadeLines(out, std::to_string(level) + " ");
    PutMadeLines(out, tag);
    if (!value.empty()) PutMadeLines(out, value.front() == '@' ? " @" : " ");
    PutMadeLines(out, value);
    PutMadeLines(out, kGedcomLineEnd);
    return;
  }
  const bool escaped = value.find('@') != std::string_view::npos;
  std::string_view lineTag = tag;
  int lineLevel = level;
  do {
    char* at = Start(out, lineLevel, lineTag);
    if (!value.empty()) {
      size_t room = kGedcomLineLimit - kGedcomLineEnd.size() - LevelWidth(lineLevel) -
                    lineTag.size() - 2;
      size_t length = !escaped && value.size() <= room ? value.size() : PieceLength(value, room);
      *at++ = ' ';
      at = escaped ? PutEscaped(at, value.substr(0, length)) : Put(at, value.substr(0, length));
      value.remove_prefix(length);
    }
    End(out, at);
    lineTag = "CONC";
    lineLevel = concLevel;
  } while (!value.empty());
}

}  // namespace gedcom_line

void PutTextLine(GedcomText& out, int level, std::string_view tag, bool first,
                 std::string_view line) {
  if (first) {
    gedcom_line::PutValue(out, level, tag, line, level + 1);
  } else {
    gedcom_line::PutValue(out, level + 1, "CONT", line, level + 1);
  }
}

void PutTextLines(GedcomText& out, int level, std::string_view tag, std::string_view text) {
  bool first = true;
  for (;;) {
    size_t end = text.find('\n');
    PutTextLine(out, level, tag, first, text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    first = false;
  }
}

}  // namespace brisvane
