// The name and place file as the database maker builds it: every distinct
// text (exact code page 437 bytes) once, as a node of a binary search tree,
// numbered in the order in which the texts first appear. Node 1 is the root;
// node 0 is a header-like record that readers never look at.
//
// Order: the upper-cased texts (a-z only) compared byte by byte as unsigned
// values, a proper prefix first. A text that equals an existing node when
// upper-cased but differs in case goes to that node's right.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

constexpr size_t kMaxNameTextBytes = 17;  // bytes 3-19 of a node

// One node: its text and its two children (0 = none).
struct NameTreeNode {
  std::string text;
  uint16_t left = 0;
  uint16_t right = 0;
};

// The whole tree. nodes[0] stands for the unused first record.
struct NameTree {
  std::vector<NameTreeNode> nodes = std::vector<NameTreeNode>(1);
  std::map<std::string, uint16_t> numbers;  // exact text -> node number
};

// Whether `a` sorts before `b` in the tree order.
bool NameSortsBefore(std::string_view a, std::string_view b);

// The node number of `text`, inserting it when it is new. The caller keeps
// texts to kMaxNameTextBytes bytes and the tree below 65536 nodes.
uint16_t AddName(NameTree& tree, std::string_view text);

// The bytes of NAME2.DAT: 21 bytes a node (left word, 17 text bytes with a
// NUL after a shorter text and zeros after that, right word), the first
// record holding the node count like a header, then `extraRecords` zero
// records. `countText` replaces bytes 2-11 of the first record when given.
std::string NameFileBytes(const NameTree& tree, size_t extraRecords,
                          const std::string* countText);

}  // namespace brisvane
