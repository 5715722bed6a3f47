// The database check and the research list of a generated database of
// 32,767 individuals, against the I/O the check cannot do without: reading
// the four data files once.
//   build/brisvane_bench --benchmark_filter='Check|Missing'
// The whole process against the I/O floor program is measured from outside
// (see doc/performance.md).
#include <benchmark/benchmark.h>

#include <string>

#include "large_database.h"
#include "files/dos_file.h"
#include "pafmake/pafmake.h"
#include "research/check.h"
#include "research/missing.h"

namespace brisvane {
namespace {

const TempDatabase& ResearchDatabase() {
  static const TempDatabase database = MakeTempDatabase(MakeLargeDescription(32767).description);
  return database;
}

void BM_Check32767(benchmark::State& state) {
  const std::string& dir = ResearchDatabase().dir;
  for (auto _ : state) {
    CheckReport report = CheckDatabase(OpenDatabase(dir));
    benchmark::DoNotOptimize(report.lines.data());
    state.counters["lines"] = double(report.lines.size());
  }
}
BENCHMARK(BM_Check32767)->Unit(benchmark::kMillisecond);

void BM_Missing32767(benchmark::State& state) {
  const std::string& dir = ResearchDatabase().dir;
  for (auto _ : state) {
    std::vector<int32_t> skipped;
    std::vector<MissingRow> rows = ResearchList(OpenDatabase(dir), {}, skipped);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_Missing32767)->Unit(benchmark::kMillisecond);

// The floor: the four files read whole once.
void BM_CheckIoFloor32767(benchmark::State& state) {
  const std::string& dir = ResearchDatabase().dir;
  for (auto _ : state) {
    for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"}) {
      benchmark::DoNotOptimize(ReadWholeFile(dir + name));
    }
  }
}
BENCHMARK(BM_CheckIoFloor32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brisvane
