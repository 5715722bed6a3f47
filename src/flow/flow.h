// The program flow: start-up, the database location menu, the database
// check, and the state machine that runs the program's screens from start
// to exit.
#pragma once

#include <string>
#include <string_view>

#include "flow/program.h"

namespace brisvane {

// The command-line argument: the command tail with leading blanks removed,
// letters a to z in capitals, everything else as it stands.
std::string CommandArgument(std::string_view tail);

// Fills the program's record with its start values (the file destination's
// character set and the worksheets' date from `program.environment`).
void StartUp(Program& program);

// "Where is the PAF database located?": sets `databaseDir` and leads to the
// database check, or to the exit.
FlowState RunLocationMenu(Program& program);

// Checks `databaseDir` (appending a backslash), reads its settings file and
// record counts; leads to the output menu, or through the failure screen
// back to the location menu.
FlowState RunDatabaseCheck(Program& program);

// Runs the whole program from start-up to its end. `argument` as made by
// CommandArgument. Every failure ends here through the error trap. Returns
// the exit status: 0 after "Return to System", 1 after the fatal error
// screen, 2 after a window fault (whose message is also put in
// `endMessage`, for the terminal that is given back). After the fatal error
// screen of a RunError, `endMessage` gets its FatalErrorLine.
// The environment read at the start is `environment`.
int RunProgram(Console& console, const std::string& argument,
               const Environment& environment = Environment{},
               std::string* endMessage = nullptr);

}  // namespace brisvane
