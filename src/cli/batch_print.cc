/*
 * Hands the bytes gathered from a whole run to a print queue as one job: they are read back, then
 * sent between opening the port and ending the job. A RunError at any of these steps becomes one
 * message and false.
 */
#include "cli/batch_print.h"

#include "base/runerror.h"
#include "cli/messages.h"
#include "console/console.h"
#include "console/printer.h"
#include "console/printer_environment.h"
#include "files/memory_file.h"
#include "worksheet/print_job.h"

namespace brisvane {

bool NamesPrintQueue(const std::string& output) {
  // Position 0 ties the match to the start, so "./lp:office" remains a file.
  return output.rfind("lp:", 0) == 0 || output.rfind("lp-raw:", 0) == 0;
}

bool PrintBatchJob(const std::string& output, int timeout, DosFile& gathered,
                   const WorksheetSettings& settings, bool utf8) {
  Console console;
  console.unseen = true;
  console.printer = PrinterPortFor({output, timeout});
  console.printer.utf8 = utf8;
  try {
    const std::string bytes = gathered.fd >= 0 ? ReadAllOf(gathered) : std::string();
    if (bytes.empty()) return true;  // no worksheet was written: no job
    UsePdfPrintJobs(console, settings);
    PrinterOpen(console);
    PrinterSendCodes(console, bytes);
    PrinterEndJob(console);
  } catch (const RunError& error) {
    Complain(FailureText(error) + " (print queue " + output + ")");
    return false;
  }
  return true;
}

}  // namespace brisvane
