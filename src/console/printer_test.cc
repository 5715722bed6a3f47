#include "console/printer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <fstream>

#include "console/console.h"
#include "base/runerror.h"
#include "testsupport/guards.h"
#include "testsupport/pseudo_terminal.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/standin_lp.h"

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

TEST(Printer, Utf8TextCountsCharactersAndLeavesCodesAlone) {
  PrinterFile file;
  Console console;
  console.printer.device = file.path;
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
  EnvGuard locale("LC_ALL", "C.UTF-8");
  Console console;
  console.printer.device = terminal.path;
  PrinterOpen(console);
  PrinterSend(console, "\x1b" "E\x0f");  // printer codes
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
    PrinterFile file;
    Console device, kept;
    device.printer.device = file.path;
    kept.printer.kept = true;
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
    EXPECT_EQ(kept.printer.job, file.Bytes()) << c.width << " " << c.steps[0].bytes;
  }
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

// Prints a two-line job through the print queue named by `setting`.
void PrintJob(Console& console, const char* setting) {
  EnvGuard printer("BRISVANE_PRINTER", setting);
  console.printer = PrinterPortFromEnvironment();
  PrinterOpen(console);
  PrinterLine(console, "Worksheet");
  PrinterSendCodes(console, "\f\r\n");
  PrinterEndJob(console);
}

TEST(PrintQueue, OneJobPerWorksheetThroughLpWithItsQueue) {
  const struct {
    const char* setting;
    const char* calls;
  } cases[] = {
      {"lp:", "\n"},
      {"lp:office", "|-d|office\n"},
      {"lp:a queue; rm -rf x", "|-d|a queue; rm -rf x\n"},  // one argument, no shell
  };
  for (const auto& c : cases) {
    StandInLp lp;
    Console console;
    PrintJob(console, c.setting);
    EXPECT_EQ(lp.scratch.Read("calls"), c.calls) << c.setting;
    EXPECT_EQ(lp.scratch.Read("jobs"), "Worksheet\r\n\f\r\n<end>\n") << c.setting;
    EXPECT_EQ(console.printer.jobOpen, false);
  }
}

TEST(PrintQueue, NothingIsSubmittedBeforeTheWorksheetEnds) {
  StandInLp lp;
  EnvGuard printer("BRISVANE_PRINTER", "lp:");
  Console console;
  console.printer = PrinterPortFromEnvironment();
  PrinterOpen(console);
  PrinterLine(console, "half");
  EXPECT_EQ(lp.scratch.Read("calls"), "");
  PrinterClose(console);  // a worksheet that failed: its job is dropped
  EXPECT_EQ(lp.scratch.Read("calls"), "");
}

TEST(PrintQueue, AFailedLpGoesToTheTrapAndTheWholeJobIsSentAgain) {
  StandInLp lp;
  lp.scratch.Write("fail", "2\n");
  Console console;
  console.printerTrap = RecordingTrap;
  trapCalls.clear();
  PrintJob(console, "lp:");
  EXPECT_EQ(trapCalls, (std::vector<int>{24, 24}));
  EXPECT_EQ(lp.scratch.Read("calls"), "\n\n\n");
  std::string job = "Worksheet\r\n\f\r\n<end>\n";
  EXPECT_EQ(lp.scratch.Read("jobs"), job + job + job);
}

TEST(PrintQueue, FailuresWithoutATrapAreErrorTwentyFour) {
  const struct {
    const char* what;
    bool installed;   // the stand-in is on PATH
    bool skip;        // it reads nothing
    size_t jobBytes;  // bytes of the job
  } cases[] = {
      {"lp cannot be started", false, false, 10},
      {"lp fails", true, false, 10},
      {"lp does not read a large job", true, true, 1 << 20},
  };
  for (const auto& c : cases) {
    StandInLp lp;
    if (c.skip) lp.scratch.Write("skip", "");
    lp.scratch.Write("fail", "1\n");
    ScratchDir empty;
    EnvGuard path("PATH", c.installed ? std::getenv("PATH") : empty.path.c_str());
    EnvGuard printer("BRISVANE_PRINTER", "lp:");
    Console console;
    console.printer = PrinterPortFromEnvironment();
    PrinterOpen(console);
    PrinterSend(console, std::string(c.jobBytes, 'x'));
    try {
      PrinterEndJob(console);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const RunError& error) {
      EXPECT_EQ(error.number, kErrDeviceTimeout) << c.what;
      EXPECT_NE(error.detail.find("lp"), std::string::npos) << error.detail;
    }
    PrinterClose(console);
  }
}

std::string standInDirectory;
void TrapThatInstallsLp(Console&, int errorNumber) {
  trapCalls.push_back(errorNumber);
  setenv("PATH", (standInDirectory + ":/usr/bin:/bin").c_str(), 1);
}

TEST(PrintQueue, AnLpThatCouldNotBeStartedIsStartedAgainAfterTheTrap) {
  StandInLp lp;
  ScratchDir empty;
  EnvGuard path("PATH", empty.path.c_str());
  standInDirectory = lp.scratch.path;
  trapCalls.clear();
  Console console;
  console.printerTrap = TrapThatInstallsLp;
  PrintJob(console, "lp:");
  EXPECT_EQ(trapCalls, (std::vector<int>{24}));
  EXPECT_EQ(lp.scratch.Read("jobs"), "Worksheet\r\n\f\r\n<end>\n");
}

TEST(PrintQueue, ADevicePathStaysADevice) {
  for (const char* setting : {"/dev/lp0", "/tmp/printer.out", "lpt1", "lp"}) {
    EnvGuard printer("BRISVANE_PRINTER", setting);
    PrinterPort port = PrinterPortFromEnvironment();
    EXPECT_FALSE(port.spool) << setting;
    EXPECT_EQ(port.device, setting);
  }
}

