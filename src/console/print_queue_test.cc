// The print queue through the printer port: one job per worksheet (or per
// held run), handed to a stand-in lp with its queue, title and options;
// lp's failures through the trap, its reasons, its time limit.
#include "console/print_queue.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/runerror.h"
#include "console/console.h"
#include "console/printer.h"
#include "console/printer_environment.h"
#include "testsupport/guards.h"
#include "testsupport/printer_faults.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/standin_lp.h"

namespace brisvane {
namespace {

// Kept at file scope because a trap is handed just the console and the error number. The tests
// that compare it clear it first.
std::vector<int> trapCalls;
// Returning normally, instead of throwing, is what makes WithRetry carry out the failed operation
// again.
void RecordingTrap(Console&, int errorNumber) { trapCalls.push_back(errorNumber); }

// Prints a two-line job through the print queue named by `setting`.
void PrintTwoLines(Console& console, const char* setting) {
  // The text and codes gather in the port's job as "Worksheet\r\n\f\r\n"; lp is started from
  // PrinterEndJob alone.
  console.printer = PrinterPortFor({setting});
  PrinterOpen(console);
  PrinterLine(console, "Worksheet");
  PrinterSendCodes(console, "\f\r\n");
  PrinterEndJob(console);
}

// In `calls` each argument is preceded by a bar and each run of lp ends its line. No -o appears
// because these queues take PDF but have no render installed, the case in which SubmitJob adds
// neither the document format nor "raw".
TEST(PrintQueue, OneJobPerWorksheetThroughLpWithItsQueue) {
  const struct {
    const char* setting;
    const char* calls;
  } cases[] = {
      {"lp:", "|-t|Brisvane worksheet\n"},
      {"lp:office", "|-d|office|-t|Brisvane worksheet\n"},
      {"lp:a queue; rm -rf x", "|-d|a queue; rm -rf x|-t|Brisvane worksheet\n"},  // one argument, no shell
  };
  for (const auto& c : cases) {
    StandInLp lp;
    Console console;
    PrintTwoLines(console, c.setting);
    EXPECT_EQ(lp.scratch.Read("calls"), c.calls) << c.setting;
    EXPECT_EQ(lp.scratch.Read("jobs"), "Worksheet\r\n\f\r\n<end>\n") << c.setting;
    EXPECT_EQ(PortQueue(console.printer)->jobOpen, false);
  }
}

// PrinterClose clears the job without submitting it, unlike PrinterEndJob, which submits first and
// then closes.
TEST(PrintQueue, NothingIsSubmittedBeforeTheWorksheetEnds) {
  StandInLp lp;
  Console console;
  console.printer = PrinterPortFor({"lp:"});
  PrinterOpen(console);
  PrinterLine(console, "half");
  EXPECT_EQ(lp.scratch.Read("calls"), "");
  PrinterClose(console);  // a worksheet that failed: its job is dropped
  EXPECT_EQ(lp.scratch.Read("calls"), "");
}

// Two failures and then a success give two trap calls but three runs of lp. SubmitOpenJob builds
// the PrintJob once, outside the retry, and each SubmitJob starts again at its first byte, so the
// three recorded jobs are identical and complete.
TEST(PrintQueue, AFailedLpGoesToTheTrapAndTheWholeJobIsSentAgain) {
  StandInLp lp;
  lp.scratch.Write("fail", "2\n");
  Console console;
  console.printerTrap = RecordingTrap;
  trapCalls.clear();
  PrintTwoLines(console, "lp:");
  EXPECT_EQ(trapCalls, (std::vector<int>{24, 24}));
  EXPECT_EQ(lp.scratch.Read("calls"),
            "|-t|Brisvane worksheet\n|-t|Brisvane worksheet\n|-t|Brisvane worksheet\n");
  std::string job = "Worksheet\r\n\f\r\n<end>\n";
  EXPECT_EQ(lp.scratch.Read("jobs"), job + job + job);
}

// With no trap set, WithRetry rethrows the first failure, so each case ends in a RunError after
// one attempt.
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
    // An empty directory as the whole PATH leaves execvp nothing to find.
    EnvGuard path("PATH", c.installed ? std::getenv("PATH") : empty.path.c_str());
    Console console;
    console.printer = PrinterPortFor({"lp:"});
    PrinterOpen(console);
    PrinterSend(console, std::string(c.jobBytes, 'x'));
    try {
      PrinterEndJob(console);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const RunError& error) {
      EXPECT_EQ(error.number, kErrDeviceTimeout) << c.what;
      // The wording differs from case to case, so just the mention of lp is checked.
      EXPECT_NE(error.detail.find("lp"), std::string::npos) << error.detail;
    }
    // The exception left PrinterEndJob before its own PrinterClose, so the job is still open here
    // and has to be dropped.
    PrinterClose(console);
  }
}

