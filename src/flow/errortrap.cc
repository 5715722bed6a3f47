/*
 * Turns a run-time failure into text for the user, on the screen or as a single line. The printer
 * trap writes over the top two rows, waits for a key, then either returns, so that the output can
 * be sent again, or throws. The fatal screen clears everything first and returns after its key,
 * while the line for standard error is built without a console.
 */
#include "flow/errortrap.h"

#include "base/text.h"
#include "base/runerror.h"
#include "base/cp437.h"
#include "console/keys.h"
#include "console/printer.h"
#include "flow/title.h"

namespace brisvane {

void PrinterErrorTrap(Console& console, int errorNumber) {
  Screen& screen = console.screen;
  SetColour(screen, 14, 4);
  Locate(screen, 1, 1);
  if (errorNumber == kErrOutOfPaper) {
    WriteLine(screen,
              "The printer is out of paper.  Fill it with paper and hit any "
              "key to continue.");
  } else {
    WriteLine(screen,
              "The printer is not on.  Turn it on and hit any key to "
              "continue.");
  }
  // The system's reason on the next row, kept to it, and how to leave.
  const std::string leave = "Esc gives up.";
  // Converted before it is measured: CP437 has one byte per character, so size() below counts
  // screen columns.
  std::string reason = Utf8ToCp437(console.printer.fault);
  const size_t room = 79 - leave.size() - 2;
  // Room is 79 - 13 - 2 = 64, so a reason of 100 bytes keeps 61 and gains three dots, and the row
  // ends at column 79.
  if (reason.size() > room) reason = reason.substr(0, room - 3) + "...";
  Locate(screen, 2, 1);
  WriteText(screen, reason.empty() ? leave : reason + "  " + leave);
  KeyCode key = WaitKey(console);
  // Drawn before the key is judged, so the title screen replaces the message on both ways out.
  DrawTitleScreen(console);
  if (key == kKeyEsc) throw PrinterGivenUp{};
}

std::string FatalErrorLine(const RunError& error) {
  std::string line = "brisvane: error " + std::to_string(error.number) + ": ";
  // An empty operation leaves out its space too.
  if (!error.operation.empty()) line += error.operation + " ";
  return line + PrintableText(FailureText(error));
}

void ShowFatalError(Console& console, int errorNumber, ColourPair message) {
  Screen& screen = console.screen;
  ClearScreen(screen);
  SetColour(screen, message);
  const std::string lines[] = {
      "Error number " + NumberValue(errorNumber) + " has occurred.",
      "The program can not recover from this error.",
      "",
      "Please note all conditions of your computer and printer,",
      "as well as, where in the program you were when the error",
      "occurred.  Then report the problem to:",
      "",
      "    The Brisvane project",
      "    by a new issue in the project's issue tracker,",
      "    with the error number and what you were doing.",
      "",
      "Whoever first reports a problem or suggests an improvement",
      "will receive the FIRST copy of the improved program FREE.",
      "",
      "Hit any key to continue",
  };
  for (const std::string& line : lines) WriteLine(screen, line);
  WaitKey(console);
}

}  // namespace brisvane
