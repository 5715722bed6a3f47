// The batch mode's print queue: --output lp:, lp:QUEUE, lp-raw: or
// lp-raw:QUEUE sends the run's worksheets as one job, as the menus send a
// RIN list's: a PDF of the printer's bytes for lp:, the bytes themselves
// for lp-raw:.
#pragma once

#include <string>

#include "files/dos_file.h"
#include "worksheet/settings.h"

namespace brisvane {

// Whether an --output names a print queue rather than a file.
bool NamesPrintQueue(const std::string& output);

// Hands the printer's bytes written to `gathered` (from its start; none:
// no job) to the queue `output` names, laid out with `settings`; `utf8`
// says the bytes' text is UTF-8. The printer's time limit is `timeout`
// seconds (the environment's; 0: the default). False, with "brisvane:
// QUEUE: REASON" on standard error, when the job cannot be handed over.
bool PrintBatchJob(const std::string& output, int timeout, DosFile& gathered,
                   const WorksheetSettings& settings, bool utf8);

}  // namespace brisvane
