#include "gedread/ged_pack.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "base/text.h"
#include "paf/names.h"
#include "paf/notes.h"

namespace brisvane {
namespace {

FileBytes Allocate(size_t records, size_t length) {
  FileBytes file;
  file.size = uint64_t(records) * length;
  file.bytes.reset(new uint8_t[std::max<size_t>(size_t(file.size), 1)]());
  return file;
}

// The header of a data file: the count as decimal text in bytes 2-11.
void PutCount(uint8_t* header, int64_t count) {
  std::string text = std::to_string(count);
  text = std::string(10 - std::min<size_t>(10, text.size()), ' ') + text;
  std::memcpy(header + 1, text.data(), 10);
}

void PutRef(uint8_t* at, int32_t ref) {
  at[0] = uint8_t(ref & 0xFF);
  at[1] = uint8_t((ref >> 8) & 0xFF);
}

// A reference to text `ref` (0 for none) as its node.
void PutNode(uint8_t* at, int32_t ref, const std::vector<int32_t>& nodeOf) {
  PutRef(at, ref > 0 ? nodeOf[size_t(ref)] : 0);
}

void PutPlace(uint8_t* at, const int32_t parts[4], const std::vector<int32_t>& nodeOf) {
  for (int p = 0; p < 4; ++p) PutNode(at + 2 * p, parts[p], nodeOf);
}

// Nodes `from` to `to` (of `order`) as a subtree below `parent`, numbered
// in the order they are made; returns the subtree's root node.
int32_t BuildTree(const std::vector<size_t>& order, const std::vector<std::string>& upper,
                  size_t from, size_t to, std::vector<int32_t>& nodeOf,
                  std::vector<std::pair<int32_t, int32_t>>& children, int32_t& next) {
  if (from >= to) return 0;
  size_t mid = from + (to - from) / 2;
  // Texts equal in capitals lie to the right of the first of them.
  while (mid > from && upper[order[mid - 1]] == upper[order[mid]]) --mid;
  const int32_t node = next++;
  nodeOf[order[mid]] = node;
  children.emplace_back();
  const int32_t left = BuildTree(order, upper, from, mid, nodeOf, children, next);
  const int32_t right = BuildTree(order, upper, mid + 1, to, nodeOf, children, next);
  children[size_t(node - 1)] = {left, right};
  return node;
}

// Appends the note stream of `text` (lines ended by "\n") to `out`: each
// line with text as its flag byte (1 after one empty line, else 0), its
// bytes and a NUL; empty lines before the first line, and all but one of
// several in a row, as lines of one blank ("\0 \0"). The lines at the end
// that are empty or blank are left out.
void AppendNoteStream(std::string_view text, std::string& out) {
  size_t last = text.size();  // the last byte that is neither blank nor line end
  while (last > 0 && (text[last - 1] == ' ' || text[last - 1] == '\n')) --last;
  if (last == 0) return;
  const size_t cut = text.find('\n', last);  // the end of the last line kept
  const std::string_view kept = text.substr(0, cut);
  const size_t start = out.size();
  size_t blanks = 0;  // empty lines waiting for the next line with text
  for (size_t from = 0; from <= kept.size();) {
    size_t end = kept.find('\n', from);
    if (end == std::string_view::npos) end = kept.size();
    const std::string_view line = kept.substr(from, end - from);
    from = end + 1;
    if (line.empty()) {
      ++blanks;
      continue;
    }
    if (out.size() == start) {
      for (; blanks > 0; --blanks) out.append("\0 \0", 3);
      out += '\0';
    } else {
      for (; blanks > 1; --blanks) out.append("\0 \0", 3);
      out += char(blanks == 1 ? 1 : 0);
    }
    blanks = 0;
    out.append(line);
    out += '\0';
  }
}

}  // namespace

FileBytes PackIndividuals(const std::vector<IndividualRecord*>& individuals,
                          const std::vector<int32_t>& nodeOf) {
  FileBytes file = Allocate(std::max<size_t>(individuals.size(), 1), kIndividualRecordLength);
  PutCount(file.bytes.get(), int64_t(individuals.size()) - 1);
  for (size_t rin = 1; rin < individuals.size(); ++rin) {
    const IndividualRecord& r = *individuals[rin];
    uint8_t* at = file.bytes.get() + rin * kIndividualRecordLength;
    PutNode(at + 0, r.surnameRef, nodeOf);
    PutNode(at + 2, r.given1Ref, nodeOf);
    PutNode(at + 4, r.given2Ref, nodeOf);
    PutNode(at + 6, r.given3Ref, nodeOf);
    PutNode(at + 8, r.titleRef, nodeOf);
    at[10] = uint8_t(r.sex);
    std::memcpy(at + 11, r.birthDate.data(), 4);
    PutPlace(at + 15, r.birthPlace, nodeOf);
    std::memcpy(at + 23, r.christeningDate.data(), 4);
    PutPlace(at + 27, r.christeningPlace, nodeOf);
    std::memcpy(at + 35, r.deathDate.data(), 4);
    PutPlace(at + 39, r.deathPlace, nodeOf);
    std::memcpy(at + 47, r.burialDate.data(), 4);
    PutPlace(at + 51, r.burialPlace, nodeOf);
    std::memset(at + 59, ' ', 15);
    for (int g = 0; g < 3; ++g) std::memset(at + 59 + 5 * g + 3, 0, 2);
    PutRef(at + 74, r.nextSiblingRef);
    PutRef(at + 76, r.marriageRef);
    PutRef(at + 78, r.parentsMarriageRef);
    std::memcpy(at + 80, r.idText.data(), 10);
    PutRef(at + 90, r.notesRef);
  }
  return file;
}

FileBytes PackMarriages(const std::vector<MarriageRecord>& marriages,
                        const std::vector<int32_t>& nodeOf) {
  FileBytes file = Allocate(std::max<size_t>(marriages.size(), 1), kMarriageRecordLength);
  PutCount(file.bytes.get(), int64_t(marriages.size()) - 1);
  for (size_t n = 1; n < marriages.size(); ++n) {
    const MarriageRecord& m = marriages[n];
    uint8_t* at = file.bytes.get() + n * kMarriageRecordLength;
    PutRef(at + 0, m.husbandRef);
    PutRef(at + 2, m.wifeRef);
    PutRef(at + 4, m.firstChildRef);
    std::memcpy(at + 6, m.marriageDate.data(), 4);
    PutPlace(at + 10, m.marriagePlace, nodeOf);
    std::memset(at + 18, ' ', 3);
    PutRef(at + 23, m.husbandNextMarriageRef);
    PutRef(at + 25, m.wifeNextMarriageRef);
    at[27] = ' ';
  }
  return file;
}

FileBytes PackNameTree(const std::vector<std::string>& texts, std::vector<int32_t>& nodeOf) {
  const size_t count = texts.empty() ? 0 : texts.size() - 1;
  std::vector<std::string> upper(texts.size());
  for (size_t i = 1; i < texts.size(); ++i) upper[i] = UpperAZ(texts[i]);
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t(1));
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int c = upper[a].compare(upper[b]);
    return c != 0 ? c < 0 : a < b;
  });
  nodeOf.assign(texts.size(), 0);
  std::vector<std::pair<int32_t, int32_t>> children;
  children.reserve(count);
  int32_t next = 1;
  BuildTree(order, upper, 0, count, nodeOf, children, next);
  FileBytes file = Allocate(count + 1, kNameRecordLength);
  PutCount(file.bytes.get(), int64_t(count));
  for (size_t i = 1; i < texts.size(); ++i) {
    const int32_t node = nodeOf[i];
    uint8_t* at = file.bytes.get() + size_t(node) * kNameRecordLength;
    PutRef(at, children[size_t(node - 1)].first);
    std::memcpy(at + 2, texts[i].data(), std::min<size_t>(texts[i].size(), 17));
    PutRef(at + 19, children[size_t(node - 1)].second);
  }
  return file;
}

