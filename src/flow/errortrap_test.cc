// The printer's faults through the error trap: whatever write fails, and
// however much of it the printer took, the user gets the message and a key,
// and the printer ends with exactly the bytes of a run without a fault.
#include "flow/errortrap.h"

#include <gtest/gtest.h>

#include "console/runerror.h"
#include "worksheet/sheet_fixture.h"

namespace brisvane {
namespace {

struct PrinterFaultTest : SheetFixture {
  PrinterFaultTest() {
    UseDirectory(BRISVANE_BINARY_DIR "/sample/");
    settings.compressed = -1;  // the printer codes are sent too
    settings.leftMargin = 4;
    settings.paperHeight = 40;  // page breaks within the sheet
    console.printerTrap = PrinterErrorTrap;
  }
};

TEST_F(PrinterFaultTest, EveryWriteThatFailsIsCarriedOnWithoutLossOrDoubling) {
  const std::string clean = Sheet(1, kOutputPrinter);
  const int writes = console.printer.writes;
  ASSERT_GT(writes, 50);
  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    const int number = n % 2 == 0 ? kErrOutOfPaper : kErrDeviceTimeout;
    const size_t partial = static_cast<size_t>(n % 4);  // 0 to 3 bytes taken first
    console.printer.writes = 0;
    console.printer.faults = {{n, number, partial}};
    PushKeys(console, " ");  // the user's key after fixing the printer
    EXPECT_EQ(Sheet(1, kOutputPrinter), clean);
    EXPECT_TRUE(console.script.empty());
  }
}

TEST_F(PrinterFaultTest, AWriteThatFailsAgainAfterTheKeyIsTriedUntilItGoesThrough) {
  const std::string clean = Sheet(1, kOutputPrinter);
  console.printer.writes = 0;
  // The third write fails, its retry too (out of paper), then the printer
  // goes off on its second retry, taking one byte first.
  console.printer.faults = {{3, kErrDeviceTimeout, 2}, {4, kErrOutOfPaper, 0},
                            {5, kErrDeviceTimeout, 1}};
  PushKeys(console, "abc");
  EXPECT_EQ(Sheet(1, kOutputPrinter), clean);
  EXPECT_TRUE(console.script.empty());
}

TEST_F(PrinterFaultTest, TheMessageWaitsForAKeyAtTheTopLeft) {
  Sheet(1, kOutputPrinter);
  for (int number : {kErrDeviceTimeout, kErrOutOfPaper}) {
    console.printer.writes = 0;
    console.printer.faults = {{7, number, 0}};
    // No key to give: the trap's wait ends the run, with its message shown.
    EXPECT_THROW(Sheet(1, kOutputPrinter), ScriptExhausted);
    EXPECT_EQ(TextAt(console.screen, 1, 1, 16),
              number == kErrOutOfPaper ? "The printer is o" : "The printer is n");
    EXPECT_EQ(CellAt(console.screen, 1, 1).fg, 14);
    EXPECT_EQ(CellAt(console.screen, 1, 1).bg, 4);
    PrinterClose(console);
  }
}

}  // namespace
}  // namespace brisvane
