#include "worksheet/output.h"

#include "base/runerror.h"
#include "base/text.h"
#include "console/printer.h"
#include "files/dos_paths.h"
#include "paf/records.h"

namespace brisvane {
namespace {

// A worksheet never goes into a file of the database, however the output
// was named (the printer comes from the environment): RunError 70.
void RefuseDatabaseFile(std::string_view databaseDir, std::string_view path) {
  if (IsDatabaseFile(databaseDir, path)) {
    throw RunError{kErrPermissionDenied,
                   std::string(path) + ": is a file of the PAF database, which is never written"};
  }
}

}  // namespace

void OpenOutput(LineOutput& out, const WorksheetSettings& settings, std::string_view databaseDir,
                KeptBytes* keptBytes) {
  Console& console = out.console;
  switch (settings.outputTarget) {
    case OutputTarget::kPrinter: {
      // The batch mode keeps the printer's bytes and checks its output once.
      // The device is a host path; the check takes names in code page 437.
      if (const PrinterDevice* device = PortDevice(console.printer)) {
        RefuseDatabaseFile(databaseDir, HostNameToDos(device->path));
      }
      OpenPrinterOutput(out.destination.emplace<PrinterOutput>(console), settings);
      break;
    }
    case OutputTarget::kFile:
      if (keptBytes == nullptr) RefuseDatabaseFile(databaseDir, TrimRight(settings.outputFile));
      OpenFileOutput(out.destination.emplace<FileOutput>(console), settings, keptBytes);
      break;
    default:
      out.destination.emplace<ScreenOutput>(console);
  }
}

}  // namespace brisvane
