#include "worksheet/output.h"

#include <cerrno>

#include "base/runerror.h"
#include "base/text.h"
#include "console/printer.h"
#include "files/dos_paths.h"
#include "files/system_error.h"
#include "paf/records.h"

namespace brisvane {
namespace {

// A worksheet never goes into a file of the database, however the printer
// was named (it comes from the environment): RunError 70.
void RefuseDatabaseFile(const WriteGate& gate, const std::string& device) {
  if (IsGuardedHost(gate, device)) {
    throw RunError{kErrPermissionDenied, device + ": " + gate.reason, EACCES, kCannotWrite};
  }
}

}  // namespace

void OpenOutput(LineOutput& out, const DriveMap& drives, const WorksheetSettings& settings,
                std::string_view databaseDir, KeptBytes* keptBytes, DosFile* listFile, std::string_view sourceFile) {
  Console& console = out.console;
  switch (settings.outputTarget) {
    case OutputTarget::kPrinter: {
      // The batch mode keeps the printer's bytes and checks its output once.
      // The device is a host path.
      if (const PrinterDevice* device = PortDevice(console.printer)) {
        RefuseDatabaseFile(DatabaseWriteGate(drives, databaseDir, sourceFile), device->path);
      }
      OpenPrinterOutput(out.destination.emplace<PrinterOutput>(console), settings);
      break;
    }
    case OutputTarget::kFile:
    {
      // The batch mode keeps the bytes and opens its output itself; a RIN
      // list's file, once open, is not looked up or checked again.
      // (The gate is made only for a file that is opened: a batch's
      // worksheets make none.)
      const bool opens = keptBytes == nullptr && (listFile == nullptr || listFile->fd < 0);
      FileOutput& file = out.destination.emplace<FileOutput>(console);
      if (opens) {
        const WriteGate gate = DatabaseWriteGate(drives, databaseDir, sourceFile);
        OpenFileOutput(file, settings, &gate, keptBytes, listFile);
      } else {
        OpenFileOutput(file, settings, nullptr, keptBytes, listFile);
      }
    }
      break;
    default:
      out.destination.emplace<ScreenOutput>(console);
  }
}

}  // namespace brisvane
