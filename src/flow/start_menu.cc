#include "flow/start_menu.h"

#include "console/keys.h"
#include "base/text.h"
#include "paf/database.h"
#include "files/byte_stream.h"
#include "files/dos_paths.h"
#include "paf/records.h"
#include "search/display.h"
#include "search/form.h"
#include "search/scan.h"
#include "worksheet/worksheet.h"

namespace brisvane {
namespace {

// The longest part of a word of the RIN list that a message shows, so that
// the message keeps to row 23.
constexpr size_t kShownWordLength = 40;

// The worksheet of `program.rin`, from the operation's open database.
void Worksheet(Program& program, Database& database) {
  WriteWorksheet(program.console, database, program.settings, program.rin,
                 program.individual, program.marriage, program.normal,
                 program.message);
}

// "Hit <Enter>" at row 24, column 35, a key, and a cleared screen.
void ClosingStep(Program& program) {
  Screen& screen = program.console.screen;
  Locate(screen, 24, 35);
  SetColour(screen, program.message);
  WriteText(screen, "Hit <Enter>");
  WaitKey(program.console);
  SetColour(screen, program.normal);
  ClearScreen(screen);
}

// The individual of a typed RIN on the search form, and the question; true
// for Y, false for N, in either case. Every other key is ignored.
bool ConfirmIndividual(Program& program, Database& database) {
  Console& console = program.console;
  Screen& screen = console.screen;
  DrawSearchForm(console);
  ReadIndividual(database, program.rin, program.individual);
  ShowIndividual(console, database, program.normal, program.individual);
  Locate(screen, 23, 1);
  SetColour(screen, program.message);
  WriteText(screen, "RIN =" + NumberValue(program.rin) +
                        " Is this the individual? (Y/N)");
  SetColour(screen, program.normal);
  for (;;) {
    KeyCode key = WaitKey(console);
    if (key == 'Y' || key == 'y') return true;
    if (key == 'N' || key == 'n') return false;
  }
}

void KnowRin(Program& program) {
  Screen& screen = program.console.screen;
  SetColour(screen, program.normal);
  Locate(screen, 17, 33);
  WriteText(screen, "Which RIN");
  program.rin = ReadNumber(program.console);
  if (program.rin < 1 || program.rin > program.settings.individualCount) {
    Locate(screen, 18, 15);
    SetColour(screen, program.message);
    WriteText(screen, "RINs must be between 1 and" +
                          NumberValue(program.settings.individualCount) +
                          ".  Hit <Enter>");
    SetColour(screen, 7, 0);
    WaitKey(program.console);
    const std::string shade(80, static_cast<char>(178));
    Locate(screen, 17, 1);
    WriteText(screen, shade);
    Locate(screen, 18, 1);
    WriteText(screen, shade);
    return;
  }
  {
    // The RIN confirmed and its worksheet are one operation: one open
    // database, closed before the closing key.
    Database database = OpenDatabase(program.databaseDir);
    if (!ConfirmIndividual(program, database)) return;
    Worksheet(program, database);
  }
  ClosingStep(program);
}

void DoNotKnowRin(Program& program) {
  program.rin = 0;
  {
    // The search and the worksheet of the individual it found are one
    // operation: one open database, closed before any closing key.
    Database database = OpenDatabase(program.databaseDir);
    SearchIndividual(program.console, database, program.rin, program.normal,
                     program.message, program.individual);
    if (program.rin > 0) Worksheet(program, database);
  }
  if (program.rin > 0) {
    ClosingStep(program);
  } else if (program.rin == 0) {
    KeyMessage(program, 23, 1, program.message, "No match found.  Hit <Enter>", 29);
  }
}

// A word of the RIN list that is not a number: nothing is written for it,
// the user is told which word it was.
void ReportWord(Program& program, const std::string& word) {
  std::string shown = word.substr(0, kShownWordLength);
  if (shown.size() < word.size()) shown += "...";
  KeyMessage(program, 23, 1, program.message,
             "\"" + shown + "\" is not a RIN.  Hit <Enter>");
}

void FileInput(Program& program) {
  std::string name = AskLine(program, 18, 15, "Location and name of input file: ");
  // A line of blanks names no file either: it takes the default too.
  if (TrimRight(name).empty()) name = "INPUT.RIN";
  // A wild card would pass the check below and then name no file to read.
  if (name.find_first_of("*?") != std::string::npos) {
    KeyMessage(program, 18, 15, program.message,
               "The file name may not hold * or ?.  Hit any key");
    return;
  }
  const std::string path = program.databaseDir + name;
  if (!FileExists(path)) {
    KeyMessage(program, 18, 15, program.normal,
               name + " doesn't exists.  Hit any key to continue.");
    return;
  }
  {
    // The whole list is one operation: one open database, closed before the
    // closing key.
    Database database = OpenDatabase(program.databaseDir);
    ForEachListedRin(path, [&](const RinListEntry& entry) {
      if (!entry.valid) {
        ReportWord(program, entry.text);
        return;
      }
      program.rin = entry.rin;
      Worksheet(program, database);
    });
  }
  ClosingStep(program);
}

}  // namespace

FlowState RunStartMenu(Program& program) {
  const std::vector<std::string> items = FiveItemList(
      "1.  Know RIN", "2.  Do not know RIN", "3.  File input", "4.  Change output");
  switch (ShowFiveItemMenu(program, "Identify Starting Individual", 10, 34, items)) {
    case 1:
      KnowRin(program);
      return FlowState::kStartMenu;
    case 2:
      DoNotKnowRin(program);
      return FlowState::kStartMenu;
    case 3:
      FileInput(program);
      return FlowState::kStartMenu;
    case 4:
      return FlowState::kOutputMenu;
    default:
      return FlowState::kExit;
  }
}

void ForEachListedRin(std::string_view path,
                      const std::function<void(const RinListEntry&)>& each) {
  RinListReader reader = RinListFrom(OpenStream(path));
  RinListEntry entry;
  while (ReadRinListEntry(reader, entry)) each(entry);
}

}  // namespace brisvane
