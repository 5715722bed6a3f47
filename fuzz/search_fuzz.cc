// The search form and scan on a database made from the input bytes, driven
// by keys from the input: a first byte tells how many key bytes follow, the
// rest is the database.
#include <cstdint>
#include <string>

#include "console/console.h"
#include "base/runerror.h"
#include "fuzz_support.h"
#include "paf/database.h"
#include "paf/records.h"
#include "search/scan.h"

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = FuzzDirectory();
  FuzzInput input{data, size};
  Console console;
  PushFuzzKeys(console, input.Take(size_t(input.Byte()) * 2));
  WriteFuzzDatabase(dir, input);
  IndividualRecord individual;
  int32_t rin = 0;
  try {
    Database database = OpenDatabase(DriveMap{}, dir);  // no drive mapped
    SearchIndividual(console, database, rin, {7, 1}, {14, 4}, individual);
  } catch (const RunError&) {
  } catch (const ScriptExhausted&) {
  }
  return 0;
}
