#include "paf/names.h"

#include <cstring>
#include <string>

#include "base/cp437.h"
#include "base/text.h"
#include "files/file_image.h"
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

NameNode ReadNode(Database& database, int32_t number) {
  uint8_t bytes[kNameRecordLength];
  ReadImageRecord(DataFileOf(database, kNamesFile), number, kNameRecordLength, bytes);
  return NodeOf(bytes);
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
int32_t Descend(Database& database, const std::string& key) {
  int64_t stepsLeft = RecordsIn(database, kNamesFile, kNameRecordLength);
  int32_t number = 1;
  while (number != 0 && stepsLeft-- > 0) {
    NameNode node = ReadNode(database, number);
    std::string text = UpperAZ(node.text);
    if (key == text) return number;
    number = SortsBefore(key, text) ? node.left : node.right;
  }
  return 0;
}

}  // namespace

namespace {

// The field of a node's stored text, trailing blanks removed.
void FillField(Database& database, int32_t number, NameField& field) {
  const std::string text = TrimRight(ReadNode(database, number).text);
  field = NameField{};
  std::memcpy(field.bytes, text.data(), text.size());  // at most 17 bytes
  const std::string upper = Cp437Capitals(text);
  std::memcpy(field.upper, upper.data(), upper.size());
  field.length = static_cast<uint8_t>(text.size());
  field.read = true;
}

}  // namespace

const NameField& ReadNewNameField(Database& database, int32_t number) {
  // A worksheet names the same people and places many times: each node is
  // read once per operation.
  if (number == 0) return kNoNameField;
  if (number < 0 || number > 65535) {
    FillField(database, number, database.otherName);
    return database.otherName;
  }
  std::vector<NameField>& fields = database.nameFields;
  if (fields.size() <= size_t(number)) fields.resize(size_t(number) + 1);
  FillField(database, number, fields[size_t(number)]);
  return fields[size_t(number)];
}

const std::string& ReadNameText(Database& database, int32_t number) {
  const NameField& field = ReadNameField(database, number);
  database.nameText.assign(field.bytes, field.length);
  return database.nameText;
}

int32_t FindNameRecord(Database& database, std::string_view text) {
  return Descend(database, UpperAZ(text));
}

}  // namespace brisvane
