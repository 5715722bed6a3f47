#include "flow/start_menu.h"

#include <algorithm>

#include "console/keys.h"
#include "base/text.h"
#include "console/printer.h"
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

// A message at row 23 that asks for a key: the first 60 columns blanked in
// the normal colours, `text` in the message colours, a key, and the 60
// columns blanked again (the normal colours stay set).
void SheetMessage(Program& program, std::string_view text) {
  Screen& screen = program.console.screen;
  const std::string blanks(60, ' ');
  SetColour(screen, program.normal);
  Locate(screen, 23, 1);
  WriteText(screen, blanks);
  Locate(screen, 23, 1);
  SetColour(screen, program.message);
  WriteText(screen, text);
  SetColour(screen, program.normal);
  WaitKey(program.console);
  Locate(screen, 23, 1);
  WriteText(screen, blanks);
}

// The screen on view as it stands first: the progress of a file's
// worksheet, the worksheets of a list so far.
}  // namespace

void WorksheetOfRin(Program& program, Database& database, DosFile* listFile) {
  Refresh(program.console);
  WorksheetScratch scratch;  // today's date taken for each worksheet
  const SheetOutcome outcome = WriteWorksheet(
      database, program.settings, {program.console, nullptr, listFile}, program.rin, scratch);
  switch (outcome.result) {
    case SheetResult::kNotInDatabase:
      SheetMessage(program,
                   "RIN " + NumberValue(program.rin) + " is not in the database.  Hit <Enter>");
      break;
    case SheetResult::kDeleted:
      SheetMessage(program, "Individual record is deleted.  Hit <Enter>");
      break;
    case SheetResult::kFailed:
      throw *outcome.failure;
    case SheetResult::kNothing:
    case SheetResult::kWritten:
      break;
  }
}

