// The links between the individuals and families of a GEDCOM file made as
// a database makes them: each person's marriages in one chain, each
// family's children in another, the parents' marriage of each child.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gedread/ged_database.h"
#include "gedread/ged_people.h"

namespace brisvane {

// What a key names.
enum class KeyKind : uint8_t { kPerson, kFamily, kNote, kOther };

// A record named by a key: its kind, its index among its kind, its line.
struct KeyEntry {
  KeyKind kind = KeyKind::kOther;
  size_t index = 0;
  int32_t line = 0;
};

// Everything read from the records, before the links are made.
struct GedcomRead {
  std::vector<GedcomPerson> people;
  std::vector<GedcomFamily> families;
  std::vector<GedcomCursor> notes;  // where each NOTE or SNOTE record begins
  std::unordered_map<std::string_view, KeyEntry> keys;
  NameTexts names;
  GedcomCounts counts;
};

// The records of the database: `individuals` by RIN and `marriages` by
// number (sized to the highest, the rest deleted or empty) filled from
// `read`, person i at RIN rinOf[i] and family j at number numberOf[j];
// `noteTexts` by RIN gets each one's notes and fact lines. What cannot be
// linked goes to `reading.damage` with its line.
void LinkFamilies(const GedcomRead& read, GedcomReading& reading,
                  const std::vector<int32_t>& rinOf, const std::vector<int32_t>& numberOf,
                  std::vector<IndividualRecord>& individuals,
                  std::vector<MarriageRecord>& marriages, std::vector<std::string>& noteTexts);

}  // namespace brisvane
