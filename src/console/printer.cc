#include "console/printer.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "base/cp437.h"
#include "base/runerror.h"
#include "console/console.h"
#include "console/terminal_text.h"
#include "console/printer_wait.h"

namespace brisvane {
namespace {

// Runs `operation` until it succeeds; a printer failure goes to the trap
// (which tells the user and waits for a key, or gives up by throwing)
// before the next try.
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
      console.printer.fault = error.detail;
      console.printerTrap(console, error.number);
    }
  }
}

// Writes bytes[done..] and moves `done` past every byte the printer
// takes, also when a later write fails, so that a retry goes on from there.
// For the print queue, and for kept bytes, they join the job.
void WriteBytes(Console& console, std::string_view bytes, size_t& done) {
  PrinterPort& port = console.printer;
  if (PrinterDevice* device = PortDevice(port)) {
    WriteDevice(console, *device, port.timeLimit, bytes, done);
    return;
  }
  const PrintQueue* queue = PortQueue(port);
  if (queue != nullptr && !queue->jobOpen) throw Unanswered("printer not open");
  port.job.append(bytes.substr(done));
  done = bytes.size();
}

// Appends the bytes that go out for `bytes` with the line width applied,
// and moves `column` past them: a CR starts the line again, bytes below 32
// take no column, and a line that reaches the width gets a CR LF before
// its next character. Runs of plain characters go in one piece each.
void AppendExpanded(std::string& out, std::string_view bytes, int width, int& column) {
  if ((width <= 0 || size_t(column) + bytes.size() <= size_t(width)) &&
      FirstControlCode(bytes, 0, bytes.size()) == bytes.size()) {
    out += bytes;  // plain text that fits on the line: as it is
    column += static_cast<int>(bytes.size());
    return;
  }
  size_t at = 0;
  while (at < bytes.size()) {
    unsigned char u = static_cast<unsigned char>(bytes[at]);
    if (u < 32) {
      if (u == '\r') column = 0;
      out.push_back(bytes[at++]);
      continue;
    }
    if (width > 0 && column >= width) {
      out += "\r\n";
      column = 0;
    }
    // The plain characters that fit on the line from here.
    const size_t room = width > 0 ? size_t(width - column) : bytes.size();
    const size_t end = FirstControlCode(bytes, at, at + std::min(room, bytes.size() - at));
    out.append(bytes.data() + at, end - at);
    column += static_cast<int>(end - at);
    at = end;
  }
}

// Whether the port's bytes join its job (kept for the batch mode, or a
// print queue job being made) as they are, where nothing can fail.
bool IntoJob(const PrinterPort& port) {
  if (port.terminalText != nullptr) return false;
  if (PortKeeps(port)) return true;
  const PrintQueue* queue = std::get_if<PrintQueue>(&port.kind);
  return queue != nullptr && queue->jobOpen;
}

// The bytes of `bytes`, with the line width applied, straight onto the
// job (as UTF-8 with `utf8`).
void SendIntoJob(PrinterPort& port, std::string_view bytes) {
  const size_t start = port.job.size();
  AppendExpanded(port.job, bytes, port.lineWidth, port.column);
  if (port.utf8) Cp437TextToUtf8InPlace(port.job, start);
}

// Hands the open print queue job over (made into its document by the
// queue's `render`, when it has one).
void SubmitOpenJob(Console& console, PrintQueue& queue) {
  PrintJob job;
  job.document = console.printer.job;
  job.utf8 = console.printer.utf8;
  if (queue.render) queue.render(job, queue.pdf);
  WithRetry(console, [&] { SubmitJob(console, queue, console.printer.timeLimit, job); });
}

}  // namespace

void PrinterOpen(Console& console) {
  WithRetry(console, [&] {
    PrinterPort& port = console.printer;
    if (PrintQueue* queue = PortQueue(port)) {
      if (queue->jobOpen) return;
      port.job.clear();
      queue->jobOpen = true;
      port.column = 0;
    } else if (PrinterDevice* device = PortDevice(port)) {
      if (device->fd >= 0) return;
      OpenDevice(console, *device);
      // A device that is a terminal takes its text as the batch's standard
      // output on a terminal does: in the locale's character set, no byte
      // of a name, a note or a printer code acting on it.
      if (isatty(device->fd) == 1) port.terminalText = TerminalTextEncoder(LocaleIsUtf8());
      port.column = 0;
    }
  });
}

