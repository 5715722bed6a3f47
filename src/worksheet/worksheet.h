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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/runerror.h"
#include "base/text.h"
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
// same operation, so that a batch does not make it anew for each: the read
// buffers, the children, grandchildren and marriages being written and the
// texts of the head. Besides today's date, taken once for the operation
// (every worksheet of a batch shows the date on which it began), and the
// surnames' sound codes, it holds nothing that one worksheet leaves to the
// next.
struct WorksheetScratch {
  IndividualRecord individual;  // the records read last
  MarriageRecord marriage;
  std::vector<WorksheetChild> children;
  std::vector<WorksheetChild> grandchildren;
  std::vector<WorksheetMarriage> marriages;  // the leading ones in use
  std::array<ShortText, 4> events;  // the individual's event lines
  std::string noteLine;              // a notes line read across records
  std::string today;                 // TodayText, once taken
  // By surname reference: the sound code of the surname, made once for
  // the operation (zeros until then).
  std::vector<std::array<char, 4>> soundexCodes;
};

// Where a worksheet may go: the console, whose screen or printer port the
// settings may name, and for the file destination the bytes the caller
// keeps in place of the output file (none: the output file is written).
struct SheetDestination {
  Console& console;
  KeptBytes* keptBytes = nullptr;
  // A RIN list's output file, opened by the list's first worksheet that
  // writes to it and kept open for the rest (see OpenOutput); none: each
  // worksheet opens the output file.
  DosFile* listFile = nullptr;
};

// What WriteWorksheet did.
enum class SheetResult {
  kNothing,        // RIN 0: nothing written, nothing to say
  kWritten,        // the worksheet went out whole
  kNotInDatabase,  // a RIN below 0 or above the count: nothing written
  kDeleted,        // the individual's record is deleted: nothing written
  kFailed,         // a failure of the output or the database's files
};

// WriteWorksheet's result; `failure` is the RunError of kFailed.
struct SheetOutcome {
  SheetResult result = SheetResult::kNothing;
  std::optional<RunError> failure;
};

// Opens the destination that `settings` name, has `write(out)` write a
// sheet to it and closes it: kWritten, or kFailed with the RunError that
// stopped it (the output's or the database files'), the whole lines built
// before it written first (also when that fails too). Other exceptions
// pass through, the lines built before them written in the same way.
template <typename Write>
SheetOutcome WriteToDestination(Database& database, const WorksheetSettings& settings,
                                const SheetDestination& destination, Write write) {
  LineOutput out(destination.console);
  try {
    OpenOutput(out, database.drives, settings, database.dir, destination.keptBytes, destination.listFile,
               SourceFileOf(database));
    try {
      write(out);
    } catch (...) {
      try {
        FlushOutput(out);
      } catch (const RunError&) {
      }
      throw;
    }
    CloseOutput(out);
  } catch (const RunError& error) {
    return {SheetResult::kFailed, error};
  }
  return {SheetResult::kWritten, std::nullopt};
}

// Writes the worksheet of `rin` to the destination the settings name. It
// neither shows a message nor waits for a key: the caller says what the
// outcome needs said.
//
// - RIN 0 writes nothing (kNothing).
// - A RIN below 0 or above `individualCount` (kNotInDatabase), and a
//   deleted individual (sex "D", kDeleted), write nothing and open no
//   output.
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
//   lines as each passes the bound. When a RunError stops the worksheet
//   (the output's or the database files'; NOTES2.DAT missing for notes that
//   are to be written is RunError 53), the whole lines built before it are
//   written first (also when that fails too) and the outcome is kFailed
//   with that failure. Other exceptions (a printer given up, a kept bytes'
//   `spill` that throws) pass through, the lines built before them written
//   in the same way.
// Every record and text is read from `database`, the operation's open
// database, whose directory is also the one whose files the output may not
// be.
//
// With the destination's `keptBytes` the file destination's bytes are
// appended to its bytes, built lines before a failure included (and handed
// to its `spill` past its bound), and the output file is neither opened nor
// written: the caller writes them. `scratch` is the operation's room (see
// above); its read buffers hold the last records read afterwards.
SheetOutcome WriteWorksheet(Database& database, const WorksheetSettings& settings,
                            const SheetDestination& destination, int32_t rin,
                            WorksheetScratch& scratch);

// The head of the notes section: an empty line and "NOTES:" (on the
// printer 2 lines counted, then a page break when the page is full).
void WriteNotesHeading(LineOutput& out);

// The notes section: its heading, then, when `notesRef` is not 0, every
// line of the individual's notes as it stands, each counted on the printer
// with a page break when the page is full. `room` is where a line that
// runs across the notes' records is put together (kept by the caller from
// worksheet to worksheet).
void WriteNotes(LineOutput& out, Database& database, int32_t notesRef, std::string& room);

}  // namespace brisvane
