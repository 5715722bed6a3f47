/*
 * Turns the printer setting into a port that holds a print queue or a device path, chosen by the
 * prefix.
 */
#include "console/printer_environment.h"

namespace brisvane {

PrinterPort PrinterPortFor(const PrinterEnvironment& environment) {
  PrinterPort port;
  const std::string named = environment.printer.empty() ? "/dev/lp0" : environment.printer;
  const bool pdf = named.rfind("lp:", 0) == 0;
  if (pdf || named.rfind("lp-raw:", 0) == 0) {
    PrintQueue& queue = port.kind.emplace<PrintQueue>();
    queue.name = named;
    // Drops the prefix, 3 or 7 characters: lp:office leaves office.
    queue.queue = named.substr(pdf ? 3 : 7);
    queue.pdf = pdf;
  } else {
    PortDevice(port)->path = named;
  }
  if (environment.timeout > 0) port.timeLimit = environment.timeout;
  return port;
}

}  // namespace brisvane
