/*
 * Builds the name tree and writes it out as fixed-size records. A new text is appended, which
 * fixes its number, and then hung as a leaf by walking down from node 1; nodes are never moved or
 * rebalanced. Output follows the numbering, so the child words stay valid as record numbers.
 */
#include "pafmake/nametree.h"

#include "base/text.h"
#include "pafmake/recordbytes.h"

namespace brisvane {

bool NameSortsBefore(std::string_view a, std::string_view b) {
  std::string ua = UpperAZ(a);
  std::string ub = UpperAZ(b);
  size_t n = ua.size() < ub.size() ? ua.size() : ub.size();
  for (size_t i = 0; i < n; ++i) {
    // With a signed char, accented bytes from 0x80 up would sort before the letters.
    auto ca = static_cast<uint8_t>(ua[i]);
    auto cb = static_cast<uint8_t>(ub[i]);
    if (ca != cb) return ca < cb;
  }
  return ua.size() < ub.size();
}

uint16_t AddName(NameTree& tree, std::string_view text) {
  std::string key(text);
  auto found = tree.numbers.find(key);
  if (found != tree.numbers.end()) return found->second;
  auto number = static_cast<uint16_t>(tree.nodes.size());
  tree.nodes.push_back(NameTreeNode{key, 0, 0});
  tree.numbers.emplace(key, number);
  if (number == 1) return number;
  uint16_t node = 1;
  while (true) {
    NameTreeNode& parent = tree.nodes[node];
    uint16_t& child = NameSortsBefore(key, parent.text) ? parent.left : parent.right;
    if (child == 0) {
      child = number;
      return number;
    }
    node = child;
  }
}

std::string NameFileBytes(const NameTree& tree, size_t extraRecords,
                          const std::string* countText) {
  size_t records = tree.nodes.size() + extraRecords;
  // Node 0 is not counted: three names and two extra records give 5.
  std::string bytes = HeaderRecord(records - 1, kNameRecordBytes, countText);
  for (size_t k = 1; k < tree.nodes.size(); ++k) {
    std::string record(kNameRecordBytes, '\0');
    PutWord(record, 0, tree.nodes[k].left);
    // At most 17 bytes fit before the right word at offset 19.
    record.replace(2, tree.nodes[k].text.size(), tree.nodes[k].text);
    PutWord(record, 19, tree.nodes[k].right);
    bytes += record;
  }
  bytes.append(extraRecords * kNameRecordBytes, '\0');
  return bytes;
}

}  // namespace brisvane
