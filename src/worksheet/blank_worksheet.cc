/*
 * Builds a worksheet for nobody by handing an empty individual record to the name, date, place and
 * event formatters, which print their blanks for it. Control enters at the bottom: the destination
 * supplies a line output, and the sheet goes out as title, head, marriage block, child blocks and
 * closing. Lines are made with a cursor: LineRoom gives the start, each Copy call returns the new
 * end, and LineDone must take that end before the next line is begun.
 */
#include "worksheet/blank_worksheet.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/text.h"
#include "paf/dates.h"
#include "worksheet/names_events.h"
#include "worksheet/worksheet.h"

namespace brisvane {
namespace {

// Stands for an unknown father, mother, spouse or child, as on a
// worksheet: 27 underscores.
constexpr std::string_view kBlankPerson = "___________________________";

// The head lines up to the last event line, on the printer, as a
// worksheet's.
constexpr int kHeadLines = 12;

// The line of event `event` (1 to 4) of nobody, after `indent`.
void PutBlankEvent(LineOutput& out, Database& database, std::string_view indent, int event) {
  const IndividualRecord nobody{};
  LineDone(out, CopyEventLine(CopyText(LineRoom(out), indent), database, nobody, event));
}

void WriteBlankSheet(LineOutput& out, Database& database, const WorksheetSettings& settings) {
  const IndividualRecord nobody{};
  char titleRoom[kLineRoom];
  constexpr size_t kMostBlanks = 40;
  char* const titleStart = titleRoom + kMostBlanks;
  const char* titleEnd = CopyFullName(CopyText(titleStart, "Worksheet for "), database, nobody);
  const std::string_view title(titleStart, size_t(titleEnd - titleStart));
  // A 41-character title gets (80 - 41) / 2 = 19 blanks. Even an empty title would need just 40,
  // so the blanks fit in front of titleStart; one wider than 80 gets none.
  const size_t blanks = size_t(std::max(0, (80 - static_cast<int>(title.size())) / 2));
  std::memset(titleStart - blanks, ' ', blanks);
  BeginWorksheet(out, std::string_view(titleStart - blanks, blanks + title.size()), title);

  MarginTab(out);
  PutText(out, "RIN: ______");
  // Each text here ends before the next stop: the RIN ends in column 11, the ID in 63. A stop
  // already passed would split the line in a file.
  TabTo(out, 20);
  PutText(out, "Sex: _");
  TabTo(out, 30);
  PutText(out, "Soundex: ____");
  TabTo(out, 50);
  PutText(out, "ID: __________");
  TabTo(out, 69);
  PutText(out, TodayText(settings.fixedToday));
  EndLine(out);
  for (std::string_view parent : {"Father: ", "Mother: "}) {
    PutLine(out, "");
    PutLine(out, std::string(parent) + std::string(kBlankPerson));
  }
  PutLine(out, "");
  for (int event = 1; event <= 4; ++event) PutBlankEvent(out, database, "", event);
  EndHead(out, kHeadLines);

  BeginBlock(out);
  // The end equals the start, which makes an empty line inside the block.
  LineDone(out, LineRoom(out));
  char* at = CopyText(LineRoom(out), "Marriage date:");
  at = CopyDecodedDate(at, PackedDate{});
  at = CopyText(at, " at ");
  // Any unset place prints the blank, so the birth place serves for the marriage.
  LineDone(out, CopyPlaceText(at, database, nobody.birthPlace));
  LineDone(out, CopyText(CopyText(LineRoom(out), "Spouse: "), kBlankPerson));
  for (int event = 1; event <= 4; ++event) PutBlankEvent(out, database, "  ", event);
  EndBlock(out);
  const std::string_view indent = ChildEventIndent(out);
  for (int child = 0; child < kBlankChildren; ++child) {
    BeginBlock(out);
    LineDone(out, LineRoom(out));
    LineDone(out, CopyText(CopyText(LineRoom(out), "  Child: (_) "), kBlankPerson));
    for (int event = 1; event <= 4; ++event) PutBlankEvent(out, database, indent, event);
    EndBlock(out);
  }
  if (settings.printNotes) WriteNotesHeading(out);
  EndWorksheet(out);
}

}  // namespace

SheetOutcome WriteBlankWorksheet(Database& database, const WorksheetSettings& settings,
                                 const SheetDestination& destination) {
  return WriteToDestination(database, settings, destination,
                            [&](LineOutput& out) { WriteBlankSheet(out, database, settings); });
}

}  // namespace brisvane
