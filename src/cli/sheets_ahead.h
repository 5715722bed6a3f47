// Worksheets of a batch run built ahead, on a thread of their own, while
// the run writes the ones before them. Only a worksheet that goes as nearly
// every one does is built ahead: a RIN in the database, of a record that is
// not deleted, whose worksheet is written whole without a failure, without
// a read past the end of a data file and without growing past the output's
// bound, while the worksheets built of its part hold less than kPartBytes.
// Every other is left to the run, which writes it (with its message) as it
// writes the rest, so that the run's output and messages are the same as
// without the builder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/worker_thread.h"
#include "console/console.h"
#include "paf/database.h"
#include "paf/records.h"
#include "worksheet/file_output.h"
#include "worksheet/settings.h"
#include "worksheet/worksheet.h"

namespace brisvane {

// The bytes of a part at which its builder stops building (the rest is
// the run's): what the builders hold is bounded, however large the
// worksheets.
constexpr size_t kPartBytes = 384 * 1024;

// One worksheet to be built ahead.
struct SheetAhead {
  int32_t rin = 0;
  bool built = false;  // its bytes are in the job's; else the run writes it
  size_t begin = 0;    // where they are there
  size_t end = 0;
};

// The worksheets of one job, and the bytes of those built, one after the
// other, as the run's output takes them (encoded).
struct SheetsAhead {
  std::vector<SheetAhead> sheets;
  std::string bytes;
};

// How the run writes its worksheets, which the builder writes alike.
struct SheetForm {
  bool printer = false;      // the printer's bytes, else the file's
  bool printerUtf8 = false;  // the printer's text as UTF-8
  std::string (*printerTerminal)(std::string_view) = nullptr;  // printer to a terminal
  std::string (*encode)(std::string_view) = nullptr;  // the file's bytes as they go out
};

// Puts the bytes of `bytes` from `from` on in the output's encoding, in
// place: `encode` as the run's output takes them (nullptr: as they are).
void EncodeFrom(std::string& bytes, size_t from, std::string (*encode)(std::string_view));

// The builder: a copy of the run's open database (SharedDatabase), a
// headless console, read buffers and room of its own, and its thread.
struct SheetBuilder {
  const WorksheetSettings& settings;
  SheetForm form;
  Database database;
  Console console;
  IndividualRecord individual;
  KeptBytes kept;          // the file's bytes of the job, as they are built
  WorksheetScratch scratch;
  SheetsAhead job;         // the job's own while it runs
  WorkerThread worker;     // last: stopped before the rest goes

  SheetBuilder(const WorksheetSettings& s, const SheetForm& f, const Database& d,
               const std::string& today);
  SheetBuilder(const SheetBuilder&) = delete;
  SheetBuilder& operator=(const SheetBuilder&) = delete;
};

// Starts building the worksheets of `job` (the RINs of its sheets set) and
// returns at once; `job` comes back with an earlier job's room, to be set
// anew. Waits first for the job before.
void BuildAhead(SheetBuilder& builder, SheetsAhead& job);

// Waits for the job handed over last and puts it in `job`, its sheets in
// the order given.
void TakeBuilt(SheetBuilder& builder, SheetsAhead& job);

}  // namespace brisvane
