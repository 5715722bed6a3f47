// The database readers and the worksheet writer on a database made from the
// input bytes: the worksheet of every RIN the individual file holds (and of
// RIN 0 and of the one past the last), to the screen, the printer or a file
// as the input's first byte chooses.
#include <cstdint>
#include <string>

#include "console/console.h"
#include "base/runerror.h"
#include "fuzz_support.h"
#include "paf/database.h"
#include "paf/records.h"
#include "worksheet/settings.h"
#include "worksheet/worksheet.h"

using namespace brisvane;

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
  settings.outputFile = dir + "PRINT.DAT";
  settings.printNotes = (flags & 1) == 0;
  settings.compressed = (flags & 2) != 0;
  settings.topMargin = flags >> 4;
  settings.paperHeight = static_cast<int16_t>(20 + (flags & 0x0C));
  settings.outputTarget = static_cast<OutputTarget>(flags % 3);
  // Every RIN the header counts, as far as the file holds records.
  int64_t last = RecordsIn(database, kIndividualsFile, kIndividualRecordLength) - 1;
  if (last > settings.individualCount) last = settings.individualCount;
  WorksheetScratch scratch;
  for (int32_t rin = 0; rin <= last + 1; ++rin) {
    Console console;
    console.printer.kind = PrinterDevice{.path = "/dev/null"};
    KeptBytes kept;
    WriteWorksheet(database, settings,
                   {console, settings.outputTarget == OutputTarget::kFile ? &kept : nullptr}, rin,
                   scratch);
  }
  return 0;
}
