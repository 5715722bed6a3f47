#include "paf/names.h"

#include <sys/stat.h>

#include <string>

#include "console/screen.h"
#include "console/text.h"
#include "paf/dosfs.h"
#include "paf/records.h"

namespace brisvane {
namespace {

constexpr size_t kTextOffset = 2;  // bytes 3-19 of a node
constexpr size_t kTextWidth = 17;
constexpr size_t kRightOffset = 19;  // bytes 20-21

// One node of the tree as read from the file.
struct NameNode {
  int32_t left = 0;
  std::string text;  // as stored, trailing blanks kept
  int32_t right = 0;
};

// The text field up to its NUL; a field without NUL is its 17 bytes.
NameNode NodeOf(const uint8_t* bytes) {
  NameNode node;
  node.left = DecodeReference(bytes);
  const uint8_t* text = bytes + kTextOffset;
  size_t length = 0;
  while (length < kTextWidth && text[length] != 0) ++length;
  node.text.assign(text, text + length);
  node.right = DecodeReference(bytes + kRightOffset);
  return node;
}

NameNode ReadNode(DosFile& file, int32_t number) {
  uint8_t bytes[kNameRecordLength];
  ReadRecord(file, number, kNameRecordLength, bytes);
  return NodeOf(bytes);
}

DosFile OpenNames(std::string_view databaseDir) {
  return OpenForReading(std::string(databaseDir) + "NAME2.DAT");
}

// The number of records in the file, a partial last one included.
int64_t NodeCount(const DosFile& file) {
  struct stat st;
  if (fstat(file.fd, &st) != 0 || st.st_size <= 0) return 0;
  return (int64_t(st.st_size) + int64_t(kNameRecordLength) - 1) / int64_t(kNameRecordLength);
}

// Tree order: byte by byte as unsigned values, a proper prefix first.
bool SortsBefore(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<uint8_t>(a[i]);
    auto y = static_cast<uint8_t>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// Descends from the root; 0 when a 0 child is reached or when the descent
// has taken as many steps as the file has nodes (a damaged, looping tree).
int32_t Descend(DosFile& file, const std::string& key) {
  int64_t stepsLeft = NodeCount(file);
  int32_t number = 1;
  while (number != 0 && stepsLeft-- > 0) {
    NameNode node = ReadNode(file, number);
    std::string text = UpperAZ(node.text);
    if (key == text) return number;
    number = SortsBefore(key, text) ? node.left : node.right;
  }
  return 0;
}

}  // namespace

std::string NodeText(const uint8_t* node) { return TrimRight(NodeOf(node).text); }

std::string ReadNameText(std::string_view databaseDir, int32_t number) {
  if (number == 0) return "";
  DosFile file = OpenNames(databaseDir);
  uint8_t bytes[kNameRecordLength];
  ReadRecord(file, number, kNameRecordLength, bytes);
  return NodeText(bytes);
}

int32_t FindNameRecord(Console& console, std::string_view databaseDir,
                       std::string_view text) {
  int32_t found = 0;
  {
    DosFile file = OpenNames(databaseDir);
    found = Descend(file, UpperAZ(text));
  }
  if (found != 0) return found;
  Locate(console.screen, 23, 1);
  WriteText(console.screen, "Name not found in NAME2.DAT.  Hit <Enter>");
  WaitKey(console);
  Locate(console.screen, 23, 1);
  WriteText(console.screen, std::string(60, ' '));
  return 0;
}

}  // namespace brisvane
