/*
 * Prints through a console whose printer is a scratch file, a pseudo-terminal, a device that
 * refuses data or bytes kept in memory, and checks what arrived or which error came back. The
 * tests name the device before PrinterOpen, which opens that path, and read the file after
 * PrinterClose. The failure tests share the list of trap calls, so those that use it clear it
 * first.
 */
#include "console/printer.h"
#include "console/printer_environment.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <fstream>

#include "console/console.h"
#include "base/runerror.h"
#include "testsupport/printer_faults.h"
#include "testsupport/guards.h"
#include "testsupport/pseudo_terminal.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/standin_lp.h"

namespace brisvane {
namespace {

// A printer device that is a file in a scratch directory.
struct PrinterFile {
  // Must stay ahead of path, whose initializer uses it: members are initialized in the order of
  // declaration.
  ScratchDir scratch;
  std::string path = scratch.File("lp");
  std::string Bytes() const { return ReadHostFile(path); }
};

std::vector<int> trapCalls;
// Returns instead of throwing, which lets the printer try the failed action again.
void RecordingTrap(Console&, int errorNumber) { trapCalls.push_back(errorNumber); }

TEST(Printer, LinesEndInCrLfAndTheWidthBreaksLongLines) {
  PrinterFile file;
  Console console;
  PortDevice(console.printer)->path = file.path;
  PrinterOpen(console);
  PrinterSetWidth(console, 5);
  PrinterSend(console, "\x0f");  // a printer code takes no column
  PrinterLine(console, "abcdefgh");
  // Exactly as long as the width: the expected bytes show one line end after it, not a break and
  // then a line end.
  PrinterLine(console, "12345");
  PrinterSend(console, "\x0c\r\n");
  PrinterClose(console);
  // The literal is split after the first code because a hex escape would take the letters a to e
  // as more digits.
  EXPECT_EQ(file.Bytes(), "\x0f" "abcde\r\nfgh\r\n12345\r\n\x0c\r\n");
}

// The width is just enough for ab and cd. If the code's two printable bytes counted, the row would
// be full after them and a break would come before cd.
TEST(Printer, PrinterCodesTakeNoColumn) {
  PrinterFile file;
  Console console;
  PortDevice(console.printer)->path = file.path;
  PrinterOpen(console);
  PrinterSetWidth(console, 4);
  PrinterSend(console, "ab");
  PrinterSendCodes(console, "\x1b!4");  // ESC ! 4: printable bytes in a code
  PrinterLine(console, "cd");
  PrinterClose(console);
  EXPECT_EQ(file.Bytes(), "ab\x1b!4cd\r\n");
}

// Byte 0x81 becomes ü in text but stays 0x81 in a code. The ü takes two bytes in UTF-8 and one
// column, so the width of 3 breaks after Mül.
TEST(Printer, Utf8TextCountsCharactersAndLeavesCodesAlone) {
  PrinterFile file;
  Console console;
  PortDevice(console.printer)->path = file.path;
  console.printer.utf8 = true;
  PrinterOpen(console);
  PrinterSetWidth(console, 3);
  PrinterSendCodes(console, "\x1b\x81\x0f");  // codes go out as they are
  PrinterLine(console, "M\x81ller");
  PrinterSend(console, "\xC9\xCD\f\r\n");
  PrinterClose(console);
  EXPECT_EQ(file.Bytes(), "\x1b\x81\x0f" "Mül\r\nler\r\n╔═\f\r\n");
}

// The bytes of a run of sends through a port whose bytes are kept (as the
// batch mode keeps them) and through a device, which must be the same: the
// kept bytes take a shorter way.
// A printer device that is a terminal (BRISVANE_PRINTER=/dev/tty): no byte
// of the text or of a printer code reaches it raw.
TEST(Printer, ATerminalAsTheDeviceGetsNoRawByte) {
  PseudoTerminal terminal;
  if (terminal.path.empty()) GTEST_SKIP() << "no pseudo-terminal";
  // The glyphs looked for below are encoded in UTF-8.
  EnvGuard locale("LC_ALL", "C.UTF-8");
  Console console;
  PortDevice(console.printer)->path = terminal.path;
  PrinterOpen(console);
  PrinterSend(console, "\x1b" "E\x0f");  // printer codes
  // Raw, these would be a title sequence and, after the 8-bit CSI 0x9b, a cursor position request.
  // They must show as glyphs instead: ESC as ←, BEL as • and 0x9b as ¢.
  PrinterLine(console, "Ann\x1b]0;X\x07 M\x81ller \x9b" "6n");
  PrinterClose(console);
  const std::string shown = terminal.Shown();
  EXPECT_EQ(FirstActingByte(shown), std::string::npos) << shown;
  EXPECT_NE(shown.find("Ann\xe2\x86\x90]0;X\xe2\x80\xa2 M\xc3\xbcller \xc2\xa2" "6n"),
            std::string::npos)
      << shown;
}

TEST(Printer, KeptBytesAreTheBytesTheDeviceGets) {
  struct Step {
    char kind;  // 'l' PrinterLine, 's' PrinterSend, 'c' PrinterSendCodes
    std::string bytes;
  };
  // The column has to carry over between calls: at width 5, abc then de fills the row exactly,
  // while abc then def runs one over.
  const struct {
    int width;
    bool utf8;
    std::vector<Step> steps;
  } cases[] = {
      {5, false, {{'l', "abcde"}, {'l', "abcdef"}, {'l', ""}, {'l', "12345678901"}}},
      {5, false, {{'s', "abc"}, {'l', "de"}, {'s', "abc"}, {'l', "def"}}},
      {5, false, {{'l', "ab\rcdefg"}, {'l', "a\x0f\x0f\x0f" "bcd"}, {'l', "abcd\x1b" "e"}}},
      {4, false, {{'s', "ab"}, {'c', "\x1b!4"}, {'l', "cdef"}, {'s', "\f\r\n"}}},
      {3, true, {{'c', "\x1b\x81"}, {'l', "M\x81ller"}, {'s', "\xC9\xCD\f\r\n"}}},
      {80, true, {{'l', "Jos\x82 Pe\xA4" "a"}, {'s', "\x01\x1b"}, {'l', "x"}}},
      {0, false, {{'l', std::string(300, 'x')}, {'s', "y\rz"}, {'l', "w"}}},
  };
  for (const auto& c : cases) {
    // A new file for each case, since the device appends and a shared one would still hold the
    // bytes of the case before.
    PrinterFile file;
    Console device, kept;
    PortDevice(device.printer)->path = file.path;
    kept.printer.kind = PrinterKept{};
    for (Console* console : {&device, &kept}) {
      console->printer.utf8 = c.utf8;
      PrinterOpen(*console);
      PrinterSetWidth(*console, c.width);
      for (const Step& step : c.steps) {
        if (step.kind == 'l') PrinterLine(*console, step.bytes);
        if (step.kind == 's') PrinterSend(*console, step.bytes);
        if (step.kind == 'c') PrinterSendCodes(*console, step.bytes);
      }
      PrinterClose(*console);
    }
    // This compares the two ways with each other; the tests above pin the exact bytes. The message
    // reads steps[0], so a case needs at least one step.
    EXPECT_EQ(kept.printer.job, file.Bytes()) << c.width << " " << c.steps[0].bytes;
  }
}

TEST(Printer, AppendsToWhatTheDeviceHeld) {
  PrinterFile file;
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the printer opens it.
  std::ofstream(file.path) << "old";
  Console console;
  PortDevice(console.printer)->path = file.path;
  PrinterOpen(console);
  PrinterLine(console, "new");
  PrinterClose(console);
  EXPECT_EQ(file.Bytes(), "oldnew\r\n");
}

TEST(Printer, AFailedLineGoesToTheTrapAndIsSentAgainWhole) {
  PrinterFile file;
  Console console;
  PortDevice(console.printer)->path = file.path;
  console.printerTrap = RecordingTrap;
  trapCalls.clear();
  PrinterOpen(console);
  PrinterLine(console, "first");
  // Set after the first line, so that opening and that line succeed. The next line fails twice,
  // which gives two trap calls, and then reaches the file once.
  PrinterFaults faults{{{1, kErrOutOfPaper}, {2, kErrOutOfPaper}}};
  WriteThrough(console.printer, faults);
  PrinterLine(console, "second");
  PrinterClose(console);
  EXPECT_EQ(trapCalls, (std::vector<int>{27, 27}));
  EXPECT_EQ(file.Bytes(), "first\r\nsecond\r\n");
}

TEST(Printer, WithoutATrapAFailureIsARunError) {
  Console console;
  // Opening may create a file but not its directories, so this fails with ENOENT, which
  // PrinterFailure turns into error 24.
  PortDevice(console.printer)->path = "/no/such/brisvane/printer/dir/lp";
  try {
    PrinterOpen(console);
    FAIL() << "opened a printer that cannot exist";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, kErrDeviceTimeout);
  }
}

// The trap is handed only the console and the error number, so the test passes its file through
// this pointer. It points to a local of that test and must be set before PrinterOpen.
PrinterFile* reachable = nullptr;
void TrapThatFixesThePrinter(Console& console, int errorNumber) {
  trapCalls.push_back(errorNumber);
  // A new path is enough: the failed open left the descriptor at -1, and the retry reads the path
  // again.
  PortDevice(console.printer)->path = reachable->path;
}

TEST(Printer, OpeningIsRetriedAfterTheTrap) {
  PrinterFile file;
  reachable = &file;
  trapCalls.clear();
  Console console;
  PortDevice(console.printer)->path = "/no/such/brisvane/printer/dir/lp";
  console.printerTrap = TrapThatFixesThePrinter;
  PrinterOpen(console);
  PrinterLine(console, "ok");
  PrinterClose(console);
  EXPECT_EQ(trapCalls, (std::vector<int>{24}));
  EXPECT_EQ(file.Bytes(), "ok\r\n");
}

// The device opens normally, but writes to it fail with ENOSPC, which becomes error 27; so the
// open stands outside the try block.
TEST(Printer, OutOfPaperIsErrorTwentySeven) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Console console;
  PortDevice(console.printer)->path = "/dev/full";
  PrinterOpen(console);
  try {
    PrinterLine(console, "x");
    FAIL() << "wrote to a full device";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, kErrOutOfPaper);
  }
  // WriteDevice closes the descriptor itself only on EPIPE, so after this failure it is still
  // open.
  PrinterClose(console);
}

}  // namespace
}  // namespace brisvane
