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
#include "paf/database_image.h"
#include "paf/family_links.h"
#include "paf/people_set.h"

namespace brisvane {

// One individual's gaps.
struct MissingRow {
  int32_t rin = 0;
  std::string name;     // the worksheet's full name (code page 437)
  int gaps = 0;         // each day, month, year, place position, parent ... one
  std::string missing;  // "birth day, death date, death place, father, marriage 3 place 2"
  bool living = false;  // presumed living (paf/living.h)
  std::string search;   // "birth 1840-1868 at Town; death 1890 or later" (research/search_hints.h)
};

// What the list is of and how it counts.
struct MissingOptions {
  std::vector<int32_t> rins;      // these individuals and their families; none: everyone
  std::vector<SetRequest> sets;   // and these sets (paf/people_set.h)
  int32_t today = 0;              // a day key (paf/date_span.h), for the presumed living
  bool countLiving = false;       // count the death and burial blanks of the living too
  std::string place;              // keep rows with a gap in a place containing this (code page 437)
};

// The list: its rows, the presumed living among the people looked at, and
// the given RINs (and sets' RINs) that name nobody.
struct MissingList {
  std::vector<MissingRow> rows;
  int living = 0;
  std::vector<int32_t> skipped;
};

// The rows of the individuals that `options` chooses from the operation's
// open database (moved in, closed when the list is made). A presumed-living
// person's death and burial are no gaps unless `countLiving`. With a place,
// a row is kept when the recorded place of one of its events with a gap,
// or the likely place of a birth, marriage or death looked for, contains
// it in a part, case-insensitively. Throws RunError as the readers do.
MissingList ResearchList(Database database, const MissingOptions& options);

// A row of the list before its texts are made: whom, how many gaps, and
// whether presumed living.
struct MissingKey {
  int32_t rin = 0;
  int32_t gaps = 0;
  bool living = false;
};

// The research list made ready to be read a row at a time: the people that
// the options choose, their gaps counted and their rows in the list's
// order, the texts of each row made only when it is read (MissingRowAt),
// so that a list of every individual holds no more than one row's texts.
// What the rows are made from, and the room they are made in, go with it.
struct MissingListRun {
  DatabaseImage image;
  FamilyLinks links;
  MissingOptions options;
  std::string upperPlace;          // options.place as UpperAZ has it
  // The names of an event's gaps ("birth day, birth place 2"), by event
  // (birth, christening, death, burial) * 64 + date bits * 8 + place
  // bits, made once for the run.
  std::vector<std::string> eventGapNames;
  std::vector<MissingKey> order;   // the rows, in order
  int living = 0;                  // the presumed living among the people looked at
  std::vector<int32_t> skipped;    // given RINs (and sets' RINs) that name nobody
  std::vector<int32_t> marriages;  // the marriages of the row being made
  int gapCount = 0;                // the gaps of the row being made
  std::string gapText;             // and their names, when they are made
  bool gapNames = false;
  MissingRow row;                  // the row last read
};

// Chooses, counts and orders the rows as ResearchList does. Throws RunError
// as the readers do.
MissingListRun StartResearchList(Database database, const MissingOptions& options);

// Row `index` of `order`, its texts made in `run.row` (valid until the next
// call). Throws RunError as the readers do (everything it reads has been
// read once by StartResearchList).
const MissingRow& MissingRowAt(MissingListRun& run, size_t index);

// The rows of the individuals of the operation's open database (moved in,
// closed when the list is made) that have gaps; with `rins`, of those individuals and their
// families only: each given individual, its parents, spouses and
// children (each once). Given RINs that are out of range or deleted go to
// `skipped`. Throws RunError as the readers do.
// The presumed living are counted on the date `today` (MM-DD-YYYY; empty:
// the clock's).
std::vector<MissingRow> ResearchList(Database database,
                                     const std::vector<int32_t>& rins,
                                     std::vector<int32_t>& skipped,
                                     std::string_view today = "");

// A row as a line: "14 gaps  RIN 12  Anna EKSTRÖM: birth day, ..." (the
// name in UTF-8), ended by "; look for: " and the search text when there is
// one; and as a tab-separated row: RIN, gaps, name, missing, living ("yes"
// or "no"), look for; and the header row of the latter.
std::string MissingLine(const MissingRow& row);
void AppendMissingLine(std::string& text, const MissingRow& row);
std::string MissingTsvRow(const MissingRow& row);
std::string MissingTsvHeader();

// The RINs in order as a RIN list: one a line, each line ended by CR LF.
std::string RinListText(const std::vector<int32_t>& rins);

// The head line of the list's text: how many of the people looked at
// (`living`) are presumed living on `todayText` and whether their death and
// burial blanks are counted.
std::string MissingHeader(int living, const std::string& todayText, bool countLiving);

}  // namespace brisvane
