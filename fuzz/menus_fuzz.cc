// Key sequences into the whole program on the scripted screen, from start-up
// with a copy of the sample database to the end of the keys: every menu, the
// printer set-up, the output file prompt and the starting-individual menu.
// The database files are checked after every run: they are never changed.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "flow/flow.h"
#include "fuzz_support.h"
#include "testsupport/scratch_dir.h"

using namespace brisvane;

namespace {

const char* const kDataFiles[] = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"};

struct SampleCopy {
  std::string dir;
  std::string bytes[4];
};

// The sample database copied into the scratch directory once.
const SampleCopy& Sample() {
  static const SampleCopy copy = [] {
    SampleCopy made;
    made.dir = FuzzDirectory() + "db/";
    std::filesystem::create_directories(made.dir);
    for (int i = 0; i < 4; ++i) {
      made.bytes[i] = ReadHostFile(std::string(BRISVANE_SAMPLE_DIR "/") + kDataFiles[i]);
      if (made.bytes[i].empty()) std::abort();  // no sample database
      WriteFuzzFile(made.dir + kDataFiles[i], made.bytes[i]);
    }
    return made;
  }();
  return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SampleCopy& sample = Sample();
  // What the last run wrote (settings, output files, in the database
  // directory or in the current one) is removed.
  ClearDirectoryBut(sample.dir, {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"});
  ClearDirectoryBut(FuzzDirectory(), {"db"});
  Console console;
  console.printer.kind = PrinterDevice{.path = "/dev/null"};
  FuzzInput input{data, size};
  const bool withArgument = input.Byte() & 1;
  PushFuzzKeys(console, input.Rest());
  try {
    RunProgram(console, withArgument ? sample.dir : "");
  } catch (const ScriptExhausted&) {
  }
  PrinterClose(console);
  for (int i = 0; i < 4; ++i) {
    if (ReadHostFile(sample.dir + kDataFiles[i]) != sample.bytes[i]) __builtin_trap();
  }
  return 0;
}
