#include "gedread/ged_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace brisvane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The index of the first `a` or `b` in `s` from `from` on, s.size() when
// there is none. Eight bytes are looked at a time: the lowest byte of the
// word that is zero after the exclusive or with `a` (or `b`) is the first
// of them (a borrow can mark a byte above it, never one below).
size_t FindEither(std::string_view s, size_t from, char a, char b) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  const uint64_t wordA = kOnes * uint8_t(a), wordB = kOnes * uint8_t(b);
  auto zeroBytes = [&](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  size_t at = from;
  for (uint64_t word = 0; s.size() - at >= 8; at += 8) {
    std::memcpy(&word, s.data() + at, 8);
    const uint64_t found = zeroBytes(word ^ wordA) | zeroBytes(word ^ wordB);
    if (found != 0) return at + size_t(std::countr_zero(found) / 8);
  }
  while (at < s.size() && s[at] != a && s[at] != b) ++at;
  return at;
}

// A line's text without its line end, the cursor moved past the end.
std::string_view TakeLine(GedcomCursor& cursor) {
  const std::string_view text = cursor.text;
  const size_t start = cursor.pos;
  const size_t end = FindEither(text, start, '\n', '\r');
  cursor.pos = end;
  if (cursor.pos < text.size() && text[cursor.pos] == '\r') ++cursor.pos;
  if (cursor.pos < text.size() && text[cursor.pos] == '\n') ++cursor.pos;  // LF, or CR LF's
  ++cursor.number;
  return text.substr(start, end - start);
}

// Parses one line's text from `p`, its first byte that is no blank;
// false when it is damaged (`why` says how).
bool ParseLine(std::string_view raw, size_t p, GedcomLine& line, const char*& why) {
  size_t digits = 0;
  int level = 0;
  while (p < raw.size() && raw[p] >= '0' && raw[p] <= '9') {
    level = level * 10 + (raw[p] - '0');
    ++p;
    if (++digits > 2) {
      why = "the level is above 99";
      return false;
    }
  }
  if (digits == 0) {
    why = "it does not begin with a level number";
    return false;
  }
  if (p >= raw.size() || !IsBlank(raw[p])) {
    why = "no tag follows the level";
    return false;
  }
  while (p < raw.size() && IsBlank(raw[p])) ++p;
  line.level = level;
  line.key = {};
  if (p < raw.size() && raw[p] == '@') {
    const size_t close = raw.find('@', p + 1);
    if (close == std::string_view::npos || close == p + 1) {
      why = "its key has no closing \"@\"";
      return false;
    }
    line.key = raw.substr(p + 1, close - p - 1);
    p = close + 1;
    if (p >= raw.size() || !IsBlank(raw[p])) {
      why = "no tag follows the key";
      return false;
    }
    while (p < raw.size() && IsBlank(raw[p])) ++p;
  }
  const size_t tagStart = p;
  p = FindEither(raw, p, ' ', '\t');
  if (p == tagStart) {
    why = "it has no tag";
    return false;
  }
  line.tag = raw.substr(tagStart, p - tagStart);
  // One blank parts the tag from the value; any further blank is the
  // value's (a CONC value may begin with the blank that parts two words).
  if (p < raw.size()) ++p;
  line.value = raw.substr(p);
  return true;
}

}  // namespace

bool NextGedcomLine(GedcomCursor& cursor, GedcomLine& line, std::vector<GedcomDamage>& damage) {
  while (cursor.pos < cursor.text.size()) {
    const size_t start = cursor.pos;
    const std::string_view raw = TakeLine(cursor);
    size_t first = 0;
    while (first < raw.size() && (IsBlank(raw[first]) || raw[first] == '\x1A')) ++first;
    if (first == raw.size()) continue;  // a blank line
    const char* why = "";
    if (ParseLine(raw, first, line, why)) {
      line.number = cursor.number;
      line.start = start;
      return true;
    }
    damage.push_back({cursor.number, why});
  }
  return false;
}

