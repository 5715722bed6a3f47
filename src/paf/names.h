// NAME2.DAT: every name and place text of the database, each once, as the
// 21-byte nodes of a binary search tree (left ref, 17 text bytes ended by
// NUL, right ref). Node k is the record at offset 21 x k; node 1 is the root;
// node number 0 means none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"
#include "paf/database.h"

namespace brisvane {

// The text of node `number` of the database's NAME2.DAT, trailing blanks
// removed, in its stored case; empty for 0 (the file is then not opened)
// and for a node without text. The text is kept in the database and stays
// valid until its next ReadNameText. Failures of the file are RunErrors.
const std::string& ReadNameText(Database& database, int32_t number);

// The node whose upper-cased text equals the upper-cased `text`, found by
// descending the tree from node 1; 0 when there is none (a descent that
// meets a 0 child, or takes as many steps as the file has nodes). Telling
// the user is the caller's part. Failures of the file are RunErrors.
int32_t FindNameRecord(Database& database, std::string_view text);

// ReadNameField for a node that is not in the database's list of fields
// read (0, not read yet, or above 65535).
const NameField& ReadNewNameField(Database& database, int32_t number);

// ReadNameText's text as a field (see NameField), for texts put together
// very many times. Each node is read once per operation; the field stays
// valid until the next ReadNameField or ReadNameText.
inline constexpr NameField kNoNameField{};

inline const NameField& ReadNameField(Database& database, int32_t number) {
  if (number == 0) return kNoNameField;
  const std::vector<NameField>& fields = database.nameFields;
  if (number > 0 && size_t(number) < fields.size() && fields[size_t(number)].read) {
    return fields[size_t(number)];
  }
  return ReadNewNameField(database, number);
}

// A field's text, or its text in capitals, put at the end of `text`, or
// copied to `at` (with room for the whole field; the text's end is
// returned), the field copied whole.
inline void Put(ShortText& text, const NameField& field) {
  PutFirst<NameField::kWidth>(text, field.bytes, field.length);
}
inline void PutUpper(ShortText& text, const NameField& field) {
  PutFirst<NameField::kWidth>(text, field.upper, field.length);
}
inline char* CopyField(char* at, const NameField& field) {
  return CopyFirst<NameField::kWidth>(at, field.bytes, field.length);
}
inline char* CopyUpper(char* at, const NameField& field) {
  return CopyFirst<NameField::kWidth>(at, field.upper, field.length);
}

}  // namespace brisvane
