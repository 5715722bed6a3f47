// The database readers and the worksheet writer on a database made from the
// input bytes: the worksheet of every RIN the header counts (up to a bound),
// to the screen, the printer and a file.
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/runerror.h"
#include "fuzz_support.h"
#include "paf/database.h"
#include "paf/records.h"
#include "worksheet/settings.h"
#include "worksheet/worksheet.h"

using namespace brisvane;

namespace {
constexpr int32_t kMostRins = 40;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = FuzzDirectory();
  FuzzInput input{data, size};
  const uint8_t flags = input.Byte();
  WriteFuzzDatabase(dir, input);

  Database database = OpenDatabase(dir);
  WorksheetSettings settings;
  try {
    settings.individualCount = ReadRecordCount(database, kIndividualsFile);
    settings.marriageCount = ReadRecordCount(database, kMarriagesFile);
  } catch (const RunError&) {
    return 0;
  }
  settings.databaseDir = dir;
  settings.outputFile = dir + "PRINT.DAT";
  settings.printNotes = (flags & 1) ? 0 : -1;
  settings.compressed = (flags & 2) ? -1 : 0;
  settings.topMargin = flags >> 4;
  settings.paperHeight = static_cast<int16_t>(20 + (flags & 0x0C));
  const int32_t last = settings.individualCount < kMostRins ? settings.individualCount : kMostRins;
  IndividualRecord individual;
  MarriageRecord marriage;
  for (int32_t rin = 0; rin <= last + 1; ++rin) {
    for (int16_t target : {kOutputScreen, kOutputPrinter, kOutputFile}) {
      Console console;
      console.printer.device = "/dev/null";
      settings.outputTarget = target;
      std::string kept;
      try {
        WriteWorksheet(console, database, settings, rin, individual, marriage, {7, 1}, {14, 4},
                       target == kOutputFile ? &kept : nullptr);
      } catch (const RunError&) {
      } catch (const ScriptExhausted&) {
      }
    }
  }
  return 0;
}
