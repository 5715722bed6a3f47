// The GEDCOM reader on the input bytes as a file: the database it makes
// (when it is not refused) read as every operation reads one: the check,
// and the worksheet of every RIN it holds, to a file kept in memory.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/runerror.h"
#include "console/console.h"
#include "gedread/ged_database.h"
#include "paf/database.h"
#include "paf/records.h"
#include "research/check.h"
#include "worksheet/settings.h"
#include "worksheet/worksheet.h"

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GedcomDatabase gedcom = ReadGedcomDatabase(bytes, "FUZZ.GED");
  if (gedcom.refusal != GedcomRefusal::kNone) return 0;
  try {
    CheckDatabase(OpenMemoryDatabase("", gedcom.files));
  } catch (const RunError&) {
  }
  Database database = OpenMemoryDatabase("", gedcom.files);
  WorksheetSettings settings;
  settings.individualCount = ReadRecordCount(database, kIndividualsFile);
  settings.marriageCount = ReadRecordCount(database, kMarriagesFile);
  settings.outputTarget = OutputTarget::kFile;
  settings.outputFile = "PRINT.DAT";
  WorksheetScratch scratch;
  for (int32_t rin = 1; rin <= settings.individualCount && rin <= 64; ++rin) {
    Console console;
    KeptBytes kept;
    WriteWorksheet(database, settings, {console, &kept}, rin, scratch);
  }
  return 0;
}
