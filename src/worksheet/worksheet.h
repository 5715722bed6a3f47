// The worksheet of one individual: a centred title with the full name, the
// identification line (RIN, sex, Soundex code, ID, today's date), father and
// mother, the four life events, every marriage with the spouse and the
// spouse's events, the children of each marriage (last in the chain first)
// with their events and marriages and the grandchildren's births, and the
// notes. It goes to the screen, the printer or the output file, as the
// settings say.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "paf/database.h"
#include "paf/records.h"
#include "worksheet/output.h"
#include "worksheet/settings.h"

namespace brisvane {

// A child in a chain of children, as the writer keeps it while it writes
// the chain (last first).
struct WorksheetChild {
  int32_t rin = 0;
  int32_t firstMarriage = 0;  // 0 also when above the marriage count
  IndividualRecord record;    // as read
};

// A marriage of the individual, as the writer keeps it from reading the
// chain of marriages to writing them.
struct WorksheetMarriage {
  int32_t spouse = 0;
  int32_t firstChild = 0;
  std::string dateLine;  // "Marriage date:", the date, " at ", the place
};

// Room the worksheet writer uses and keeps for the next worksheet of the
// same operation, so that a batch does not make it anew for each: the
// children, grandchildren and marriages being written and the texts of the
// head. Besides today's date, taken once for the operation (every worksheet
// of a batch shows the date on which it began), and the surnames' sound
// codes, it holds nothing that one worksheet leaves to the next.
struct WorksheetScratch {
  std::vector<WorksheetChild> children;
  std::vector<WorksheetChild> grandchildren;
  std::vector<WorksheetMarriage> marriages;  // the leading ones in use
  std::array<std::string, 4> events;  // the individual's event lines
  std::string text;                  // a text being put together
  std::string today;                 // TodayText, once taken
  // By surname reference: the sound code of the surname, made once for
  // the operation (zeros until then).
  std::vector<std::array<char, 4>> soundexCodes;
  // The output file of the operation's worksheets (a RIN list's), opened by
  // the first that writes to it and kept open for the rest (see OpenOutput).
  DosFile listFile;
};

// Writes the worksheet of `rin`. `individual` and `marriage` are the
// program's shared read buffers; they hold the last records read afterwards.
//
// - RIN 0 writes nothing and shows nothing.
// - A RIN below 0 or above `individualCount`, and a deleted individual (sex
//   "D"), write nothing: a message at row 23 in the message colours asks for
//   a key, and the line is blanked again in the normal colours.
// - Screen: the screen is cleared and the worksheet written through the
//   screen model; it scrolls.
// - Printer: opened for the worksheet and closed after it; top margin, left
//   margin, line width, compressed-print codes, page breaks between blocks,
//   and a closing form feed.
// - File: `outputFile` (trailing blanks removed) is opened for appending
//   (created when missing) and closed at the end; the screen shows "Writing
//   to file: " with the name, and the title (an unseen console's screen is
//   left as it is).
// - Chains that lead back to a record already in them stop there; every
//   marriage, child and grandchild is written, however many there are.
// - The file's bytes are built in memory and written in one piece at the
//   end, or, for a worksheet larger than kOutputBound, in pieces of whole
//   lines as each passes the bound; when a failure stops the worksheet, the
//   whole lines built before it are written first, then that failure is
//   thrown (also when the writing fails too). A failed write stops the
//   worksheet with its failure.
// Failures of the database files and the output are RunErrors; NOTES2.DAT
// missing for notes that are to be written is RunError 53. Every record and
// text is read from `database`, the operation's open database, whose
// directory is also the one whose files the output may not be.
//
// With `keptBytes` the file destination's bytes are appended to its bytes,
// built lines before a failure included (and handed to its `spill` past its
// bound), and the output file is neither opened nor written: the caller
// writes them. `scratch`, when given, is the operation's room (see above).
void WriteWorksheet(Console& console, Database& database, const WorksheetSettings& settings,
                    int32_t rin, IndividualRecord& individual, MarriageRecord& marriage,
                    ColourPair normal = {7, 1}, ColourPair message = {14, 4},
                    KeptBytes* keptBytes = nullptr, WorksheetScratch* scratch = nullptr);

// The notes section: an empty line and "NOTES:" (on the printer 2 lines
// counted, then a page break when the page is full); then, when `notesRef`
// is not 0, every line of the individual's notes as it stands, each counted
// on the printer with a page break when the page is full.
void WriteNotes(LineOutput& out, Database& database, int32_t notesRef);

}  // namespace brisvane
