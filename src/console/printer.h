// The printer port: a byte sink (printer_device.h), opened for appending
// when a worksheet starts and closed when it ends; or the system's print
// queue (print_queue.h), which hands each job to the `lp` command, as a PDF
// (through the queue's `render`, which the worksheet layer installs) or as
// the printer's bytes themselves; or bytes kept for the caller. The
// environment names the port (printer_environment.h). A job
// is one worksheet, or a run of them held together (a RIN list). Lines end
// in CR LF; the line width puts a line end after that many characters.
//
// A failure reported as ENOSPC (the parallel printer's "out of paper") is
// error 27, any other failure error 24: a device that cannot be opened, a
// pipe with no reader (opening it waits about a second, never for ever) or
// whose reader has gone (never a SIGPIPE), a device that takes nothing
// within the printer's time limit, an `lp` that cannot be started, fails or
// does not finish within the time limit (it is then killed). The reason, in
// the system's words, is kept in `fault`; both errors go to the console's
// printer trap and the failed operation is then carried out again: what the
// printer did not take is sent, so that no byte is lost or sent twice, even
// after a write that put out part of a line before it failed (for the print
// queue, the whole job is handed over again). The trap may instead give up
// by throwing PrinterGivenUp. A printer file that reaches the process's
// file size limit (EFBIG) is error 61, which is not retried. While the port
// waits on the device or on `lp`, the terminal's keys are read, so that
// Ctrl+C ends the program.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "base/cp437.h"
#include "base/runerror.h"
#include "console/print_queue.h"
#include "console/printer_device.h"

namespace brisvane {

struct Console;

// Thrown by a printer trap when the user gives up the printing: the
// worksheet, and the rest of its job, are abandoned.
struct PrinterGivenUp {};

// The default of the printer's time limit, in seconds.
constexpr int kPrinterTimeLimit = 60;

// The port's bytes kept for its caller (the batch mode) in `job`; no
// device is used.
struct PrinterKept {};

// What the port sends to: a device or file, the print queue, or kept bytes.
using PrinterKind = std::variant<PrinterDevice, PrintQueue, PrinterKept>;

// The printer port and the state of the line being printed.
struct PrinterPort {
  PrinterKind kind;                 // a device (/dev/lp0) unless made otherwise
  std::string job;                  // a print queue job's bytes, or the kept ones
  std::string fault;                // the reason of the latest failure
  int timeLimit = kPrinterTimeLimit;  // seconds for lp, or for a device to
                                      // take any output
  bool utf8 = false;                // text (not codes) goes out as UTF-8
  // To a terminal (the batch mode's standard output): text and codes alike
  // go out through this, so that no code acts on the terminal; nullptr: as
  // set by `utf8`.
  std::string (*terminalText)(std::string_view) = nullptr;
  int lineWidth = 80;               // characters before a forced line end
  int column = 0;                   // characters on the current line
};

// The port's device, or nullptr when it sends elsewhere.
inline PrinterDevice* PortDevice(PrinterPort& port) {
  return std::get_if<PrinterDevice>(&port.kind);
}
inline const PrinterDevice* PortDevice(const PrinterPort& port) {
  return std::get_if<PrinterDevice>(&port.kind);
}

// The port's print queue, or nullptr when it sends elsewhere.
inline PrintQueue* PortQueue(PrinterPort& port) { return std::get_if<PrintQueue>(&port.kind); }

// Whether the port keeps its bytes for its caller.
inline bool PortKeeps(const PrinterPort& port) {
  return std::holds_alternative<PrinterKept>(port.kind);
}

// Makes the worksheets that follow one print queue job, until
// PrinterReleaseJob hands it over (through the trap and again, whole, after
// a failure) or PrinterDropJob drops it. Nothing for a device.
void PrinterHoldJob(Console& console);
void PrinterReleaseJob(Console& console);
void PrinterDropJob(Console& console);

// Opens the device for appending (a file that does not exist is created,
// except under /dev), or starts an empty print queue job. Failures go
// through the printer trap and are retried.
void PrinterOpen(Console& console);

// Ends the output of one worksheet: the print queue job, unless held, is
// handed to `lp` (through the trap and again, whole, after a failure); then
// the port is closed.
void PrinterEndJob(Console& console);

// Closes the device; a print queue job not yet ended and not held is
// dropped; kept bytes stay. The column starts again.
// Never fails.
void PrinterClose(Console& console);

// Sets the line width (WIDTH of the printer): after that many characters on
// one line a CR LF is sent.
void PrinterSetWidth(Console& console, int width);

// Sends bytes as they are (as UTF-8 with `utf8`, see Cp437TextToUtf8),
// with the line width applied: a CR starts a new line; bytes below 32
// other than CR take no column.
void PrinterSend(Console& console, std::string_view bytes);

// Sends printer codes: raw bytes that take no column on the paper and are
// never broken by the line width (to a terminal, as its text).
void PrinterSendCodes(Console& console, std::string_view bytes);

// Sends a text and CR LF; after a failure the line is sent again from the
// first byte the printer did not take.
void PrinterLine(Console& console, std::string_view text);

// PrinterLine for a port that keeps its bytes (the batch mode's, not to a
// terminal), done inline when the text fits on the line: true. False, with
// nothing done, for every other line and port, which PrinterLine sends.
inline bool PrinterLineIntoKeptJob(PrinterPort& port, std::string_view text) {
  if (!PortKeeps(port) || port.terminalText != nullptr) return false;
  if (port.lineWidth > 0 && size_t(port.column) + text.size() > size_t(port.lineWidth)) {
    return false;  // a forced line end is the port's to make
  }
  const size_t start = port.job.size();
  port.job.append(text);
  port.job.push_back('\r');
  port.job.push_back('\n');
  port.column = 0;
  if (port.utf8) Cp437TextToUtf8InPlace(port.job, start);
  return true;
}

// The job's bytes, when the port's text goes straight into them (the bytes
// the batch mode keeps, or a print queue job being made; not to a
// terminal) and the current line is empty; else nullptr. Whole lines of
// text, each ending in CR LF and none longer than the line width, may then
// be appended to them directly, as PrinterLine would send them, and handed
// to PrinterLinesAppended.
std::string* PrinterJobForLines(Console& console);

// The lines appended to the job from `from` on (see PrinterJobForLines)
// take the port's encoding: UTF-8 with `utf8`.
void PrinterLinesAppended(Console& console, size_t from);

}  // namespace brisvane
