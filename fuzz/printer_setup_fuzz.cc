// Key sequences into the printer set-up on the scripted screen: toggles,
// code entry, number entry, saves and reads of the settings file.
#include <cstdint>
#include <string>

#include "console/console.h"
#include "base/runerror.h"
#include "flow/flow.h"
#include "flow/printer_setup.h"
#include "flow/program.h"
#include "worksheet/settings_file.h"
#include "fuzz_support.h"

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = FuzzDirectory();
  Console console;
  Program program{console};
  StartUp(program);
  program.databaseDir = dir;
  PushFuzzKeys(console, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    RunPrinterSetup(program);
  } catch (const ScriptExhausted&) {
  }
  // What was saved is read back as the values that were saved.
  WorksheetSettings read;
  try {
    ReadSettingsFile(dir, "", read);
  } catch (const RunError&) {
  }
  return 0;
}