std::string standInDirectory;
// Mends the cause of the failure before returning. The next fork inherits the changed PATH, and
// execvp searches it afresh; the system directories stay on it for the commands a script runs.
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
  PrintTwoLines(console, "lp:");
  EXPECT_EQ(trapCalls, (std::vector<int>{24}));
  EXPECT_EQ(lp.scratch.Read("jobs"), "Worksheet\r\n\f\r\n<end>\n");
}

// The render runs for both kinds of queue and is told which by `pdf`. The title therefore changes
// in all three cases, while the document and the paper change for "lp:" alone. The expected words
// also fix their order: queue, title, then options.
TEST(PrintQueue, LpRawKeepsTheBytesAndLpMakesThemAPdfJob) {
  struct Case {
    const char* setting;
    const char* calls;
    const char* job;
  };
  for (const Case& c : {Case{"lp-raw:", "|-t|the title|-o|raw\n", "Worksheet\r\n\f\r\n<end>\n"},
                        Case{"lp-raw:office", "|-d|office|-t|the title|-o|raw\n", "Worksheet\r\n\f\r\n<end>\n"},
                        Case{"lp:office",
                             "|-d|office|-t|the title|-o|media=A4|-o|document-format=application/pdf\n",
                             "PDF OF Worksheet\r\n\f\r\n<end>\n"}}) {
    StandInLp lp;
    Console console;
    console.printer = PrinterPortFor({c.setting});
    // PortQueue points into the port itself, so the render has to be installed after the port is
    // assigned.
    PortQueue(console.printer)->render = [](PrintJob& job, bool pdf) {
      if (pdf) job.document = "PDF OF " + job.document;
      if (pdf) job.media = "A4";
      job.title = "the title";
    };
    PrinterOpen(console);
    PrinterLine(console, "Worksheet");
    PrinterSend(console, "\f\r\n");
    PrinterEndJob(console);
    EXPECT_EQ(lp.scratch.Read("calls"), c.calls) << c.setting;
    EXPECT_EQ(lp.scratch.Read("jobs"), c.job) << c.setting;
  }
}

// While the job is held, PrinterOpen finds it open and keeps its bytes, and PrinterEndJob neither
// submits nor clears it. The two sheets thus run together as "one\r\ntwo\r\n" in a single run of
// lp.
TEST(PrintQueue, AHeldJobTakesSeveralWorksheetsAndIsHandedOverOnce) {
  StandInLp lp;
  Console console;
  console.printer = PrinterPortFor({"lp-raw:"});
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
  // Dropping the job already ended the hold, so this release returns at once and `calls` still
  // shows the one earlier run.
  PrinterReleaseJob(console);
  EXPECT_EQ(lp.scratch.Read("calls"), "|-t|Brisvane worksheet|-o|raw\n");
}

// Checks the two sources of a reason: the errno sent back through the report pipe when the exec
// fails, and the first line of lp's standard error when it ran but ended with a bad status.
TEST(PrintQueueFaults, LpsFailuresGiveTheirReasons) {
  ScratchDir scratch;
  {
    ScratchDir empty;
    EnvGuard path("PATH", empty.path.c_str());
    Console console;
    console.printer = PrinterPortFor({"lp:"});
    PrinterOpen(console);
    PrinterLine(console, "x");
    EXPECT_EQ(FailureReason([&] { PrinterEndJob(console); }), "lp: not found");
  }
  {
    // An lp that says why it fails: its first line is the reason.
    scratch.Write("lp", "#!/bin/sh\ncat >/dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    // Without the execute permission execvp would not run the script.
    chmod(scratch.File("lp").c_str(), 0755);
    EnvGuard path("PATH", (scratch.path + ":/usr/bin:/bin").c_str());
    Console console;
    console.printer = PrinterPortFor({"lp:nowhere"});
    PrinterOpen(console);
    PrinterLine(console, "x");
    EXPECT_EQ(FailureReason([&] { PrinterEndJob(console); }),
              "lp: The printer or class does not exist.");
  }
}

// The three bytes of "x\r\n" fit into the pipe, so the input is closed at once and the wait for
// the exit is all that remains until the deadline, 1 x 1000 ms after the start.
TEST(PrintQueueFaults, AnLpThatHangsIsEndedAtTheTimeLimit) {
  ScratchDir scratch;
  // With `exec`, sleep takes over the shell's process, so the SIGKILL sent to lp's pid ends the
  // sleep itself and leaves no child of the shell running.
  scratch.Write("lp", "#!/bin/sh\nexec sleep 30\n");
  chmod(scratch.File("lp").c_str(), 0755);
  EnvGuard path("PATH", (scratch.path + ":/usr/bin:/bin").c_str());
  Console console;
  console.printer = PrinterPortFor({"lp:", 1});
  EXPECT_EQ(console.printer.timeLimit, 1);
  PrinterOpen(console);
  PrinterLine(console, "x");
  EXPECT_EQ(FailureReason([&] { PrinterEndJob(console); }), "lp did not finish within 1 s");
}

}  // namespace
}  // namespace brisvane
