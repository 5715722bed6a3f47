// The Individual Search as the starting-individual menu sees it: the form,
// then one pass over INDIV2.DAT in RIN order offering every individual that
// meets the criteria filled in.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "paf/database.h"
#include "paf/records.h"
#include "search/form.h"

namespace brisvane {

// One criterion as a stored INDIV2.DAT record must hold it: `length` bytes
// at `offset`, as they are stored (node numbers as 16-bit words, low byte
// first; the sex as its character; dates as their 4 bytes).
struct StoredCriterion {
  uint8_t offset = 0;
  uint8_t length = 0;
  std::array<uint8_t, 4> bytes{};
};

// The criteria of a search in their stored form, so that the pass compares
// bytes of each record without unpacking it. `unmeetable` is set when a
// criterion holds a value that no record can store (a node number outside
// 1 to 65535).
struct StoredCriteria {
  std::vector<StoredCriterion> checks;
  bool unmeetable = false;
};

// The stored form of every field of `criteria` that holds a criterion.
StoredCriteria StoreCriteria(const SearchCriteria& criteria);

// Whether the stored record (92 bytes) meets every criterion: node numbers
// equal, the sex the same character (M is not m), dates equal in all 4
// bytes, each place criterion equal to the place part in the same position.
// With no criterion at all, every record does.
bool StoredRecordMeets(const StoredCriteria& criteria, const uint8_t* record);

// Runs the search on the operation's open database. On return
// `rin` is the RIN the user accepted (1 or more), -1 when the user quit
// (F2 and Y, or N to "Continue with the search? (Y/N)"), and unchanged when
// the pass ended without an accepted individual. `individual` is the work
// record; it holds the last individual read afterwards. The number of
// individuals is read from INDIV2.DAT's header for every search; when it
// counts past the end of the file and a criterion is filled in, the pass
// stops at the end (the records beyond read as zero bytes and meet no
// criterion). INDIV2.DAT is read through the database's image of it (opened
// once the form is done, when the database has not opened it yet).
// Failures of the database files are RunErrors.
void SearchIndividual(Console& console, Database& database, int32_t& rin,
                      ColourPair normal, ColourPair message,
                      IndividualRecord& individual);

}  // namespace brisvane
