// Benchmarks of the work a user waits for: writing one worksheet (its own
// open database for the one call), and the date codec and
// name lookups that every line of a worksheet or search uses.
//   build/brisvane_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "paf/dates.h"
#include "paf/names.h"
#include "paf/records.h"
#include "pafmake/pafmake.h"
#include "worksheet/settings.h"
#include "worksheet/worksheet.h"

namespace brisvane {
namespace {

// A large family: a couple with 30 children, each married with 10
// children of their own, so one worksheet reads several hundred records.
std::string LargeFamily() {
  std::string text;
  auto person = [&](int rin, const char* given, const char* sex) {
    text += "individual " + std::to_string(rin) + "\n  given " + given +
            "\n  surname Lindqvist\n  sex " + sex +
            "\n  birth ABT 5 Jan 1890 @ Dayton, Montgomery, Ohio, USA\n"
            "  death 1 Feb 1950 @ Dayton, , Ohio\n";
  };
  person(1, "Anders", "M");
  person(2, "Maria", "F");
  int next = 3;
  int marriage = 2;
  std::string children;
  std::string families;
  for (int c = 0; c < 30; ++c) {
    int child = next++;
    int spouse = next++;
    person(child, "Karl", "M");
    person(spouse, "Elin", "F");
    children += " " + std::to_string(child);
    std::string grandchildren;
    for (int g = 0; g < 10; ++g) {
      person(next, "Nils", "M");
      grandchildren += " " + std::to_string(next++);
    }
    families += "marriage " + std::to_string(marriage++) + "\n  husband " +
                std::to_string(child) + "\n  wife " + std::to_string(spouse) +
                "\n  married 3 Jun 1911 @ Dayton\n  children" + grandchildren +
                "\n";
  }
  text += "marriage 1\n  husband 1\n  wife 2\n  married 1 May 1885 @ Dayton\n"
          "  children" + children + "\n" + families;
  return text;
}

void BM_WorksheetToFile(benchmark::State& state) {
  TempDatabase database = MakeTempDatabase(LargeFamily());
  Console console;
  WorksheetSettings settings;
  {
    Database counted = OpenDatabase(database.dir);
    settings.individualCount = ReadRecordCount(counted, kIndividualsFile);
    settings.marriageCount = ReadRecordCount(counted, kMarriagesFile);
  }
  settings.outputTarget = OutputTarget::kFile;
  settings.outputFile = database.dir + "PRINT.DAT";
  for (auto _ : state) {
    Database open = OpenDatabase(database.dir);  // one worksheet, one operation
    WorksheetScratch scratch;
    WriteWorksheet(open, settings, {console}, 1, scratch);
    std::filesystem::remove(database.dir + "PRINT.DAT");
  }
}
BENCHMARK(BM_WorksheetToFile)->Unit(benchmark::kMillisecond);

void BM_DecodeDate(benchmark::State& state) {
  const PackedDate date{0x76, 0x20, 0x95, 0x00};
  for (auto _ : state) benchmark::DoNotOptimize(DecodeDate(date));
}
BENCHMARK(BM_DecodeDate);

void BM_EncodeDate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EncodeDate("abt 5 jan 1890"));
}
BENCHMARK(BM_EncodeDate);

void BM_FindNameRecord(benchmark::State& state) {
  TempDatabase database = MakeTempDatabase(LargeFamily());
  for (auto _ : state) {
    Database open = OpenDatabase(database.dir);  // a look-up of its own
    benchmark::DoNotOptimize(FindNameRecord(open, "lindqvist"));
  }
}
BENCHMARK(BM_FindNameRecord);

}  // namespace
}  // namespace brisvane