namespace {

// The console's refreshes at most every `every` while it stands, as they
// were after it.
constexpr std::chrono::milliseconds kListRefreshEvery{20};
constexpr std::chrono::milliseconds kEveryRefresh{0};
struct QuickRefreshes {
  Console& console;
  std::chrono::milliseconds before;
  QuickRefreshes(Console& c, std::chrono::milliseconds every)
      : console(c), before(c.refreshEvery) {
    console.refreshEvery = every;
  }
  ~QuickRefreshes() { console.refreshEvery = before; }
  QuickRefreshes(const QuickRefreshes&) = delete;
  QuickRefreshes& operator=(const QuickRefreshes&) = delete;
};

// The rows that scroll off the screen while worksheets go to the screen are
// kept in the console's scroll-back, from the start of the keeping to its
// end, for the closing step; other destinations keep nothing.
struct KeptWorksheetRows {
  Screen& screen;
  explicit KeptWorksheetRows(Program& program) : screen(program.console.screen) {
    ClearScrollBack(program.console.scrollBack);
    if (program.settings.outputTarget == OutputTarget::kScreen) screen.scrollBack = &program.console.scrollBack;
  }
  ~KeptWorksheetRows() { screen.scrollBack = nullptr; }
  KeptWorksheetRows(const KeptWorksheetRows&) = delete;
  KeptWorksheetRows& operator=(const KeptWorksheetRows&) = delete;
};

// How far a scroll key moves the view back (positive) or forward, from
// `linesBack` rows above the end, with `kept` rows to go back through.
// False for a key that does not scroll.
bool ScrollKey(KeyCode key, size_t kept, size_t& linesBack) {
  constexpr size_t kPage = kScreenRows - 1;
  switch (key) {
    case kKeyUp: linesBack = std::min(kept, linesBack + 1); return true;
    case kKeyDown: linesBack = linesBack > 0 ? linesBack - 1 : 0; return true;
    case kKeyPageUp: linesBack = std::min(kept, linesBack + kPage); return true;
    case kKeyPageDown: linesBack = linesBack > kPage ? linesBack - kPage : 0; return true;
    case kKeyHome: linesBack = kept; return true;
    case kKeyEnd: linesBack = 0; return true;
    default: return false;
  }
}

// "Hit <Enter>" at row 24, column 35, a key, and a cleared screen. After
// worksheets on the screen, the scroll keys first move the view back and
// forth through the rows kept since the menu, the prompt in its place.
void ClosingStep(Program& program) {
  Console& console = program.console;
  Screen& screen = console.screen;
  const Screen live = screen;
  const size_t kept = KeptRowCount(console.scrollBack);
  size_t linesBack = 0;
  for (;;) {
    Locate(screen, 24, 35);
    SetColour(screen, program.message);
    WriteText(screen, "Hit <Enter>");
    KeyCode key = WaitKey(console);
    if (kept == 0 || !ScrollKey(key, kept, linesBack)) break;
    ShowScrolledBack(screen, console.scrollBack, live, linesBack);
  }
  ClearScrollBack(console.scrollBack);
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
  return WaitYesOrNo(console);
}

// Runs the printing of one worksheet or a list; when the user gives the
// printer up, its job is dropped and false comes back: the menu is shown
// again at once.
template <typename Printing>
bool UnlessGivenUp(Program& program, Printing printing) {
  try {
    printing();
  } catch (const PrinterGivenUp&) {
    PrinterDropJob(program.console);
    return false;
  }
  return true;
}

// The worksheet of the individual chosen; false when the printer's fault
// was given up.
bool WorksheetOfTheChoice(Program& program, Database& database) {
  return UnlessGivenUp(program, [&] {
    KeptWorksheetRows keeping(program);
    WorksheetOfRin(program, database);
  });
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
  bool written = false;
  {
    // The RIN confirmed and its worksheet are one operation: one open
    // database, closed before the closing key.
    Database database = OpenChosenDatabase(program);
    if (!ConfirmIndividual(program, database)) return;
    written = WorksheetOfTheChoice(program, database);
  }
  if (written) ClosingStep(program);
}

void DoNotKnowRin(Program& program) {
  program.rin = 0;
  bool written = false;
  {
    // The search and the worksheet of the individual it found are one
    // operation: one open database, closed before any closing key.
    Database database = OpenChosenDatabase(program);
    SearchIndividual(program.console, database, program.rin, program.normal,
                     program.message, program.individual);
    if (program.rin > 0) written = WorksheetOfTheChoice(program, database);
  }
  if (program.rin > 0) {
    if (written) ClosingStep(program);
  } else if (program.rin == 0) {
    KeyMessage(program, 23, 1, program.message, "No match found.  Hit <Enter>", 29);
  }
}

// The longest part of a list's name that the message of a file that is not
// text shows, so that the message keeps to row 23.
constexpr size_t kShownNameLength = 34;

// `text` cut to `length` characters, with "..." when it was longer.
std::string Shortened(const std::string& text, size_t length) {
  return text.size() > length ? text.substr(0, length) + "..." : text;
}

// A word of the RIN list that is not a number: nothing is written for it,
// the user is told which word it was.
void ReportWord(Program& program, const std::string& word) {
  KeyMessage(program, 23, 1, program.message,
             "\"" + Shortened(word, kShownWordLength) + "\" is not a RIN.  Hit <Enter>");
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
  // The whole list is one operation: one open database, closed before the
  // closing key; and on the printer one print job.
  const bool printer = program.settings.outputTarget == OutputTarget::kPrinter;
  bool notText = false;
  bool printed = false;
  {
    Database database = OpenChosenDatabase(program);
    DosFile listFile;  // the list's output file: looked up, checked and opened once
    // A list of worksheets to a file refreshes its progress far faster
    // than anyone reads: at most every 20 ms. (The printer's worksheets may
    // each wait for the printer: every one is shown.)
    const bool toFile = program.settings.outputTarget == OutputTarget::kFile;
    QuickRefreshes quick(program.console, toFile ? kListRefreshEvery : kEveryRefresh);
    printed = UnlessGivenUp(program, [&] {
      KeptWorksheetRows keeping(program);
      if (printer) PrinterHoldJob(program.console);
      ForEachListedRin(path, [&](const RinListEntry& entry) {
        if (entry.notText) {
          notText = true;  // the list ends here
          return;
        }
        if (!entry.valid) {
          ReportWord(program, entry.text);
          return;
        }
        program.rin = entry.rin;
        WorksheetOfRin(program, database, &listFile);
      });
      if (printer) PrinterReleaseJob(program.console);
    });
  }
  if (notText) {
    // The message stands in place of the closing step.
    KeyMessage(program, 23, 1, program.message,
               "\"" + Shortened(name, kShownNameLength) +
                   "\" is not a text file of RINs.  Hit <Enter>");
  } else if (printed) {
    ClosingStep(program);
  }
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
