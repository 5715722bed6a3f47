// The printer set-up screen: the twelve-item menu beside the "Present
// values:" panel, changing the printer values of WorksheetSettings and
// saving them in the settings file.
#pragma once

#include <string>
#include <vector>

#include "flow/program.h"

namespace brisvane {

// The twelve items of the set-up menu, each padded to 33 (element 0 unused).
std::vector<std::string> PrinterItems();

// " Output to the printer will be: "
std::string PrinterSetupTitle();

// Clears the screen and runs the set-up until "0.  Proceed to print", which
// leads to the starting-individual menu. Sets the output target to the
// printer. Uses
// program.printerItems, program.printerTitle and program.menuFooter as the
// start-up filled them. "S.  Save configuration" and Esc save KELDOR.CFG in
// program.databaseDir (failures are thrown as RunError).
FlowState RunPrinterSetup(Program& program);

}  // namespace brisvane
