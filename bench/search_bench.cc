// The Individual Search over a database of 32,767 people, with a surname
// that only the last of them has, beside a plain sequential read of the
// same INDIV2.DAT: the scan's time over the plain read's is the cost of
// unpacking and comparing each record.
//   build/brisvane_bench --benchmark_filter='Search|PlainRead'
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "files/dos_file.h"
#include "paf/database.h"
#include "paf/records.h"
#include "pafmake/pafmake.h"
#include "search/scan.h"

namespace brisvane {
namespace {

constexpr int kPeople = 32767;
constexpr size_t kPlainBlockRecords = 512;

// Everyone is a Lindqvist with names, a sex and two events, except the
// last, who is the only Zetterlund.
std::string ManyPeople() {
  std::string text;
  text.reserve(size_t(kPeople) * 140);
  for (int rin = 1; rin <= kPeople; ++rin) {
    text += "individual " + std::to_string(rin) + "\n  given Anna Maria\n  surname ";
    text += rin == kPeople ? "Zetterlund" : "Lindqvist";
    text += "\n  sex F\n  birth ABT 5 Jan 1890 @ Dayton, Montgomery, Ohio, USA\n"
            "  death 1 Feb 1950 @ Dayton, , Ohio\n";
  }
  return text;
}

const TempDatabase& PeopleDatabase() {
  static const TempDatabase database = MakeTempDatabase(ManyPeople());
  return database;
}

void BM_SearchFindsTheLastOf32767(benchmark::State& state) {
  const std::string& dir = PeopleDatabase().dir;
  Console console;
  IndividualRecord individual;
  for (auto _ : state) {
    PushKeys(console, "Zetterlund");
    PushKey(console, kKeyF1);
    PushKeys(console, "Y");
    int32_t rin = 0;
    Database open = OpenDatabase(DriveMap{}, dir);  // the search's one access to the database
    SearchIndividual(console, open, rin, {7, 1}, {14, 4}, individual);
    if (rin != kPeople) state.SkipWithError("the last individual was not found");
  }
}
BENCHMARK(BM_SearchFindsTheLastOf32767)->Unit(benchmark::kMillisecond);

// The same file read front to back in blocks of 512 records, nothing done
// with the bytes.
void BM_PlainReadOf32767(benchmark::State& state) {
  const std::string path = PeopleDatabase().dir + "INDIV2.DAT";
  std::vector<uint8_t> block(kPlainBlockRecords * kIndividualRecordLength);
  for (auto _ : state) {
    DosFile file = OpenForReading(DriveMap{}, path);
    uint64_t offset = 0;
    size_t got;
    while ((got = ReadAt(file, offset, block.data(), block.size())) > 0) offset += got;
    benchmark::DoNotOptimize(block.data());
    if (offset != uint64_t(kPeople + 1) * kIndividualRecordLength) {
      state.SkipWithError("short file");
    }
  }
}
BENCHMARK(BM_PlainReadOf32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brisvane
