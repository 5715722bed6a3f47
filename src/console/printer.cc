#include "console/printer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "console/console.h"
#include "console/runerror.h"

namespace brisvane {
namespace {

int PrinterErrorNumber(int err) {
  if (err == EFBIG) return kErrDiskFull;  // a printer file at the size limit
  return err == ENOSPC ? kErrOutOfPaper : kErrDeviceTimeout;
}

RunError PrinterFailure(const PrinterPort& port, int err) {
  return RunError{PrinterErrorNumber(err),
                  "printer " + port.device + ": " + std::strerror(err)};
}

// Runs `operation` until it succeeds; a printer failure goes to the trap
// (which tells the user and waits for a key) before the next try.
template <typename Operation>
void WithRetry(Console& console, Operation operation) {
  for (;;) {
    try {
      operation();
      return;
    } catch (const RunError& error) {
      bool recoverable = error.number == kErrDeviceTimeout ||
                         error.number == kErrOutOfPaper;
      if (!recoverable || console.printerTrap == nullptr) throw;
      console.printerTrap(console, error.number);
    }
  }
}

// The fault a test set up for write number `write`, or none.
const PrinterFault* FaultAt(const PrinterPort& port, int write) {
  for (const PrinterFault& fault : port.faults) {
    if (fault.write == write) return &fault;
  }
  return nullptr;
}

// Writes bytes[done..] and moves `done` past every byte the device takes,
// also when a later write fails, so that a retry goes on from there.
void WriteBytes(PrinterPort& port, std::string_view bytes, size_t& done) {
  if (port.fd < 0) throw RunError{kErrDeviceTimeout, "printer not open"};
  while (done < bytes.size()) {
    size_t length = bytes.size() - done;
    const PrinterFault* fault = FaultAt(port, ++port.writes);
    if (fault != nullptr) length = std::min(length, fault->partial);
    ssize_t n = length == 0 ? 0 : ::write(port.fd, bytes.data() + done, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw PrinterFailure(port, errno);
    }
    done += static_cast<size_t>(n);
    if (fault != nullptr) {
      throw RunError{fault->number, "printer fault set up by a test"};
    }
  }
}

// The bytes that go out for `bytes` with the line width applied, and the
// column after them.
std::string Expand(std::string_view bytes, int width, int& column) {
  std::string out;
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u == '\r') {
      column = 0;
    } else if (u >= 32) {
      if (width > 0 && column >= width) {
        out += "\r\n";
        column = 0;
      }
      ++column;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace

PrinterPort PrinterPortFromEnvironment() {
  PrinterPort port;
  const char* device = std::getenv("BRISVANE_PRINTER");
  if (device != nullptr && *device != '\0') port.device = device;
  return port;
}

void PrinterOpen(Console& console) {
  WithRetry(console, [&] {
    PrinterPort& port = console.printer;
    if (port.fd >= 0) return;
    int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;
    if (port.device.rfind("/dev/", 0) != 0) flags |= O_CREAT;
    int fd = ::open(port.device.c_str(), flags, 0644);
    if (fd < 0) throw PrinterFailure(port, errno);
    port.fd = fd;
    port.column = 0;
  });
}

void PrinterClose(Console& console) {
  PrinterPort& port = console.printer;
  port.column = 0;
  if (port.held) return;
  if (port.fd >= 0) ::close(port.fd);
  port.fd = -1;
}

void PrinterSetWidth(Console& console, int width) {
  console.printer.lineWidth = width;
}

void PrinterSend(Console& console, std::string_view bytes) {
  PrinterPort& port = console.printer;
  int column = port.column;
  const std::string out = Expand(bytes, port.lineWidth, column);
  size_t done = 0;
  WithRetry(console, [&] { WriteBytes(console.printer, out, done); });
  port.column = column;
}

void PrinterSendCodes(Console& console, std::string_view bytes) {
  size_t done = 0;
  WithRetry(console, [&] { WriteBytes(console.printer, bytes, done); });
}

void PrinterLine(Console& console, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  PrinterSend(console, line);
}

}  // namespace brisvane
