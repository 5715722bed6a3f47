// The printer as a device: its failures and their reasons, a FIFO that
// nobody reads or whose reader goes away.
#include "console/printer_device.h"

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

TEST(PrinterDevice, AMissingDeviceGivesTheSystemsReason) {
  ScratchDir scratch;
  Console console;
  PortDevice(console.printer)->path = scratch.File("missing/lp0");
  EXPECT_EQ(FailureReason([&] { PrinterOpen(console); }),
            scratch.File("missing/lp0") + ": No such file or directory");
}

TEST(PrinterDevice, APipeWithoutAReaderOrWhoseReaderWentIsErrorTwentyFour) {
  ScratchDir scratch;
  const std::string fifo = scratch.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Console console;
  PortDevice(console.printer)->path = fifo;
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
