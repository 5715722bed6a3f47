// Test support only: printer faults set up through the device's write,
// the seam by which the port's bytes reach its descriptor.
#pragma once

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/runerror.h"
#include "console/printer.h"

namespace brisvane {

// A printer fault: write number `write` to the device (counting every write
// from 1, failed ones included) puts out only its first `partial` bytes and
// then fails with error `number` (24: the printer does not respond, as an
// I/O error; 27: out of paper, as ENOSPC).
struct PrinterFault {
  int write = 0;
  int number = kErrDeviceTimeout;
  size_t partial = 0;
};

// The faults a test sets up and the count of writes so far.
struct PrinterFaults {
  std::vector<PrinterFault> faults;
  int writes = 0;
};

// Makes the port's device write through `faults`, which must outlive the
// device's use; the port must be a device's.
inline void WriteThrough(PrinterPort& port, PrinterFaults& faults) {
  PortDevice(port)->write = [&faults](int fd, std::string_view bytes) {
    ++faults.writes;
    for (const PrinterFault& fault : faults.faults) {
      if (fault.write != faults.writes) continue;
      const size_t length = std::min(bytes.size(), fault.partial);
      DeviceWriteResult wrote =
          length > 0 ? WriteToDevice(fd, bytes.substr(0, length)) : DeviceWriteResult{};
      if (wrote.error == 0) wrote.error = fault.number == kErrOutOfPaper ? ENOSPC : EIO;
      return wrote;
    }
    return WriteToDevice(fd, bytes);
  };
}

// The reason of the printer failure (error 24) that `action` throws
// without a trap; "no failure" when it throws none.
inline std::string FailureReason(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, kErrDeviceTimeout);
    return error.detail;
  }
  return "no failure";
}

}  // namespace brisvane
