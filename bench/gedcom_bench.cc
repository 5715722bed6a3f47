// The GEDCOM export of a database of 32,767 individuals, against the I/O
// it cannot do without: reading the four data files once and writing a
// file of the export's size once.
//   build/brisvane_bench --benchmark_filter=Gedcom
#include <benchmark/benchmark.h>

#include <string>

#include "paf/database_image.h"
#include "gedcom/export.h"
#include "files/dos_file.h"
#include "files/dos_paths.h"
#include "files/replacement.h"
#include "files/write_gate.h"
#include "pafmake/pafmake.h"

namespace brisvane {
namespace {

constexpr int kPeople = 32767;

// Couples k = 1, 2, ...: husband 2k-1, wife 2k. Couple k's son (4k-1) is
// the husband of couple 2k and its daughter (4k+2) the wife of couple
// 2k+1, so the families form a tree of generations. Every person has four
// events with four-part places; every third one has notes, some with lines
// longer than a GEDCOM line.
std::string LargeDatabase() {
  static const char* const kGiven[] = {"Anders", "Maria", "Karl", "Elin", "Nils", "Léonie",
                                       "Jakob", "Ingrid", "Sören", "Anna", "Émile", "Brita"};
  static const char* const kSurnames[] = {"Lindqvist", "Brändli", "Åkesson", "Fauré",
                                          "Nyström", "Kündig", "Müller", "Dubois"};
  static const char* const kTowns[] = {"Thalwil", "Dayton", "Malmö", "Besançon", "Horgen",
                                       "Ipswich", "Zürich", "Uppsala"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string text;
  text.reserve(size_t(kPeople) * 260);
  for (int rin = 1; rin <= kPeople; ++rin) {
    int year = 1700 + rin % 250;
    std::string place = std::string(kTowns[rin % 8]) + ", County " + std::to_string(rin % 40) +
                        ", , Country " + std::to_string(rin % 7);
    std::string date = std::to_string(1 + rin % 28) + " " + kMonths[rin % 12] + " ";
    text += "individual " + std::to_string(rin) + "\n given " + kGiven[rin % 12] + " " +
            kGiven[(rin / 12) % 12] + "\n surname " + kSurnames[(rin / 7) % 8] +
            "\n sex " + (rin % 2 == 1 ? "M" : "F") + "\n id ID" + std::to_string(rin) +
            "\n birth " + date + std::to_string(year) + " @ " + place +
            "\n christening ABT " + std::to_string(year) + " @ " + place +
            "\n death BEF " + kMonths[rin % 12] + " " + std::to_string(year + 60) + " @ " +
            place + "\n burial " + date + std::to_string(year + 60) + " @ " + place + "\n";
    if (rin % 3 == 0) {
      text += " note Notes of " + std::to_string(rin) + ": a first line of the notes.\n"
              " note+ " + std::string(rin % 9 == 0 ? 300 : 60, 'x') + "\n note a last line\n";
    }
  }
  for (int k = 1; 2 * k <= kPeople; ++k) {
    text += "marriage " + std::to_string(k) + "\n husband " + std::to_string(2 * k - 1) +
            "\n wife " + std::to_string(2 * k) + "\n married 3 Jun " +
            std::to_string(1720 + k % 250) + " @ Dayton, Montgomery, Ohio, USA\n";
    std::string children;
    if (4 * k - 1 <= kPeople) children += " " + std::to_string(4 * k - 1);
    if (4 * k + 2 <= kPeople) children += " " + std::to_string(4 * k + 2);
    if (!children.empty()) text += " children" + children + "\n";
  }
  return text;
}

const TempDatabase& Database() {
  static const TempDatabase database = MakeTempDatabase(LargeDatabase());
  return database;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  if (FileExists(DriveMap{}, path)) RemoveRegularFile({}, path);
  DosFile file = OpenForAppending({}, path);
  WriteAll(file, bytes);
}

// The export as the command does it: the database read, the text written
// a piece at a time into the file that is to replace the output, but
// without the final fsync and rename (the floor below does no fsync
// either; the unfinished file is removed).
void BM_GedcomExport32767(benchmark::State& state) {
  const std::string& dir = Database().dir;
  const std::string out = dir + "out.ged";
  for (auto _ : state) {
    DataProblems problems;
    DatabaseImage image = ReadDatabaseImage(OpenDatabase(DriveMap{}, dir), problems);
    Replacement replacement;
    BeginReplacement(replacement, {}, out);
    GedcomText text;
    text.file = &replacement.file;
    ExportImage(image, problems, text);
    if (text.failed) state.SkipWithError(text.error.detail.c_str());
  }
}
BENCHMARK(BM_GedcomExport32767)->Unit(benchmark::kMillisecond);

// The I/O floor: the four files read whole once, and as many bytes as the
// export writes written once.
void BM_GedcomIoFloor32767(benchmark::State& state) {
  const std::string& dir = Database().dir;
  DataProblems problems;
  const size_t size = ExportDatabase(OpenDatabase(DriveMap{}, dir), problems).bytes.size();
  const std::string filler(size, 'x');
  const std::string out = dir + "floor.ged";
  for (auto _ : state) {
    for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"}) {
      benchmark::DoNotOptimize(ReadWholeFile(DriveMap{}, dir + name));
    }
    WriteFile(out, filler);
  }
  state.counters["output_bytes"] = double(size);
}
BENCHMARK(BM_GedcomIoFloor32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brisvane
