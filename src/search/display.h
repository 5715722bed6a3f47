// The individual display: one individual's names, sex, dates and places
// written into the fields of the search form.
#pragma once

#include "console/console.h"
#include "console/screen.h"
#include "paf/database.h"
#include "paf/records.h"

namespace brisvane {

// Writes every name, the sex as stored, each date's display text and each
// place of `individual` at its field's position on a form already drawn by
// DrawSearchForm, in `colours`, which stay set. Names and places are read
// from NAME2.DAT of the operation's open database; file failures are
// RunErrors.
void ShowIndividual(Console& console, Database& database, ColourPair colours,
                    const IndividualRecord& individual);

}  // namespace brisvane
