// The research list: for each individual, the facts that its worksheet
// shows with underscores, missing or only partly known, and how many there
// are: the given name; each event's date, its day, month and year
// separately, and the first three positions of its place; the father and
// the mother; and for each marriage the worksheet shows, its date and place
// the same way. A status word (SUBMITTED, STILLBORN, ...) stands for a
// known date. Rows are ordered by the number of gaps, most first, then by
// RIN.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paf/database.h"

namespace brisvane {

// One individual's gaps.
struct MissingRow {
  int32_t rin = 0;
  std::string name;     // the worksheet's full name (code page 437)
  int gaps = 0;         // each day, month, year, place position, parent ... one
  std::string missing;  // "birth day, death date, death place, father, marriage 3 place 2"
};

// The rows of the individuals of the operation's open database (moved in,
// closed when the list is made) that have gaps; with `rins`, of those individuals and their
// families only: each given individual, its parents, spouses and
// children (each once). Given RINs that are out of range or deleted go to
// `skipped`. Throws RunError as the readers do.
std::vector<MissingRow> ResearchList(Database database,
                                     const std::vector<int32_t>& rins,
                                     std::vector<int32_t>& skipped);

// A row as a line: "14 gaps  RIN 12  Anna EKSTRÖM: birth day, ..." (the
// name in UTF-8), and as a tab-separated row: RIN, gaps, name, missing;
// and the header row of the latter.
std::string MissingLine(const MissingRow& row);
std::string MissingTsvRow(const MissingRow& row);
std::string MissingTsvHeader();

// The RINs of the rows in order as a RIN list: one a line, each line ended
// by CR LF.
std::string RinListText(const std::vector<MissingRow>& rows);

}  // namespace brisvane