void PrinterHoldJob(Console& console) {
  if (PortQueue(console.printer) == nullptr) return;
  PrinterOpen(console);
  PortQueue(console.printer)->jobHeld = true;
}

void PrinterReleaseJob(Console& console) {
  PrintQueue* queue = PortQueue(console.printer);
  if (queue == nullptr || !queue->jobHeld) return;
  queue->jobHeld = false;
  if (queue->jobOpen && !console.printer.job.empty()) SubmitOpenJob(console, *queue);
  PrinterClose(console);
}

void PrinterDropJob(Console& console) {
  if (PrintQueue* queue = PortQueue(console.printer)) queue->jobHeld = false;
  PrinterClose(console);
}

void PrinterEndJob(Console& console) {
  PrintQueue* queue = PortQueue(console.printer);
  if (queue != nullptr && queue->jobOpen && !queue->jobHeld) SubmitOpenJob(console, *queue);
  PrinterClose(console);
}

void PrinterClose(Console& console) {
  PrinterPort& port = console.printer;
  port.column = 0;
  if (PrintQueue* queue = PortQueue(port)) {
    if (!queue->jobHeld) {
      queue->jobOpen = false;
      port.job.clear();
    }
  } else if (PrinterDevice* device = PortDevice(port)) {
    CloseDevice(*device);
  }
}

void PrinterSetWidth(Console& console, int width) {
  console.printer.lineWidth = width;
}

void PrinterSend(Console& console, std::string_view bytes) {
  PrinterPort& port = console.printer;
  if (IntoJob(port)) {
    SendIntoJob(port, bytes);
    return;
  }
  int column = port.column;
  std::string out;
  AppendExpanded(out, bytes, port.lineWidth, column);
  if (port.terminalText != nullptr) {
    out = port.terminalText(out);
  } else if (port.utf8) {
    Cp437TextToUtf8InPlace(out);
  }
  size_t done = 0;
  WithRetry(console, [&] { WriteBytes(console, out, done); });
  port.column = column;
}

void PrinterSendCodes(Console& console, std::string_view bytes) {
  PrinterPort& port = console.printer;
  if (IntoJob(port)) {
    port.job += bytes;
    return;
  }
  size_t done = 0;
  if (port.terminalText != nullptr) {
    const std::string shown = port.terminalText(bytes);
    WithRetry(console, [&] { WriteBytes(console, shown, done); });
    return;
  }
  WithRetry(console, [&] { WriteBytes(console, bytes, done); });
}

void PrinterLine(Console& console, std::string_view text) {
  PrinterPort& port = console.printer;
  if (PrinterLineIntoKeptJob(port, text)) return;
  if (IntoJob(port)) {
    const size_t start = port.job.size();
    if (port.lineWidth <= 0 || size_t(port.column) + text.size() <= size_t(port.lineWidth)) {
      // No byte of it can reach the width (none takes more than a column),
      // and the line end starts the next line at column 0 whatever it holds.
      port.job.append(text);
    } else {
      AppendExpanded(port.job, text, port.lineWidth, port.column);
    }
    port.job.push_back('\r');
    port.job.push_back('\n');
    port.column = 0;
    if (port.utf8) Cp437TextToUtf8InPlace(port.job, start);
    return;
  }
  std::string line(text);
  line += "\r\n";
  PrinterSend(console, line);
}

std::string* PrinterJobForLines(Console& console) {
  PrinterPort& port = console.printer;
  return IntoJob(port) && port.column == 0 ? &port.job : nullptr;
}

void PrinterLinesAppended(Console& console, size_t from) {
  if (console.printer.utf8) Cp437TextToUtf8InPlace(console.printer.job, from);
}

}  // namespace brisvane
