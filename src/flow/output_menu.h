// The output menu ("where do worksheets go?") and the output file prompt.
#pragma once

#include <string>
#include <vector>

#include "flow/program.h"

namespace brisvane {

// The menu's title and its five items (element 0 unused), each padded to 35.
std::string OutputMenuTitle();
std::vector<std::string> OutputMenuItems();

// Draws the title screen and the output menu and answers the choice:
// Screen sets the output target to the screen and leads to the
// starting-individual menu; Printer leads to the printer set-up, File to
// the output file prompt, Change directory or Esc to the location menu,
// Return to System to the exit.
FlowState RunOutputMenu(Program& program);

// Sets the output target to the file and asks for the output file at row
// 18; an empty (or blank) answer names PRINT.DAT in the database directory.
// A file of the database, a directory and a name with a wild card are
// refused with a message at row 18 and a key, and lead back to the output
// menu. An existing file is deleted at once when the user answers Y to the
// overwrite question (OverwriteOutput: a regular file is deleted, one
// behind a link emptied, the link kept; a FIFO, a device or a socket is
// kept, to be written into). The name is stored in capitals, whole however
// long, in settings.outputFile, and outputFileChosen is set. Any other
// answer keeps the file chosen earlier in the run; with none chosen yet it
// leads back to the output menu. Otherwise leads to the starting-individual
// menu.
FlowState RunOutputFilePrompt(Program& program);

}  // namespace brisvane
