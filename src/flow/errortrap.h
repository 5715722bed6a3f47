// The error trap: the one handler of run-time failures. A printer that does
// not respond (24) or is out of paper (27) gets a message with the system's
// reason below it and a key: Esc gives the printing up, any other key sends
// the failed output again; every other failure gets the fatal error screen
// and the program ends.
#pragma once

#include <string>

#include "base/runerror.h"
#include "console/console.h"
#include "console/screen.h"

namespace brisvane {

// The printer messages at row 1, column 1 in the message colours, the
// reason of the failure (the printer port's `fault`) at row 2, a key, then
// the title screen. Installed as the console's printer trap; returns when
// the output is to be tried again, throws PrinterGivenUp after Esc.
void PrinterErrorTrap(Console& console, int errorNumber);

// The fatal error screen for `errorNumber` in `message` colours, then a
// key. The caller ends the program.
void ShowFatalError(Console& console, int errorNumber,
                    ColourPair message = {14, 4});

// The line the menus leave on standard error after the fatal error screen,
// once the terminal is given back: the error number, what was being done,
// the file and the system's reason, such as "brisvane: error 70: cannot
// write /home/ann/paf/KELDOR.CFG: Read-only file system". Control bytes of
// a name are shown escaped.
std::string FatalErrorLine(const RunError& error);

}  // namespace brisvane
