#include "gedcom/gedcom_lines.h"

#include <charconv>
#include <cstring>

namespace brisvane {
namespace {

void PutLevel(GedcomText& out, int level) {
  char digits[12];
  auto end = std::to_chars(digits, digits + sizeof digits, level).ptr;
  out.bytes.append(digits, end);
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

void AppendEscaped(GedcomText& out, std::string_view piece) {
  if (piece.find('@') == std::string_view::npos) {
    out.bytes += piece;
    return;
  }
  for (char c : piece) {
    out.bytes += c;
    if (c == '@') out.bytes += '@';
  }
}

// How many bytes of `value` go on a line that has room for `room` bytes of
// (escaped) value: whole characters only, and, when the rest does not fit,
// preferably a cut with no blank on either side of it.
size_t PieceLength(std::string_view value, size_t room) {
  if (value.size() <= room && value.find('@') == std::string_view::npos) return value.size();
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

void PutRecordLine(GedcomText& out, std::string_view xref, std::string_view tag) {
  out.bytes += "0 @";
  out.bytes += xref;
  out.bytes += "@ ";
  out.bytes += tag;
  out.bytes += kGedcomLineEnd;
}

void PutPointerLine(GedcomText& out, int level, std::string_view tag, std::string_view xref) {
  PutLevel(out, level);
  out.bytes += ' ';
  out.bytes += tag;
  out.bytes += " @";
  out.bytes += xref;
  out.bytes += '@';
  out.bytes += kGedcomLineEnd;
}

namespace {

// "level TAG value", the rest of a long value in CONC lines at `concLevel`.
void PutSplitValue(GedcomText& out, int level, std::string_view tag, std::string_view value,
                   int concLevel) {
  if (level < 10 && value.size() + tag.size() + 6 <= kGedcomLineLimit &&
      value.find('@') == std::string_view::npos) {
    // The common line: short, nothing to escape; made whole, added at once.
    char line[kGedcomLineLimit];
    size_t length = 0;
    auto put = [&](std::string_view text) {
      std::memcpy(line + length, text.data(), text.size());
      length += text.size();
    };
    line[length++] = char('0' + level);
    line[length++] = ' ';
    put(tag);
    if (!value.empty()) {
      line[length++] = ' ';
      put(value);
    }
    put(kGedcomLineEnd);
    out.bytes.append(line, length);
    return;
  }
  std::string_view lineTag = tag;
  int lineLevel = level;
  do {
    PutLevel(out, lineLevel);
    out.bytes += ' ';
    out.bytes += lineTag;
    if (!value.empty()) {
      size_t room = kGedcomLineLimit - kGedcomLineEnd.size() - LevelWidth(lineLevel) -
                    lineTag.size() - 2;
      size_t length = PieceLength(value, room);
      out.bytes += ' ';
      AppendEscaped(out, value.substr(0, length));
      value.remove_prefix(length);
    }
    out.bytes += kGedcomLineEnd;
    lineTag = "CONC";
    lineLevel = concLevel;
  } while (!value.empty());
}

}  // namespace

void PutValueLine(GedcomText& out, int level, std::string_view tag, std::string_view value) {
  PutSplitValue(out, level, tag, value, level + 1);
}

void PutTextLines(GedcomText& out, int level, std::string_view tag, std::string_view text) {
  std::string_view lineTag = tag;
  int lineLevel = level;
  for (;;) {
    size_t end = text.find('\n');
    PutSplitValue(out, lineLevel, lineTag, text.substr(0, end), level + 1);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    lineTag = "CONT";
    lineLevel = level + 1;
  }
}

}  // namespace brisvane
