// The links between the individuals and the families of an export, made
// from the chains of the database so that every link is written from both
// ends and every pointer names a record that is written: a family lists
// its husband and wife, and each of them lists the family; a family lists
// its children, and each of them lists the family. Chains are followed as
// the worksheet follows them and stop at a loop, at a reference beyond the
// count or the end of a file, each reported once.
#pragma once

#include <cstdint>
#include <vector>

#include "gedcom/gedcom_database.h"

namespace brisvane {

// Who is written and how they are linked; vectors by RIN and by marriage
// number (element 0 unused).
struct GedcomLinks {
  std::vector<bool> individualWritten;  // in the file and not deleted
  std::vector<bool> familyWritten;      // in the file and naming a husband or wife
  std::vector<int32_t> husband;         // by family: a written RIN or 0
  std::vector<int32_t> wife;
  std::vector<std::vector<int32_t>> children;        // by family, chain order first
  std::vector<std::vector<int32_t>> spouseFamilies;  // by RIN, own chain order first
  std::vector<std::vector<int32_t>> childFamilies;   // by RIN, parents' marriage first
};

// Makes the links of the whole database, reporting what does not fit.
// Links that only one end names are added at the other end (after the
// chain's own) and reported; links to records that are not written are
// left out and reported.
GedcomLinks LinkFamilies(const GedcomDatabase& image, GedcomProblems& problems);

}  // namespace brisvane
