// The Individual Search as the starting-individual menu sees it: the form,
// then one pass over INDIV2.DAT in RIN order offering every individual that
// meets the criteria filled in.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/screen.h"
#include "paf/records.h"

namespace brisvane {

// Runs the search in `databaseDir` (which ends with a backslash). On return
// `rin` is the RIN the user accepted (1 or more), -1 when the user quit
// (F2 and Y, or N to "Continue with the search? (Y/N)"), and unchanged when
// the pass ended without an accepted individual. `individual` is the work
// record; it holds the last individual read afterwards. Failures of the
// database files are RunErrors; INDIV2.DAT is closed on every way out.
void SearchIndividual(Console& console, std::string_view databaseDir, int32_t& rin,
                      ColourPair normal, ColourPair message,
                      IndividualRecord& individual);

}  // namespace brisvane
