#include "console/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "console/console.h"
#include "console/runerror.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

// A printer device that is a file in a scratch directory.
struct PrinterFile {
  ScratchDir scratch;
  std::string path = scratch.File("lp");
  std::string Bytes() const { return ReadHostFile(path); }
};

std::vector<int> trapCalls;
void RecordingTrap(Console&, int errorNumber) { trapCalls.push_back(errorNumber); }

TEST(Printer, LinesEndInCrLfAndTheWidthBreaksLongLines) {
  PrinterFile file;
  Console console;
  console.printer.device = file.path;
  PrinterOpen(console);
  PrinterSetWidth(console, 5);
  PrinterSend(console, "\x0f");  // a printer code takes no column
  PrinterLine(console, "abcdefgh");
  PrinterLine(console, "12345");
  PrinterSend(console, "\x0c\r\n");
  PrinterClose(console);
  EXPECT_EQ(file.Bytes(), "\x0f" "abcde\r\nfgh\r\n12345\r\n\x0c\r\n");
}

TEST(Printer, PrinterCodesTakeNoColumn) {
  PrinterFile file;
  Console console;
  console.printer.device = file.path;
  PrinterOpen(console);
  PrinterSetWidth(console, 4);
  PrinterSend(console, "ab");
  PrinterSendCodes(console, "\x1b!4");  // ESC ! 4: printable bytes in a code
  PrinterLine(console, "cd");
  PrinterClose(console);
  EXPECT_EQ(file.Bytes(), "ab\x1b!4cd\r\n");
}

TEST(Printer, AppendsToWhatTheDeviceHeld) {
  PrinterFile file;
  std::ofstream(file.path) << "old";
  Console console;
  console.printer.device = file.path;
  PrinterOpen(console);
  PrinterLine(console, "new");
  PrinterClose(console);
  EXPECT_EQ(file.Bytes(), "oldnew\r\n");
}

TEST(Printer, AFailedLineGoesToTheTrapAndIsSentAgainWhole) {
  PrinterFile file;
  Console console;
  console.printer.device = file.path;
  console.printerTrap = RecordingTrap;
  trapCalls.clear();
  PrinterOpen(console);
  PrinterLine(console, "first");
  console.printer.faults = {{2, kErrOutOfPaper}, {3, kErrOutOfPaper}};
  PrinterLine(console, "second");
  PrinterClose(console);
  EXPECT_EQ(trapCalls, (std::vector<int>{27, 27}));
  EXPECT_EQ(file.Bytes(), "first\r\nsecond\r\n");
}

TEST(Printer, WithoutATrapAFailureIsARunError) {
  Console console;
  console.printer.device = "/no/such/brisvane/printer/dir/lp";
  try {
    PrinterOpen(console);
    FAIL() << "opened a printer that cannot exist";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, kErrDeviceTimeout);
  }
}

PrinterFile* reachable = nullptr;
void TrapThatFixesThePrinter(Console& console, int errorNumber) {
  trapCalls.push_back(errorNumber);
  console.printer.device = reachable->path;
}

TEST(Printer, OpeningIsRetriedAfterTheTrap) {
  PrinterFile file;
  reachable = &file;
  trapCalls.clear();
  Console console;
  console.printer.device = "/no/such/brisvane/printer/dir/lp";
  console.printerTrap = TrapThatFixesThePrinter;
  PrinterOpen(console);
  PrinterLine(console, "ok");
  PrinterClose(console);
  EXPECT_EQ(trapCalls, (std::vector<int>{24}));
  EXPECT_EQ(file.Bytes(), "ok\r\n");
}

TEST(Printer, OutOfPaperIsErrorTwentySeven) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Console console;
  console.printer.device = "/dev/full";
  PrinterOpen(console);
  try {
    PrinterLine(console, "x");
    FAIL() << "wrote to a full device";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, kErrOutOfPaper);
  }
  PrinterClose(console);
}

}  // namespace
}  // namespace brisvane
