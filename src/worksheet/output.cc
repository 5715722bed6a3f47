#include "worksheet/output.h"

#include "base/runerror.h"
#include "base/text.h"
#include "paf/records.h"

namespace brisvane {
namespace {

// A worksheet never goes into a file of the database, however the output
// was named (the printer comes from the environment): RunError 70.
void RefuseDatabaseFile(const WorksheetSettings& settings, std::string_view path) {
  if (IsDatabaseFile(TrimRight(settings.databaseDir), path)) {
    throw RunError{kErrPermissionDenied,
                   std::string(path) + ": is a file of the PAF database, which is never written"};
  }
}

}  // namespace

void OpenOutput(LineOutput& out, const WorksheetSettings& settings, KeptBytes* keptBytes,
                ColourPair normal, ColourPair message) {
  Console& console = out.console;
  switch (settings.outputTarget) {
    case kOutputPrinter:
      if (!console.printer.spool) RefuseDatabaseFile(settings, console.printer.device);
      OpenPrinterOutput(out.destination.emplace<PrinterOutput>(console), settings);
      break;
    case kOutputFile:
      if (keptBytes == nullptr) RefuseDatabaseFile(settings, TrimRight(settings.outputFile));
      OpenFileOutput(out.destination.emplace<FileOutput>(console), settings, keptBytes, normal,
                     message);
      break;
    default:
      out.destination.emplace<ScreenOutput>(console);
  }
}

}  // namespace brisvane
