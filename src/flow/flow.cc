/*
 * Runs the program as a state machine: each screen function does its work on the shared Program
 * record and returns the next FlowState, and RunProgram repeats Step until kExit comes back.
 * StartUp has to fill the record before the first screen runs. The location menu only stores what
 * was chosen; the database check completes and tests it, then leads on to the output menu or back.
 * Errors thrown in a screen are turned into an exit status in RunProgram.
 */
#include "flow/flow.h"

#include <cstdlib>
#include <new>

#include "base/cp437.h"
#include "base/runerror.h"
#include "base/text.h"
#include "flow/errortrap.h"
#include "flow/output_menu.h"
#include "flow/printer_setup.h"
#include "worksheet/settings_file.h"
#include "flow/start_menu.h"
#include "flow/title.h"
#include "files/dos_paths.h"
#include "files/dos_file.h"
#include "gedread/ged_open.h"
#include "worksheet/print_job.h"

namespace brisvane {
namespace {

// Returns the location menu's state so that a check can end with `return FailureScreen(...)`. The
// message stays up until a key is hit.
FlowState FailureScreen(Program& program, const char* message) {
  Screen& screen = program.console.screen;
  ClearScreen(screen);
  WriteLine(screen, message);
  WriteLine(screen, "");
  WriteLine(screen, "Hit any key to try again.");
  WaitKey(program.console);
  return FlowState::kLocationMenu;
}

// The record count of a data file that must hold at least its header;
// false when the file is missing or too short to hold one.
bool ReadHeaderCount(Database& database, DatabaseFile file, int32_t& count) {
  try {
    count = ReadRecordCount(database, file);
    return true;
  } catch (const RunError& error) {
    // Just these two errors mean "not a database". Another one, such as INDIV2.DAT being a
    // directory, goes on to RunProgram's handlers and ends the program. `count` keeps its old
    // value when the read throws.
    if (error.number == kErrFileNotFound || error.number == kErrInputPastEnd) {
      return false;
    }
    throw;
  }
}

}  // namespace

// The tail is cut at the first CR or LF, but trailing blanks stay: "  c:\paf \r" gives "C:\PAF ".
// A tail of blanks alone gives an empty string, which RunProgram takes as no argument.
std::string CommandArgument(std::string_view tail) {
  size_t start = 0;
  while (start < tail.size() && tail[start] == ' ') ++start;
  std::string_view rest = tail.substr(start);
  size_t end = rest.find_first_of("\r\n");
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  return UpperAZ(rest);
}

void StartUp(Program& program) {
  WindowSpec& window = program.window;
  window = WindowSpec{};
  window.mode = 2;
  window.edgeType = 2;
  window.edgeForeground = 14;
  window.edgeBackground = 7;
  window.textForeground = 0;
  window.textBackground = 7;
  window.highlightForeground = 15;
  window.highlightBackground = 0;
  window.titleForeground = 14;
  window.titleBackground = 7;
  window.footerForeground = 14;
  window.footerBackground = 7;
  window.result = 1;
  program.menuFooter = MenuFooter();
  program.printerTitle = PrinterSetupTitle();
  program.printerItems = PrinterItems();
  program.normal = {7, 1};
  program.message = {14, 4};
  program.errorRow = 1;
  program.errorColumn = 1;
  program.settingsColumn = 40;
  program.settingsLineCount = 12;
  // The reset comes before the two environment values are copied in, or it would wipe them.
  // RunProgram must have stored `program.environment` by then.
  program.settings = WorksheetSettings{};
  program.settings.fileUtf8 = program.environment.fileUtf8;
  program.settings.fixedToday = program.environment.today;
}

FlowState RunLocationMenu(Program& program) {
  // "0.  Return to System" comes back as 5, although its key is 0.
  const int choice = ShowFiveItemMenu(
      program, " Where is the PAF database located? ", 11, 38,
      FiveItemList("1.  A:", "2.  B:", "3.  C:\\PAF\\DATA", "4.  Other"));
  switch (choice) {
    case 5:
      return FlowState::kExit;
    case 1:
      // No backslash here: RunDatabaseCheck makes it "A:\".
      program.databaseDir = "A:";
      break;
    case 2:
      program.databaseDir = "B:";
      break;
    case 3:
      program.databaseDir = "C:\\PAF\\DATA\\";
      break;
    default:
      // Reached by item 4 and also by Esc. An empty line leaves `databaseDir` empty, which the
      // check turns into "\".
      program.databaseDir = AskLine(program, 18, 25, "Location of PAF database: ", 25);
      break;
  }
  return FlowState::kDatabaseCheck;
}

namespace {

// The check of a GEDCOM file chosen as the database: read, and refused
// with the message of a directory that holds no database when it is no
// GEDCOM file.
FlowState GedcomCheck(Program& program, const DatabaseLocation& location, const char* notPaf) {
  GedcomDatabase gedcom = ReadGedcomFile(location.gedcomFile);
  if (gedcom.refusal == GedcomRefusal::kNotGedcom) return FailureScreen(program, notPaf);
  if (gedcom.refusal == GedcomRefusal::kTooMany) {
    return FailureScreen(program,
                         "The file you have selected holds more than 32767 individuals.");
  }
  // Set only once both refusals are past, so a refused file leaves `databaseDir` as it was
  // entered. From here it names the directory of the file, not the file.
  program.databaseDir = location.dir;
  program.gedcomFile = location.gedcomFile;
  Database database = OpenMemoryDatabase(location.dir, std::move(gedcom.files));
  const int32_t individuals = ReadRecordCount(database, kIndividualsFile);
  const int32_t marriages = ReadRecordCount(database, kMarriagesFile);
  if (FileExists(location.dir + "KELDOR.CFG")) ReadSettingsFile(location.dir, location.gedcomFile, program.settings);
  DrawTitleScreen(program.console);
  // Stored after the settings file is read, so the counts of this database stand whatever the
  // reader put in the record.
  program.settings.individualCount = individuals;
  program.settings.marriageCount = marriages;
  return FlowState::kOutputMenu;
}

}  // namespace

FlowState RunDatabaseCheck(Program& program) {
  // A reference, so the backslash appended below stays in the program's record even when the check
  // then fails.
  std::string& dir = program.databaseDir;
  const char* notPaf =
      "The directory you have selected does not contain a PAF database.";
  // Cleared first, or a GEDCOM file chosen earlier would still be named after a plain directory is
  // chosen.
  program.gedcomFile.clear();
  const DatabaseLocation location = LocationOf(dir);
  // Decided before the backslash is added, which would spoil the name of a file.
  if (!location.gedcomFile.empty()) return GedcomCheck(program, location, notPaf);
  // Only a backslash counts as an ending: "/tmp" becomes "/tmp\" and "/tmp/" becomes "/tmp/\". The
  // empty test must come first, as back() is undefined on an empty string.
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  if (!DirectoryExists(dir)) {
    return FailureScreen(program,
                         "The directory you have selected does not exist.");
  }
  if (!FileExists(dir + "NAME2.DAT")) return FailureScreen(program, notPaf);
  int32_t individuals = 0, marriages = 0;
  bool counted = false;
  {
    // The check is an operation of its own: the database is opened for the
    // two counts and closed again before anything waits for a key.
    Database database = OpenDatabase(dir);
    counted = ReadHeaderCount(database, kIndividualsFile, individuals) &&
              ReadHeaderCount(database, kMarriagesFile, marriages);
  }
  if (!counted) return FailureScreen(program, notPaf);
  // Without a settings file, the values from the directory chosen before stay in force.
  if (FileExists(dir + "KELDOR.CFG")) ReadSettingsFile(dir, "", program.settings);
  DrawTitleScreen(program.console);
  program.settings.individualCount = individuals;
  program.settings.marriageCount = marriages;
  return FlowState::kOutputMenu;
}

namespace {

FlowState Step(Program& program, FlowState state) {
  switch (state) {
    case FlowState::kLocationMenu:
      return RunLocationMenu(program);
    case FlowState::kDatabaseCheck:
      return RunDatabaseCheck(program);
    case FlowState::kOutputMenu:
      return RunOutputMenu(program);
    case FlowState::kPrinterSetup:
      return RunPrinterSetup(program);
    case FlowState::kOutputFilePrompt:
      return RunOutputFilePrompt(program);
    case FlowState::kStartMenu:
      return RunStartMenu(program);
    case FlowState::kExit:
      break;
  }
  return FlowState::kExit;
}

// The status is 1 whatever the error number; the screen is cleared only after the error has been
// shown.
int FatalEnd(Console& console, int errorNumber) {
  ShowFatalError(console, errorNumber);
  ClearScreen(console.screen);
  return 1;
}

}  // namespace

int RunProgram(Console& console, const std::string& argument,
               const Environment& environment, std::string* endMessage) {
  PrinterTrap previousTrap = console.printerTrap;
  console.printerTrap = PrinterErrorTrap;
  // Declared outside the try block so that its settings still exist when the print jobs are
  // stopped below.
  Program program{console};
  program.environment = environment;
  // Print queue jobs are PDFs laid out with the settings in force.
  UsePdfPrintJobs(console, program.settings);
  int status = 0;
  try {
    StartUp(program);
    // An argument skips the location menu, but if its check fails the user lands there.
    FlowState state =
        argument.empty() ? FlowState::kLocationMenu : FlowState::kDatabaseCheck;
    if (!argument.empty()) program.databaseDir = argument;
    while (state != FlowState::kExit) state = Step(program, state);
    SetColour(console.screen, 7, 0);
    ClearScreen(console.screen);
  } catch (const RunError& error) {
    status = FatalEnd(console, error.number);
    // Only this handler and the WindowFault one write `endMessage`; otherwise the caller's string
    // is left alone.
    if (endMessage != nullptr) *endMessage = FatalErrorLine(error);
  } catch (const WindowFault& fault) {
    WriteLine(console.screen, fault.message);
    if (endMessage != nullptr) *endMessage = fault.message;
    status = 2;
  } catch (const std::bad_alloc&) {
    // Must stand before the std::exception handler, which would also catch bad_alloc and report
    // the wrong error number.
    status = FatalEnd(console, kErrOutOfMemory);
  } catch (const std::exception&) {
    status = FatalEnd(console, kErrIllegalFunctionCall);
  } catch (const ScriptExhausted&) {
    throw;  // a test's script ran out: the test fails
  } catch (...) {
    status = FatalEnd(console, kErrIllegalFunctionCall);
  }
  StopPdfPrintJobs(console);
  console.printerTrap = previousTrap;
  return status;
}

}  // namespace brisvane
