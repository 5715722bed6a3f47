// The links between the individuals and families of a GEDCOM file made as
// a database makes them: each person's marriages in one chain, each
// family's children in another, the parents' marriage of each child.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gedread/ged_database.h"
#include "gedread/ged_keys.h"
#include "gedread/ged_people.h"

namespace brisvane {

// Everything read from the records, before the links are made.
struct GedcomRead {
  // In pieces, never moved as they grow: a large file's are not held twice.
  std::deque<GedcomPerson> people;
  std::deque<GedcomFamily> families;
  std::vector<GedcomCursor> notes;  // where each NOTE or SNOTE record begins
  std::vector<int32_t> ownRins;     // by person: the RIN the file gives it, 0 for none
  std::vector<int32_t> ownNumbers;  // by family: its marriage number in the file, 0 for none
  NameTexts names;
  GedcomCounts counts;
};

// The records of the database: `individuals` by RIN (pointing to the
// records of `read.people`; sized to the highest, the rest pointing to a
// deleted record) and `marriages` by number (the rest empty), from `read`,
// person i at RIN rinOf[i] and family j at number numberOf[j];
// `noteTexts` by RIN gets each one's notes and fact lines. What cannot be
// linked goes to `reading.damage` with its line. The people's texts are
// moved out of `read`.
void LinkFamilies(GedcomRead& read, GedcomReading& reading,
                  const std::vector<int32_t>& rinOf, const std::vector<int32_t>& numberOf,
                  std::vector<IndividualRecord*>& individuals,
                  std::vector<MarriageRecord>& marriages, std::vector<std::string>& noteTexts);

}  // namespace brisvane
