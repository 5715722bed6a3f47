// The printer as the environment names it: a device path, a PDF queue or a
// raw one, and the time limit.
#include "console/printer_environment.h"

#include <gtest/gtest.h>

#include "testsupport/guards.h"

namespace brisvane {
namespace {

TEST(PrinterEnvironment, ADevicePathStaysADevice) {
  for (const char* setting : {"/dev/lp0", "/tmp/printer.out", "lpt1", "lp"}) {
    EnvGuard printer("BRISVANE_PRINTER", setting);
    PrinterPort port = PrinterPortFromEnvironment();
    ASSERT_NE(PortDevice(port), nullptr) << setting;
    EXPECT_EQ(PortDevice(port)->path, setting);
  }
}

TEST(PrinterEnvironment, TheValuesNameTheKindTheQueueAndTheTimeLimit) {
  struct Case {
    const char* printer;
    const char* timeout;
    bool queue, pdf;
    const char* named;  // the device's path or the queue's name
    int timeLimit;
  };
  for (const Case& c : {Case{"", "", false, false, "/dev/lp0", 60},
                        Case{"lp:", "5", true, true, "", 5},
                        Case{"lp:office", "0", true, true, "office", 60},
                        Case{"lp-raw:", "x", true, false, "", 60},
                        Case{"lp-raw:dotmatrix", "2", true, false, "dotmatrix", 2},
                        Case{"/tmp/printer.out", "-3", false, false, "/tmp/printer.out", 60}}) {
    SCOPED_TRACE(c.printer);
    PrinterPort port = PrinterPortFor({c.printer, c.timeout});
    EXPECT_EQ(port.timeLimit, c.timeLimit);
    if (!c.queue) {
      ASSERT_NE(PortDevice(port), nullptr);
      EXPECT_EQ(PortDevice(port)->path, c.named);
      continue;
    }
    const PrintQueue* queue = PortQueue(port);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->queue, c.named);
    EXPECT_EQ(queue->pdf, c.pdf);
    EXPECT_EQ(queue->name, c.printer);
  }
}

TEST(PrinterEnvironment, TheTwoVariablesAreReadAsSet) {
  EnvGuard printer("BRISVANE_PRINTER", "lp:office");
  EnvGuard limit("BRISVANE_PRINTER_TIMEOUT", "7");
  const PrinterEnvironment environment = ReadPrinterEnvironment();
  EXPECT_EQ(environment.printer, "lp:office");
  EXPECT_EQ(environment.timeout, "7");
  EXPECT_EQ(PrinterPortFromEnvironment().timeLimit, 7);
}

}  // namespace
}  // namespace brisvane
