// The printer as a device or file: a path opened for appending when a
// worksheet starts (a file that does not exist is created, except under
// /dev; a pipe that nobody reads is waited on for about a second, never for
// ever) and written without blocking, within the printer's time limit.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace brisvane {

struct Console;

// What one write to the device did: the bytes it took and, when it took
// fewer than it was given, the system's error number of the failure (0:
// none yet; EAGAIN: the device is busy).
struct DeviceWriteResult {
  size_t taken = 0;
  int error = 0;
};

// Writes what it can of `bytes` to the open descriptor `fd`.
using DeviceWrite = std::function<DeviceWriteResult(int fd, std::string_view bytes)>;

// The system's write(2), as a DeviceWrite.
DeviceWriteResult WriteToDevice(int fd, std::string_view bytes);

// A printer reached through a host path: a device, a FIFO or a file.
struct PrinterDevice {
  std::string path = "/dev/lp0";  // host path of the device or file
  int fd = -1;                    // open descriptor, -1 when closed
  bool lost = false;              // the reader went away: opened again on the next write
  DeviceWrite write = WriteToDevice;  // how bytes reach the descriptor
};

// Opens the device for appending when it is not open. Throws the
// printer's error (see printer.h).
void OpenDevice(Console& console, PrinterDevice& device);

// Writes bytes[done..] and moves `done` past every byte the device takes,
// also when a later write fails, so that a retry goes on from there. A
// device that takes nothing for `timeLimit` seconds is error 24; a pipe
// whose reader has gone is closed, to be opened again by the retry.
void WriteDevice(Console& console, PrinterDevice& device, int timeLimit,
                 std::string_view bytes, size_t& done);

// Closes the device; never fails.
void CloseDevice(PrinterDevice& device);

}  // namespace brisvane
