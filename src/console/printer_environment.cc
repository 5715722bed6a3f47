#include "console/printer_environment.h"

#include <cstdlib>

namespace brisvane {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

PrinterEnvironment ReadPrinterEnvironment() {
  return {Variable("BRISVANE_PRINTER"), Variable("BRISVANE_PRINTER_TIMEOUT")};
}

PrinterPort PrinterPortFor(const PrinterEnvironment& environment) {
  PrinterPort port;
  const std::string named = environment.printer.empty() ? "/dev/lp0" : environment.printer;
  const bool pdf = named.rfind("lp:", 0) == 0;
  if (pdf || named.rfind("lp-raw:", 0) == 0) {
    PrintQueue& queue = port.kind.emplace<PrintQueue>();
    queue.name = named;
    queue.queue = named.substr(pdf ? 3 : 7);
    queue.pdf = pdf;
  } else {
    PortDevice(port)->path = named;
  }
  if (!environment.timeout.empty()) {
    int seconds = std::atoi(environment.timeout.c_str());
    if (seconds > 0) port.timeLimit = seconds;
  }
  return port;
}

PrinterPort PrinterPortFromEnvironment() { return PrinterPortFor(ReadPrinterEnvironment()); }

}  // namespace brisvane
