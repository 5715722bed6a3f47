// A GEDCOM file opened as the database: the export of the 32,767-person
// benchmark database read and made into the four files in memory, against
// the floor of reading the file once.
//   build/brisvane_bench --benchmark_filter=GedcomOpen
#include <benchmark/benchmark.h>

#include <string>

#include "files/dos_file.h"
#include "gedcom/export.h"
#include "gedread/ged_open.h"
#include "large_database.h"
#include "paf/database_image.h"
#include "pafmake/pafmake.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

// The 5.5.1 export of the benchmark database, in a file of its own.
const std::string& GedcomFile() {
  static const TempDatabase database = MakeTempDatabase(MakeLargeDescription(32767).description);
  static const std::string path = [] {
    DataProblems problems;
    const std::string text = ExportDatabase(OpenDatabase(database.dir), problems).bytes;
    const std::string file = database.dir + "large.ged";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return file;
  }();
  return path;
}

void BM_GedcomOpen32767(benchmark::State& state) {
  const std::string& path = GedcomFile();
  for (auto _ : state) {
    GedcomDatabase gedcom = ReadGedcomFile(path);
    if (gedcom.refusal != GedcomRefusal::kNone) state.SkipWithError("refused");
    benchmark::DoNotOptimize(gedcom.files);
  }
  state.counters["file_bytes"] = double(ReadHostFile(path).size());
}
BENCHMARK(BM_GedcomOpen32767)->Unit(benchmark::kMillisecond);

// The floor: the file read whole once.
void BM_GedcomOpenFloor32767(benchmark::State& state) {
  const std::string& path = GedcomFile();
  for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFile(path));
}
BENCHMARK(BM_GedcomOpenFloor32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brisvane
