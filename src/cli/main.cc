// Brisvane: family research worksheets from a PAF 2 database.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/printer.h"
#include "console/printer_environment.h"
#include "console/terminal.h"
#include "cli/batch.h"
#include "cli/cmdline.h"
#include "cli/environment.h"
#include "cli/research_command.h"
#include "flow/flow.h"
#include "cli/gedcom_command.h"
#include "base/runerror.h"
#include "base/text.h"
#include "files/replacement.h"

namespace {

// Why the menus cannot run on this terminal, as a message; empty when they
// can.
std::string TerminalRefusal(const brisvane::TerminalStartOutcome& outcome) {
  using brisvane::TerminalStartResult;
  const std::string type = "\"" + brisvane::PrintableText(outcome.type) + "\"";
  switch (outcome.result) {
    case TerminalStartResult::kStarted:
      return "";
    case TerminalStartResult::kNotATerminal:
      return "brisvane: standard input and output must be a terminal "
             "(for scripts, see brisvane --help on --worksheet)";
    case TerminalStartResult::kNoType:
      return "brisvane: the terminal type is not set (TERM); set it to the "
             "terminal's type, such as xterm-256color";
    case TerminalStartResult::kUnknownType:
      return "brisvane: terminal type " + type +
             " has no terminal description on this system; set TERM to a "
             "type that has one, such as xterm-256color";
    case TerminalStartResult::kCannotPlaceCursor:
      return "brisvane: terminal type " + type +
             " cannot place the cursor; the menus need a terminal that can "
             "(for scripts, see brisvane --help on --worksheet)";
  }
  return "";
}

int RunMenus(const brisvane::CommandLine& line, const brisvane::Environment& environment) {
  // The directory is the command tail as the menus take it: the operands
  // joined by blanks.
  std::string tail;
  for (const std::string& operand : line.operands) {
    if (!tail.empty()) tail += ' ';
    tail += operand;
  }
  // What the menus say at their end goes to standard error: never into a
  // file of the database they start on (the current directory's when none
  // is named).
  if (brisvane::StandardErrorIsDatabaseFile(
          brisvane::LocationOf(environment.drives, tail.empty() ? "." : tail))) {
    return 2;
  }
  brisvane::Console console;
  console.printer =
      brisvane::PrinterPortFor({environment.printer, environment.printerTimeout});
  const brisvane::TerminalStartOutcome terminal = brisvane::TerminalStart();
  const std::string refusal = TerminalRefusal(terminal);
  if (!refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return 2;
  }
  console.terminal = true;
  std::string endMessage;
  int status =
      brisvane::RunProgram(console, brisvane::CommandArgument(tail), environment, &endMessage);
  brisvane::Refresh(console);
  brisvane::TerminalStop();
  if (terminal.usedType != terminal.type) {
    std::fprintf(stderr,
                 "brisvane: terminal type \"%s\" has no terminal description on "
                 "this system; %s was used in its place\n",
                 brisvane::PrintableText(terminal.type).c_str(), terminal.usedType.c_str());
  }
  if (!endMessage.empty()) std::fprintf(stderr, "%s\n", endMessage.c_str());
  return status;
}

// The program for its arguments, returning the exit status.
int Run(int argc, char** argv) {
  brisvane::CommandLine line =
      brisvane::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::fputs(brisvane::UsageMessage(line.error).c_str(), stderr);
    return 2;
  }
  brisvane::NamesInCodePage(line);
  switch (line.mode) {
    case brisvane::RunMode::kHelp:
      return brisvane::ShowText(brisvane::HelpText());
    case brisvane::RunMode::kVersion:
      return brisvane::ShowText(std::string("brisvane ") + BRISVANE_VERSION + "\n");
    default:
      break;
  }
  // The environment, read once: a value that is not one is a mistake in
  // every mode (the worksheets would carry another date, the files another
  // character set, the printer another time limit than the one asked for).
  brisvane::Environment environment;
  std::string refusal;
  if (!brisvane::ReadEnvironment(environment, refusal)) {
    std::fprintf(stderr, "brisvane: %s\n", refusal.c_str());
    return 2;
  }
  switch (line.mode) {
    case brisvane::RunMode::kWorksheet:
      return brisvane::RunBatch(line, environment);
    case brisvane::RunMode::kGedcom:
      return brisvane::RunGedcom(line, environment);
    case brisvane::RunMode::kCheck:
      return brisvane::RunCheck(line, environment);
    case brisvane::RunMode::kMissing:
      return brisvane::RunMissing(line, environment);
    case brisvane::RunMode::kEndOfLine:
      return brisvane::RunEndOfLine(line, environment);
    default:
      return RunMenus(line, environment);
  }
}

}  // namespace

// Every mode catches its own failures; what still comes out of one (memory
// or a resource that could not be had outside the places that go on
// without it) is a message and status 1, never an abort.
int main(int argc, char** argv) {
  brisvane::IgnoreFileSizeSignal();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    brisvane::Complain("out of memory");
  } catch (const brisvane::RunError& error) {
    brisvane::Complain(brisvane::FailureText(error));
  } catch (const std::exception& error) {
    brisvane::Complain(error.what());
  } catch (...) {
    brisvane::Complain("an unexpected failure");
  }
  return 1;
}
