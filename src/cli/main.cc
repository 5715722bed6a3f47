// Brisvane: family research worksheets from a PAF 2 database.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/printer.h"
#include "console/terminal.h"
#include "cli/batch.h"
#include "cli/cmdline.h"
#include "flow/flow.h"
#include "cli/gedcom_command.h"
#include "base/text.h"
#include "paf/dates.h"
#include "files/replacement.h"

namespace {

int RunMenus(const brisvane::CommandLine& line) {
  // The directory is the command tail as the menus take it: the operands
  // joined by blanks.
  std::string tail;
  for (const std::string& operand : line.operands) {
    if (!tail.empty()) tail += ' ';
    tail += operand;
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
  console.terminal = true;
  std::string endMessage;
  int status =
      brisvane::RunProgram(console, brisvane::CommandArgument(tail), &endMessage);
  brisvane::Refresh(console);
  brisvane::TerminalStop();
  if (!endMessage.empty()) std::fprintf(stderr, "%s\n", endMessage.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  brisvane::IgnoreFileSizeSignal();
  brisvane::CommandLine line =
      brisvane::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s\n", brisvane::UsageMessage(line.error).c_str());
    return 2;
  }
  brisvane::NamesInCodePage(line);
  switch (line.mode) {
    case brisvane::RunMode::kHelp:
      std::fputs(brisvane::HelpText(), stdout);
      return 0;
    case brisvane::RunMode::kVersion:
      std::printf("brisvane %s\n", BRISVANE_VERSION);
      return 0;
    default:
      break;
  }
  // A fixed date that is not a date is a mistake in either mode: the
  // worksheets would carry another date than the one asked for.
  std::string today;
  if (!brisvane::FixedTodayValid(&today)) {
    std::fprintf(stderr,
                 "brisvane: BRISVANE_TODAY: \"%s\" is not a date written "
                 "MM-DD-YYYY\n",
                 brisvane::PrintableText(today).c_str());
    return 2;
  }
  // An unknown character set for the file destination, too: the files
  // would otherwise be written in another than the one asked for.
  bool fileUtf8 = false;
  std::string encoding;
  if (!brisvane::FileEncodingFromEnvironment(fileUtf8, &encoding)) {
    std::fprintf(stderr,
                 "brisvane: BRISVANE_ENCODING: \"%s\" is not cp437 or utf-8\n",
                 brisvane::PrintableText(encoding).c_str());
    return 2;
  }
  switch (line.mode) {
    case brisvane::RunMode::kWorksheet:
      return brisvane::RunBatch(line);
    case brisvane::RunMode::kGedcom:
      return brisvane::RunGedcom(line);
    default:
      return RunMenus(line);
  }
}
