// The printer as the environment names it: a device path, a PDF queue or a
// raw one, and the time limit.
#include "console/printer_environment.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

TEST(PrinterEnvironment, ADevicePathStaysADevice) {
  for (const char* setting : {"/dev/lp0", "/tmp/printer.out", "lpt1", "lp"}) {
    PrinterPort port = PrinterPortFor({setting});
    ASSERT_NE(PortDevice(port), nullptr) << setting;
    EXPECT_EQ(PortDevice(port)->path, setting);
  }
}

TEST(PrinterEnvironment, TheValuesNameTheKindTheQueueAndTheTimeLimit) {
  struct Case {
    const char* printer;
    int timeout;
    bool queue, pdf;
    const char* named;  // the device's path or the queue's name
    int timeLimit;
  };
  for (const Case& c : {Case{"", 0, false, false, "/dev/lp0", 60},
                        Case{"lp:", 5, true, true, "", 5},
                        Case{"lp:office", 0, true, true, "office", 60},
                        Case{"lp-raw:", -1, true, false, "", 60},
                        Case{"lp-raw:dotmatrix", 2, true, false, "dotmatrix", 2},
                        Case{"/tmp/printer.out", -3, false, false, "/tmp/printer.out", 60}}) {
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

}  // namespace
}  // namespace brisvane