TEST(PrintQueue, LpRawKeepsTheBytesAndLpMakesThemAPdfJob) {
  struct Case {
    const char* setting;
    const char* calls;
    const char* job;
  };
  for (const Case& c : {Case{"lp-raw:", "\n", "Worksheet\r\n\f\r\n<end>\n"},
                        Case{"lp-raw:office", "|-d|office\n", "Worksheet\r\n\f\r\n<end>\n"},
                        Case{"lp:office", "|-d|office|-t|the title|-o|document-format=application/pdf\n",
                             "PDF OF Worksheet\r\n\f\r\n<end>\n"}}) {
    StandInLp lp;
    EnvGuard printer("BRISVANE_PRINTER", c.setting);
    Console console;
    console.printer = PrinterPortFromEnvironment();
    console.printer.render = [](std::string& job, std::string& title) {
      job = "PDF OF " + job;
      title = "the title";
    };
    PrinterOpen(console);
    PrinterLine(console, "Worksheet");
    PrinterSend(console, "\f\r\n");
    PrinterEndJob(console);
    EXPECT_EQ(lp.scratch.Read("calls"), c.calls) << c.setting;
    EXPECT_EQ(lp.scratch.Read("jobs"), c.job) << c.setting;
  }
}

TEST(PrintQueue, AHeldJobTakesSeveralWorksheetsAndIsHandedOverOnce) {
  StandInLp lp;
  EnvGuard printer("BRISVANE_PRINTER", "lp-raw:");
  Console console;
  console.printer = PrinterPortFromEnvironment();
  PrinterHoldJob(console);
  for (const char* sheet : {"one", "two"}) {
    PrinterOpen(console);
    PrinterLine(console, sheet);
    PrinterEndJob(console);
  }
  EXPECT_EQ(lp.scratch.Read("calls"), "");
  PrinterReleaseJob(console);
  EXPECT_EQ(lp.scratch.Read("jobs"), "one\r\ntwo\r\n<end>\n");
  PrinterHoldJob(console);  // given up: nothing is handed over
  PrinterOpen(console);
  PrinterLine(console, "three");
  PrinterDropJob(console);
  PrinterReleaseJob(console);
  EXPECT_EQ(lp.scratch.Read("calls"), "\n");
}

// The reason a printer failure gives, thrown without a trap.
std::string FailureReason(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, kErrDeviceTimeout);
    return error.detail;
  }
  return "no failure";
}

TEST(PrinterFaults, EachFaultGivesItsReason) {
  ScratchDir scratch;
  {
    Console console;
    console.printer.device = scratch.File("missing/lp0");
    EXPECT_EQ(FailureReason([&] { PrinterOpen(console); }),
              scratch.File("missing/lp0") + ": No such file or directory");
  }
  {
    ScratchDir empty;
    EnvGuard path("PATH", empty.path.c_str());
    EnvGuard printer("BRISVANE_PRINTER", "lp:");
    Console console;
    console.printer = PrinterPortFromEnvironment();
    PrinterOpen(console);
    PrinterLine(console, "x");
    EXPECT_EQ(FailureReason([&] { PrinterEndJob(console); }), "lp: not found");
  }
  {
    // An lp that says why it fails: its first line is the reason.
    scratch.Write("lp", "#!/bin/sh\ncat >/dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    chmod(scratch.File("lp").c_str(), 0755);
    EnvGuard path("PATH", (scratch.path + ":/usr/bin:/bin").c_str());
    EnvGuard printer("BRISVANE_PRINTER", "lp:nowhere");
    Console console;
    console.printer = PrinterPortFromEnvironment();
    PrinterOpen(console);
    PrinterLine(console, "x");
    EXPECT_EQ(FailureReason([&] { PrinterEndJob(console); }),
              "lp: The printer or class does not exist.");
  }
}

TEST(PrinterFaults, AnLpThatHangsIsEndedAtTheTimeLimit) {
  ScratchDir scratch;
  scratch.Write("lp", "#!/bin/sh\nexec sleep 30\n");
  chmod(scratch.File("lp").c_str(), 0755);
  EnvGuard path("PATH", (scratch.path + ":/usr/bin:/bin").c_str());
  EnvGuard printer("BRISVANE_PRINTER", "lp:");
  EnvGuard limit("BRISVANE_PRINTER_TIMEOUT", "1");
  Console console;
  console.printer = PrinterPortFromEnvironment();
  EXPECT_EQ(console.printer.timeLimit, 1);
  PrinterOpen(console);
  PrinterLine(console, "x");
  EXPECT_EQ(FailureReason([&] { PrinterEndJob(console); }), "lp did not finish within 1 s");
}

TEST(PrinterFaults, APipeWithoutAReaderOrWhoseReaderWentIsErrorTwentyFour) {
  ScratchDir scratch;
  const std::string fifo = scratch.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Console console;
  console.printer.device = fifo;
  // Nobody reads: the open gives up after a short wait.
  EXPECT_EQ(FailureReason([&] { PrinterOpen(console); }), fifo + ": no program reads this pipe");
  // A reader that goes away: the next write fails with the pipe's reason,
  // and the program lives on (no SIGPIPE).
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PrinterOpen(console);
  PrinterLine(console, "first");
  close(reader);
  EXPECT_EQ(FailureReason([&] { PrinterLine(console, "second"); }), fifo + ": Broken pipe");
  PrinterClose(console);
}

}  // namespace
}  // namespace brisvane
