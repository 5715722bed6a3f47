#include "console/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/printer_wait.h"

namespace brisvane {
namespace {

// How long opening a pipe waits for a program to read it.
constexpr int kPipeOpenWaitMs = 1000;

// Opens the path without waiting on it: a pipe that nobody reads is tried
// again for about a second, then it is error 24.
int OpenPath(Console& console, const std::string& path) {
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (path.rfind("/dev/", 0) != 0) flags |= O_CREAT;
  const int64_t deadline = NowMs() + kPipeOpenWaitMs;
  for (;;) {
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd >= 0) return fd;
    int err = errno;
    if (err == EINTR) continue;
    if (err != ENXIO) throw PrinterFailure(path, err);
    if (NowMs() >= deadline) throw Unanswered(path + ": no program reads this pipe");
    Pause(console, kWaitStepMs);
  }
}

}  // namespace

DeviceWriteResult WriteToDevice(int fd, std::string_view bytes) {
  ssize_t n = ::write(fd, bytes.data(), bytes.size());
  if (n < 0) return {0, errno};
  return {static_cast<size_t>(n), 0};
}

void OpenDevice(Console& console, PrinterDevice& device) {
  if (device.fd >= 0) return;
  device.fd = OpenPath(console, device.path);
  device.lost = false;
}

void WriteDevice(Console& console, PrinterDevice& device, int timeLimit,
                 std::string_view bytes, size_t& done) {
  if (device.fd < 0 && device.lost) {
    device.fd = OpenPath(console, device.path);
    device.lost = false;
  }
  if (device.fd < 0) throw Unanswered("printer not open");
  PipeSignalIgnored ignored;
  int64_t deadline = NowMs() + int64_t(timeLimit) * 1000;
  while (done < bytes.size()) {
    const DeviceWriteResult wrote = device.write(device.fd, bytes.substr(done));
    done += wrote.taken;
    if (wrote.taken > 0) deadline = NowMs() + int64_t(timeLimit) * 1000;
    const int err = wrote.error;
    if (err == 0 || err == EINTR) continue;
    if (err == EAGAIN) {  // the device is busy: wait, within the limit
      if (NowMs() >= deadline) {
        throw Unanswered(device.path + ": takes no output (" + std::to_string(timeLimit) + " s)");
      }
      pollfd ready{device.fd, POLLOUT, 0};
      WaitOn(console, &ready, 1, kWaitStepMs);
      continue;
    }
    if (err == EPIPE) {  // the reader has gone: open anew for the retry
      ::close(device.fd);
      device.fd = -1;
      device.lost = true;
    }
    throw PrinterFailure(device.path, err);
  }
}

void CloseDevice(PrinterDevice& device) {
  if (device.fd >= 0) ::close(device.fd);
  device.fd = -1;
  device.lost = false;
}

}  // namespace brisvane
