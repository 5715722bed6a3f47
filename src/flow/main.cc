// Brisvane: family research worksheets from a PAF 2 database.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/printer.h"
#include "console/terminal.h"
#include "flow/batch.h"
#include "flow/flow.h"
#include "paf/dosfs.h"

namespace {

// Chooses between three ways to run from the first argument alone: print a text and leave, write
// worksheets without menus, or run the menus on the terminal. The menu run joins its arguments
// into one directory, takes over the terminal, hands control to the state machine and gives the
// terminal back before it reports a closing message.
const char kHelp[] =
    "Usage: brisvane [DIRECTORY]\n"
    "       brisvane --worksheet [--output FILE] [--printer] [--rin-list FILE]\n"
    "                DIRECTORY [RIN ...]\n"
    "\n"
    "Writes family research worksheets from a PAF 2 database (INDIV2.DAT,\n"
    "MARR2.DAT, NAME2.DAT, NOTES2.DAT) in DIRECTORY. Without --worksheet it\n"
    "runs on the terminal (80x25 or larger) with menus; DIRECTORY may be a\n"
    "DOS-style path such as C:\\PAF\\DATA, with drives mapped by the\n"
    "environment variables BRISVANE_DRIVE_A .. BRISVANE_DRIVE_Z.\n"
    "\n"
    "  --worksheet      write worksheets without the menus, for scripts\n"
    "  --output FILE    append them to FILE instead of standard output\n"
    "  --printer        write the printer's byte stream (margins, codes,\n"
    "                   form feeds) instead of the file's\n"
    "  --rin-list FILE  also write one for each RIN listed in FILE, read as\n"
    "                   the worksheets are written (- reads standard input)\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "\n"
    "The printer is the device or file named by BRISVANE_PRINTER\n"
    "(default /dev/lp0).\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Comes before either mode writes: a write past the file size limit then fails with an error the
  // program can handle, where the signal would by default end the process.
  brisvane::IgnoreFileSizeSignal();
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::printf("brisvane %s\n", BRISVANE_VERSION);
    return 0;
  }
  // Only the first argument is tested, so an option after a directory is taken as part of its
  // name.
  if (!args.empty() && args[0] == "--worksheet") {
    return brisvane::RunBatch(std::vector<std::string>(args.begin() + 1, args.end()));
  }

  // A path with blanks needs no quotes: C:\MY and DATA become "C:\MY DATA", though a run of
  // unquoted blanks shrinks to one.
  std::string tail;
  for (const std::string& arg : args) {
    if (!tail.empty()) tail += ' ';
    tail += arg;
  }

  brisvane::Console console;
  console.printer = brisvane::PrinterPortFromEnvironment();
  if (!brisvane::TerminalStart()) {
    std::fputs(
        "brisvane: standard input and output must be a terminal "
        "(for scripts, see brisvane --help on --worksheet)\n",
        stderr);
    return 2;
  }
  // Set only once the terminal has started.
  console.terminal = true;
  std::string endMessage;
  int status =
      brisvane::RunProgram(console, brisvane::CommandArgument(tail), &endMessage);
  brisvane::Refresh(console);
  brisvane::TerminalStop();
  // Printed after the terminal is given back, as endMessage is meant for that screen.
  if (!endMessage.empty()) std::fprintf(stderr, "%s\n", endMessage.c_str());
  return status;
}
