// The starting-individual menu, "Identify Starting Individual": the three
// ways of naming the individual whose worksheet is written (the RIN typed
// and confirmed on the search form, the Individual Search, a RIN list file
// in the database directory), the way back to the output menu and the way
// out of the program.
#pragma once

#include <functional>
#include <string_view>

#include "flow/program.h"
#include "worksheet/rinlist.h"
#include "paf/database.h"

namespace brisvane {

// Draws the title screen and the menu at row 10, column 20 with the bar on
// item 1, and carries out the choice:
// - "1.  Know RIN": "Which RIN" at row 17, column 33 and the numeric entry;
//   a RIN outside 1 to `individualCount` gets the range message at row 18;
//   one inside is shown on the search form with " Is this the individual?
//   (Y/N)" at row 23, where Y (either case) writes its worksheet, N goes
//   back, and every other key is ignored.
// - "2.  Do not know RIN": the Individual Search; an accepted individual's
//   worksheet is written, a search given up comes back without a word, a
//   search without a match gets "No match found.  Hit <Enter>".
// - "3.  File input": asks at row 18 for the RIN list (default INPUT.RIN),
//   always looked for behind the database directory, and writes one
//   worksheet for each RIN in it, as read, with no pause between them; a
//   word that is not a number writes nothing and is named in a message at
//   row 23 that asks for a key. A NUL byte in it ends the list with
//   "\"<name>\" is not a text file of RINs.  Hit <Enter>" at row 23 (a key,
//   and no closing step after it). A missing list gets "<name> doesn't
//   exists.  Hit any key to continue.", a name with * or ? is refused.
// Each choice that writes is one operation: the database is opened once
// for the confirmation and the worksheet, for the search and the worksheet
// of the individual found, or for the whole list, and closed before the
// closing key.
// After a worksheet (and after a whole list) "Hit <Enter>" at row 24,
// column 35 waits for a key and the screen is cleared. Leads back to the
// menu after every action, to the output menu for "4.  Change output"
// (output file and settings kept), to the exit for "0.  Return to System"
// and Esc. Failures of the files and the output are RunErrors.
FlowState RunStartMenu(Program& program);

// Writes the worksheet of `program.rin` from `database` to the destination
// of the settings, with the screen on view as it stands first. A RIN that
// is not in the database ("RIN n is not in the database.  Hit <Enter>") and
// a deleted record ("Individual record is deleted.  Hit <Enter>") are said
// at row 23 in the message colours over the first 60 columns blanked, a key
// is waited for and the 60 columns are blanked again in the normal colours,
// which stay set. A failure of the output or the files is thrown. With
// `listFile`, a RIN list's worksheets share the output file (see
// SheetDestination).
void WorksheetOfRin(Program& program, Database& database, DosFile* listFile = nullptr);

// Calls `each` for every entry of the RIN list file at `path`, in file
// order, as ReadRinListEntry reads them (an empty line or field is an entry
// 0, a word that is not a number an invalid entry, one longer than any
// number an invalid entry cut short, a NUL byte a last entry `notText`),
// each as soon as it is read: the file
// is read as a stream, so it may be of any length, a pipe or a FIFO. A file
// that cannot be read is a RunError.
void ForEachListedRin(std::string_view path,
                      const std::function<void(const RinListEntry&)>& each);

}  // namespace brisvane
