// The blank worksheet: the form of a worksheet with every fact as its
// blank, for a family met at an archive and written in by hand. It has the
// title ("Worksheet for " and the blank name), the identification line
// (RIN, sex, Soundex code and ID as underscores, today's date), the father
// and the mother, the four events, one marriage with the spouse and the
// spouse's events, and four children with theirs, and the notes heading
// when notes are printed. It goes to the destination of the settings as a
// worksheet does, with the same margins, codes and page breaks.
#pragma once

#include "paf/database.h"
#include "worksheet/settings.h"
#include "worksheet/worksheet.h"

namespace brisvane {

// The children the blank worksheet has room for.
constexpr int kBlankChildren = 4;

// Writes the blank worksheet to the destination of `settings`, as
// WriteWorksheet writes one (the destination's kept bytes as there):
// kWritten, or kFailed with the RunError that stopped it, the whole lines
// built before it written first. `database` is the operation's open
// database, whose files the output may not be; no record is read.
SheetOutcome WriteBlankWorksheet(Database& database, const WorksheetSettings& settings,
                                 const SheetDestination& destination);

}  // namespace brisvane