FileBytes PackNotes(const std::vector<std::string>& texts, std::vector<int32_t>& firstRecord,
                    std::vector<size_t>& dropped) {
  // The streams first, one after another in `all` (text i's from ends[i - 1]
  // to ends[i]), then the records they fill.
  size_t total = 0;
  for (const std::string& text : texts) total += text.size();
  std::string all;
  all.reserve(total + total / 8 + 64);
  std::vector<size_t> ends(texts.size(), 0);
  size_t records = 1;
  for (size_t i = 1; i < texts.size(); ++i) {
    const size_t start = all.size();
    AppendNoteStream(texts[i], all);
    ends[i] = all.size();
    if (all.size() == start) continue;
    // The closing empty line, when the last record has room for it.
    const size_t used = (all.size() - start) % kNoteTextLength;
    if (used != 0 && kNoteTextLength - used >= 2) all.append("\0\0", 2);
    const size_t needed = (all.size() - start + kNoteTextLength - 1) / kNoteTextLength;
    if (records + needed > 65536) {
      // Past what a notes reference can reach.
      all.resize(start);
      dropped.push_back(i);
    } else {
      records += needed;
    }
    ends[i] = all.size();
  }
  FileBytes file = Allocate(records, kNoteRecordLength);
  PutCount(file.bytes.get(), int64_t(records) - 1);
  firstRecord.assign(texts.size(), 0);
  int32_t next = 1;
  for (size_t i = 1; i < texts.size(); ++i) {
    const std::string_view stream = std::string_view(all).substr(ends[i - 1], ends[i] - ends[i - 1]);
    if (stream.empty()) continue;
    firstRecord[i] = next;
    for (size_t from = 0; from < stream.size(); from += kNoteTextLength) {
      uint8_t* at = file.bytes.get() + size_t(next) * kNoteRecordLength;
      const size_t length = std::min(kNoteTextLength, stream.size() - from);
      ++next;
      PutRef(at, from + length < stream.size() ? next : 0);
      std::memcpy(at + 2, stream.data() + from, length);
    }
  }
  return file;
}

}  // namespace brisvane
