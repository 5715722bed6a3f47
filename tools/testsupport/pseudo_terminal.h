// Test helper: a pseudo-terminal for an output that is a terminal. The
// program writes to `path` (the terminal's side); the test reads back what
// the terminal got, and checks that no byte of it would act on one.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace brisvane {

// A pseudo-terminal, closed with the helper. `path` is empty when the
// system gave none (the test is then skipped).
struct PseudoTerminal {
  int master = -1;
  std::string path;
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return;
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr) return;
    path = ptsname(master);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() {
    if (master >= 0) close(master);
  }

  // What the terminal got so far: read until nothing more comes for 200 ms.
  std::string Shown() const {
    std::string shown;
    char bytes[512];
    for (;;) {
      pollfd ready{master, POLLIN, 0};
      if (poll(&ready, 1, 200) <= 0) break;
      const ssize_t got = read(master, bytes, sizeof bytes);
      if (got <= 0) break;
      shown.append(bytes, size_t(got));
    }
    return shown;
  }
};

// The first byte of `shown` that would act on a terminal (a control byte
// other than CR, LF and FF, a raw C1 byte or a C1 control in UTF-8), as its
// offset; npos when there is none.
inline size_t FirstActingByte(const std::string& shown) {
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto u = static_cast<unsigned char>(shown[i]);
    if ((u < 32 && u != '\r' && u != '\n' && u != '\f') || u == 127) return i;
    if (u == 0xc2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) < 0xa0) {
      return i;
    }
    const bool afterAscii = i == 0 || static_cast<unsigned char>(shown[i - 1]) < 0x80;
    if (u >= 0x80 && u < 0xa0 && afterAscii) return i;  // raw, not inside a character
  }
  return std::string::npos;
}

}  // namespace brisvane