void ReadGedcomRecord(GedcomCursor& cursor, GedcomRecord& record,
                      std::vector<GedcomDamage>& damage) {
  record.lines.clear();
  record.joined.clear();
  GedcomLine line;
  int skipBelow = -1;  // lines deeper than this are passed over
  // By level: the last line of the record at that level that no line of a
  // level above it has followed (-1 for none), the owner of a CONC or CONT
  // one level deeper, found without a walk back over the record.
  std::array<int64_t, 100> lastAt;
  lastAt.fill(-1);
  int deepest = 0;  // lastAt is -1 beyond this level
  while (true) {
    if (!NextGedcomLine(cursor, line, damage)) return;
    if (line.level == 0 && !record.lines.empty()) {
      cursor.pos = line.start;  // the next record begins here
      cursor.number = line.number - 1;
      return;
    }
    if (skipBelow >= 0 && line.level > skipBelow) continue;
    skipBelow = -1;
    const int previous = record.lines.empty() ? -1 : record.lines.back().level;
    const bool continues = line.tag == "CONC" || line.tag == "CONT";
    if (continues && !record.lines.empty()) {
      // A continuation belongs to the nearest line one level up.
      const int64_t owner = line.level > 0 ? lastAt[size_t(line.level - 1)] : -1;
      if (owner >= 0) {
        GedcomLine& to = record.lines[size_t(owner)];
        if (to.joined < 0) {
          to.joined = int32_t(record.joined.size());
          record.joined.emplace_back(to.value);
        }
        std::string& text = record.joined[size_t(to.joined)];
        if (line.tag == "CONT") text += '\n';
        text += line.value;
        to.value = text;
        continue;
      }
    }
    if (line.level > previous + 1 || (continues && record.lines.empty())) {
      damage.push_back({line.number, continues ? "a " + std::string(line.tag) +
                                                     " line continues nothing"
                                               : "its level " + std::to_string(line.level) +
                                                     " is more than one below the line before"});
      skipBelow = line.level;
      continue;
    }
    if (continues) {
      damage.push_back({line.number, "a " + std::string(line.tag) + " line continues nothing"});
      skipBelow = line.level;
      continue;
    }
    lastAt[size_t(line.level)] = int64_t(record.lines.size());
    if (line.level < deepest) {
      std::fill(lastAt.begin() + line.level + 1, lastAt.begin() + deepest + 1, -1);
    }
    deepest = line.level;
    record.lines.push_back(line);
  }
}

size_t FindSubline(const GedcomRecord& record, size_t at, std::string_view tag, size_t from) {
  const int level = record.lines[at].level + 1;
  // Tags are short: compared byte by byte here, not by a call.
  auto same = [&](std::string_view other) {
    if (other.size() != tag.size()) return false;
    for (size_t c = 0; c < tag.size(); ++c) {
      if (other[c] != tag[c]) return false;
    }
    return true;
  };
  for (size_t i = from == 0 ? at + 1 : from; i < record.lines.size(); ++i) {
    if (record.lines[i].level < level) return 0;
    if (record.lines[i].level == level && same(record.lines[i].tag)) return i;
  }
  return 0;
}

size_t EndOfSublines(const GedcomRecord& record, size_t at) {
  size_t i = at + 1;
  while (i < record.lines.size() && record.lines[i].level > record.lines[at].level) ++i;
  return i;
}

std::string UndoubledAt(std::string_view value) {
  if (value.find("@@") == std::string_view::npos) return std::string(value);
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    out += value[i];
    if (value[i] == '@' && i + 1 < value.size() && value[i + 1] == '@') ++i;
  }
  return out;
}

std::string_view PointerKey(std::string_view value) {
  while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
  if (value.size() < 3 || value.front() != '@' || value.back() != '@') return {};
  const std::string_view key = value.substr(1, value.size() - 2);
  if (key.find('@') != std::string_view::npos) return {};
  return key;
}

}  // namespace brisvane
