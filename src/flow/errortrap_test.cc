// The printer's faults through the error trap: whatever write fails, and
// however much of it the printer took, the user gets the message and a key,
// and the printer ends with exactly the bytes of a run without a fault.
#include "flow/errortrap.h"

#include <gtest/gtest.h>

#include "base/runerror.h"
#include "console/keys.h"
#include "console/printer.h"
#include "flow/flow.h"
#include "testsupport/printer_faults.h"
#include "testsupport/guards.h"
#include "testsupport/sheet_fixture.h"

namespace brisvane {
namespace {

struct PrinterFaultTest : SheetFixture {
  PrinterFaultTest() {
    UseDirectory(BRISVANE_BINARY_DIR "/sample/");
    settings.compressed = true;  // the printer codes are sent too
    settings.leftMargin = 4;
    settings.paperHeight = 40;  // page breaks within the sheet
    console.printerTrap = PrinterErrorTrap;
    WriteThrough(console.printer, faults);
  }
  PrinterFaults faults;
};

TEST_F(PrinterFaultTest, EveryWriteThatFailsIsCarriedOnWithoutLossOrDoubling) {
  const std::string clean = Sheet(1, OutputTarget::kPrinter);
  const int writes = faults.writes;
  ASSERT_GT(writes, 50);
  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    const int number = n % 2 == 0 ? kErrOutOfPaper : kErrDeviceTimeout;
    const size_t partial = static_cast<size_t>(n % 4);  // 0 to 3 bytes taken first
    faults.writes = 0;
    faults.faults = {{n, number, partial}};
    PushKeys(console, " ");  // the user's key after fixing the printer
    EXPECT_EQ(Sheet(1, OutputTarget::kPrinter), clean);
    EXPECT_TRUE(console.script.empty());
  }
}

TEST_F(PrinterFaultTest, AWriteThatFailsAgainAfterTheKeyIsTriedUntilItGoesThrough) {
  const std::string clean = Sheet(1, OutputTarget::kPrinter);
  faults.writes = 0;
  // The third write fails, its retry too (out of paper), then the printer
  // goes off on its second retry, taking one byte first.
  faults.faults = {{3, kErrDeviceTimeout, 2}, {4, kErrOutOfPaper, 0},
                            {5, kErrDeviceTimeout, 1}};
  PushKeys(console, "abc");
  EXPECT_EQ(Sheet(1, OutputTarget::kPrinter), clean);
  EXPECT_TRUE(console.script.empty());
}

TEST_F(PrinterFaultTest, TheMessageWaitsForAKeyAtTheTopLeft) {
  Sheet(1, OutputTarget::kPrinter);
  for (int number : {kErrDeviceTimeout, kErrOutOfPaper}) {
    faults.writes = 0;
    faults.faults = {{7, number, 0}};
    // No key to give: the trap's wait ends the run, with its message shown.
    EXPECT_THROW(Sheet(1, OutputTarget::kPrinter), ScriptExhausted);
    EXPECT_EQ(TextAt(console.screen, 1, 1, 16),
              number == kErrOutOfPaper ? "The printer is o" : "The printer is n");
    EXPECT_EQ(CellAt(console.screen, 1, 1).fg, 14);
    EXPECT_EQ(CellAt(console.screen, 1, 1).bg, 4);
    PrinterClose(console);
  }
}

TEST(PrinterErrorTrapTest, TheReasonStandsBelowTheMessageAndEscGivesUp) {
  Console console;
  console.printer.fault = "lp: not found";
  PushKeys(console, "x");
  PrinterErrorTrap(console, kErrDeviceTimeout);  // any other key: try again
  console.printer.fault = "/dev/lp0: No such file or directory";
  PushKey(console, kKeyEsc);
  EXPECT_THROW(PrinterErrorTrap(console, kErrDeviceTimeout), PrinterGivenUp);
  console.printer.fault = std::string(100, 'r');
  EXPECT_THROW(PrinterErrorTrap(console, kErrDeviceTimeout), ScriptExhausted);
  EXPECT_EQ(TextAt(console.screen, 2, 1, 79), std::string(61, 'r') + "...  Esc gives up.");
  console.printer.fault = "/dev/lp0: No such file or directory";
  EXPECT_THROW(PrinterErrorTrap(console, kErrDeviceTimeout), ScriptExhausted);
  EXPECT_EQ(TextAt(console.screen, 2, 1, 50), "/dev/lp0: No such file or directory  Esc gives up.");
  EXPECT_EQ(TextAt(console.screen, 1, 1, 63),
            "The printer is not on.  Turn it on and hit any key to continue.");  // unchanged
  console.printer.fault.clear();
  EXPECT_THROW(PrinterErrorTrap(console, kErrOutOfPaper), ScriptExhausted);
  EXPECT_EQ(TextAt(console.screen, 2, 1, 13), "Esc gives up.");
}

// In the running program: the printer chosen in the output menu, a
// worksheet by RIN, the printer failing on chosen writes; each failure gets
// its message and a key, and the paper ends up as without a failure.
TEST(PrinterFaultsInTheProgram, TheWorksheetIsPrintedWholeThroughTheMenus) {
  Environment environment;
  environment.today = "03-09-1996";
  ScratchDir scratch;
  const std::string sample = BRISVANE_BINARY_DIR "/sample/";
  // The printer, the worksheet of RIN 1, the closing key, the way out.
  auto run = [&](const std::vector<PrinterFault>& faults, const std::string& trapKeys) {
    Console console;
    PortDevice(console.printer)->path = scratch.File("paper");
    PrinterFaults injected{faults};
    WriteThrough(console.printer, injected);
    std::filesystem::remove(PortDevice(console.printer)->path);
    PushKeys(console, "20" "11\ry");
    PushKeys(console, trapKeys);
    PushKeys(console, " 0");
    EXPECT_EQ(RunProgram(console, sample, environment), 0);
    EXPECT_TRUE(console.script.empty());
    return scratch.Read("paper");
  };
  const std::string clean = run({}, "");
  ASSERT_FALSE(clean.empty());
  struct Case {
    std::vector<PrinterFault> faults;
    std::string keys;  // one for each failure
  } cases[] = {
      {{{1, kErrDeviceTimeout, 0}}, "k"},
      {{{9, kErrOutOfPaper, 5}}, "k"},
      {{{20, kErrOutOfPaper, 1}, {21, kErrDeviceTimeout, 0}, {40, kErrOutOfPaper, 2}}, "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.faults, c.keys), clean);
}

}  // namespace
}  // namespace brisvane
