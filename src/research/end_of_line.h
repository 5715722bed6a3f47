// The ends of an individual's lines: the ancestors (the individual
// included) of whom a parent is not recorded, by Ahnentafel number
// (paf/people_set.h), each with its name, which parents are missing and
// the line back to the individual, as text lines or tab-separated rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paf/database.h"
#include "paf/people_set.h"

namespace brisvane {

// One end of a line and the ancestor's full name (code page 437).
struct EndOfLineRow {
  LineEnd end;
  std::string name;
};

// The ends of the lines of `rin` in the operation's open database (moved
// in). False in `found` when `rin` is not an individual of the database
// (out of range or deleted). Throws RunError as the readers do.
std::vector<EndOfLineRow> EndOfLineList(Database database, int32_t rin, bool& found);

// "12  generation 4  RIN 57  Johan SVENSSON: no father; line 57 < 20 < 5 < 1"
// (the name in UTF-8); the row "12<TAB>4<TAB>57<TAB>Johan
// SVENSSON<TAB>no father<TAB>57 20 5 1" and its header row.
std::string EndOfLineText(const EndOfLineRow& row);
std::string EndOfLineTsvRow(const EndOfLineRow& row);
std::string EndOfLineTsvHeader();

// The rows' RINs as a RIN list: one a line, each ended by CR LF.
std::string EndOfLineRins(const std::vector<EndOfLineRow>& rows);

}  // namespace brisvane
