// The batch mode on a large generated database (32,767 individuals, the most
// the format allows), each figure next to its baseline:
// - every worksheet to a file, as text, as the printer's bytes (--printer)
//   and as UTF-8 (--encoding utf-8), against the I/O floor: reading the four
//   data files once and writing the same bytes once ("floor_ratio");
// - the largest worksheet, against the same run with no RIN, which writes
//   nothing ("beyond_ms": the worksheet's own cost);
// - the peak memory of the program writing 1, 1,000 and every worksheet
//   ("peak_MB", the child process's maximum resident set), and writing the
//   first 100 and 1,000 as one PDF (flat in the number of sheets);
// - the largest worksheet as a PDF, against the run that writes nothing
//   ("beyond_ms"), and the first 1,000 worksheets as one PDF against the
//   same as printer text ("text_ratio"), with the PDF's size.
//   build/brisvane_bench --benchmark_filter=Batch
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/cmdline.h"
#include "large_database.h"
#include "pafmake/pafmake.h"

namespace brisvane {
namespace {

constexpr int32_t kIndividuals = 32767;

// The database, the RIN lists and the output path, made once per run.
struct BatchSetup {
  LargeDatabase description;
  TempDatabase database;
  std::string allRins;    // a RIN list of every individual not deleted
  std::string someRins;   // of the first 1,000
  std::string output;     // the batch's output file
  size_t outputSize[3] = {};  // the bytes of every worksheet, by way out
};

// A RIN list of the first `count` of `rins` (the RINs that are not deleted
// records).
std::string WriteList(const std::string& path, const std::vector<int32_t>& rins, size_t count) {
  std::ofstream out(path, std::ios::binary);
  for (size_t i = 0; i < count && i < rins.size(); ++i) out << rins[i] << "\r\n";
  return path;
}

BatchSetup& Setup() {
  static std::unique_ptr<BatchSetup> setup = [] {
    auto s = std::make_unique<BatchSetup>();
    s->description = MakeLargeDescription(kIndividuals);
    s->database = MakeTempDatabase(s->description.description);
    s->allRins = WriteList(s->database.dir + "all.rin", s->description.liveRins, kIndividuals);
    s->someRins = WriteList(s->database.dir + "some.rin", s->description.liveRins, 1000);
    s->output = s->database.dir + "out.txt";
    return s;
  }();
  return *setup;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `brisvane --worksheet ARGUMENTS` in this process.
int RunWorksheets(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "--worksheet");
  Environment environment;
  environment.today = "03-09-1996";
  return RunBatch(ParseCommandLine(arguments), environment);
}

// Runs the batch mode in this process; the output file is removed after.
int Batch(const std::vector<std::string>& arguments) {
  int status = RunWorksheets(arguments);
  std::filesystem::remove(Setup().output);
  return status;
}

// The ways out of the batch that BM_BatchAllWorksheets measures.
enum WayOut { kText = 0, kPrinterBytes = 1, kUtf8 = 2 };

std::vector<std::string> AllWorksheets(int way = kText) {
  std::vector<std::string> arguments = {"--output", Setup().output, "--rin-list",
                                        Setup().allRins, Setup().database.dir};
  if (way == kPrinterBytes) arguments.insert(arguments.begin(), "--printer");
  if (way == kUtf8) arguments.insert(arguments.begin(), {"--encoding", "utf-8"});
  return arguments;
}

// The I/O floor of the batch: each data file read whole once, and
// `outputSize` bytes (made beforehand) written to the output file in one
// write.
void IoFloor(size_t outputSize) {
  static std::string out;
  out.resize(outputSize, 'x');
  static std::vector<char> chunk(1 << 20);
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"}) {
    std::string path = Setup().database.dir + name;
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    while (read(fd, chunk.data(), chunk.size()) > 0) {
    }
    close(fd);
  }
  int fd = open(Setup().output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  for (size_t done = 0; done < out.size();) {
    ssize_t put = write(fd, out.data() + done, out.size() - done);
    if (put <= 0) break;
    done += size_t(put);
  }
  close(fd);
  std::filesystem::remove(Setup().output);
}

size_t OutputSize(int way = kText) {
  BatchSetup& s = Setup();
  if (s.outputSize[way] == 0) {
    RunWorksheets(AllWorksheets(way));
    s.outputSize[way] = std::filesystem::file_size(s.output);
    std::filesystem::remove(s.output);
  }
  return s.outputSize[way];
}

void BM_BatchAllWorksheets(benchmark::State& state) {
  const int way = static_cast<int>(state.range(0));
  const size_t size = OutputSize(way);
  double best = 1e9, bestFloor = 1e9;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    int status = RunWorksheets(AllWorksheets(way));
    best = std::min(best, Seconds(start));
    state.PauseTiming();
    std::filesystem::remove(Setup().output);
    if (status != 0) state.SkipWithError("the batch failed");
    start = Clock::now();
    IoFloor(size);
    bestFloor = std::min(bestFloor, Seconds(start));
    state.ResumeTiming();
  }
  state.counters["floor_ratio"] = best / bestFloor;
  state.counters["floor_ms"] = bestFloor * 1e3;
  state.counters["MB_written"] = double(size) / 1e6;
}
BENCHMARK(BM_BatchAllWorksheets)
    ->ArgName("way")  // 0: text, 1: --printer, 2: --encoding utf-8
    ->Arg(kText)
    ->Arg(kPrinterBytes)
    ->Arg(kUtf8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_BatchIoFloor(benchmark::State& state) {
  const size_t size = OutputSize();
  for (auto _ : state) IoFloor(size);
}
BENCHMARK(BM_BatchIoFloor)->Unit(benchmark::kMillisecond);

std::vector<std::string> OneRun(bool withRin) {
  std::vector<std::string> arguments = {"--output", Setup().output, Setup().database.dir};
  if (withRin) arguments.push_back(std::to_string(Setup().description.largestSheetRin));
  return arguments;
}

void BM_BatchLargestWorksheet(benchmark::State& state) {
  double best = 1e9, bestNone = 1e9;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    Batch(OneRun(true));
    best = std::min(best, Seconds(start));
    state.PauseTiming();
    start = Clock::now();
    Batch(OneRun(false));
    bestNone = std::min(bestNone, Seconds(start));
    state.ResumeTiming();
  }
  state.counters["beyond_ms"] = (best - bestNone) * 1e3;
  state.counters["rin"] = Setup().description.largestSheetRin;
}
BENCHMARK(BM_BatchLargestWorksheet)->Unit(benchmark::kMicrosecond);

void BM_BatchWritingNone(benchmark::State& state) {
  for (auto _ : state) Batch(OneRun(false));
}
BENCHMARK(BM_BatchWritingNone)->Unit(benchmark::kMicrosecond);

// The peak memory is that of the program itself, started as a child
// process. A child's maximum resident set counts what its parent held when
// it forked, so the program is started by a small helper process forked at
// load time, before the benchmarks grow: it reads a command line (NUL
// separated, its length first) from one pipe, runs it, and answers the exit
// status and the child's maximum resident set in kilobytes on another.
struct Spawner {
  int request = -1;  // to the helper
  int reply = -1;    // from the helper
};

bool ReadFull(int fd, void* data, size_t size) {
  auto* bytes = static_cast<char*>(data);
  for (size_t done = 0; done < size;) {
    ssize_t got = read(fd, bytes + done, size - done);
    if (got <= 0) return false;
    done += size_t(got);
  }
  return true;
}

bool WriteFull(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    ssize_t put = write(fd, bytes + done, size - done);
    if (put <= 0) return false;
    done += size_t(put);
  }
  return true;
}

[[noreturn]] void ServeSpawns(int requests, int replies) {
  for (;;) {
    uint32_t length = 0;
    if (!ReadFull(requests, &length, sizeof length)) _exit(0);
    std::string text(length, '\0');
    if (!ReadFull(requests, text.data(), length)) _exit(0);
    std::vector<char*> argv;  // the texts end in NULs
    for (size_t at = 0; at < text.size(); at += std::strlen(text.data() + at) + 1) {
      argv.push_back(text.data() + at);
    }
    argv.push_back(nullptr);
    long answer[2] = {-1, 0};
    pid_t child = fork();
    if (child == 0) {
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
      answer[0] = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      answer[1] = usage.ru_maxrss;
    }
    if (!WriteFull(replies, answer, sizeof answer)) _exit(0);
  }
}

Spawner StartSpawner() {
  int toHelper[2], fromHelper[2];
  if (pipe(toHelper) != 0 || pipe(fromHelper) != 0) return {};
  pid_t helper = fork();
  if (helper == 0) {
    close(toHelper[1]);
    close(fromHelper[0]);
    ServeSpawns(toHelper[0], fromHelper[1]);
  }
  close(toHelper[0]);
  close(fromHelper[1]);
  if (helper < 0) return {};
  return {toHelper[1], fromHelper[0]};
}

const Spawner kSpawner = StartSpawner();  // at load time, while small

// Runs a command line through the helper: false when it could not run or
// did not exit with 0; `peakKb` is its maximum resident set.
bool Spawn(const std::vector<std::string>& arguments, long& peakKb) {
  std::string text;
  for (const std::string& a : arguments) text += a + '\0';
  uint32_t length = static_cast<uint32_t>(text.size());
  long answer[2];
  if (kSpawner.request < 0 || !WriteFull(kSpawner.request, &length, sizeof length) ||
      !WriteFull(kSpawner.request, text.data(), length) ||
      !ReadFull(kSpawner.reply, answer, sizeof answer)) {
    return false;
  }
  peakKb = answer[1];
  return answer[0] == 0;
}

// The program writing the largest worksheet, the first 100, 1,000 or every
// one; with a second argument 1, as one PDF.
void BM_BatchPeakMemory(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BatchSetup& s = Setup();
  std::vector<std::string> arguments = {BRISVANE_PROGRAM, "--worksheet", "--output", s.output};
  if (state.range(1) == 1) arguments.push_back("--pdf");
  if (count == kIndividuals) {
    arguments.insert(arguments.end(), {"--rin-list", s.allRins});
  } else if (count == 1000) {
    arguments.insert(arguments.end(), {"--rin-list", s.someRins});
  } else if (count == 100) {
    arguments.insert(arguments.end(),
                     {"--rin-list", WriteList(s.database.dir + "hundred.rin", s.description.liveRins, 100)});
  }
  arguments.push_back(s.database.dir);
  if (count == 1) arguments.push_back(std::to_string(s.description.largestSheetRin));
  long peakKb = 0;
  for (auto _ : state) {
    long runPeak = 0;
    if (!Spawn(arguments, runPeak)) {
      state.SkipWithError("the program failed");
      break;
    }
    peakKb = std::max(peakKb, runPeak);
    std::filesystem::remove(s.output);
  }
  state.counters["peak_MB"] = double(peakKb) / 1024.0;
}
BENCHMARK(BM_BatchPeakMemory)
    ->Args({1, 0})
    ->Args({1000, 0})
    ->Args({kIndividuals, 0})
    ->Args({1, 1})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The largest worksheet as a PDF, against the run that writes nothing.
void BM_PdfLargestWorksheet(benchmark::State& state) {
  double best = 1e9, bestNone = 1e9;
  std::vector<std::string> one = OneRun(true), none = OneRun(false);
  one.insert(one.begin(), "--pdf");
  none.insert(none.begin(), "--pdf");
  size_t size = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    RunWorksheets(one);
    best = std::min(best, Seconds(start));
    state.PauseTiming();
    size = std::filesystem::file_size(Setup().output);
    std::filesystem::remove(Setup().output);
    start = Clock::now();
    Batch(none);
    bestNone = std::min(bestNone, Seconds(start));
    state.ResumeTiming();
  }
  state.counters["beyond_ms"] = (best - bestNone) * 1e3;
  state.counters["PDF_kB"] = double(size) / 1e3;
}
BENCHMARK(BM_PdfLargestWorksheet)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first 1,000 worksheets as one PDF, against the same as printer text.
void BM_PdfThousandWorksheets(benchmark::State& state) {
  BatchSetup& s = Setup();
  const std::vector<std::string> pdf = {"--pdf", "--output", s.output, "--rin-list", s.someRins,
                                        s.database.dir};
  const std::vector<std::string> text = {"--printer", "--output", s.output, "--rin-list",
                                         s.someRins, s.database.dir};
  double best = 1e9, bestText = 1e9;
  size_t size = 0, textSize = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    RunWorksheets(pdf);
    best = std::min(best, Seconds(start));
    state.PauseTiming();
    size = std::filesystem::file_size(s.output);
    std::filesystem::remove(s.output);
    start = Clock::now();
    RunWorksheets(text);
    bestText = std::min(bestText, Seconds(start));
    textSize = std::filesystem::file_size(s.output);
    std::filesystem::remove(s.output);
    state.ResumeTiming();
  }
  state.counters["text_ratio"] = best / bestText;
  state.counters["text_ms"] = bestText * 1e3;
  state.counters["PDF_MB"] = double(size) / 1e6;
  state.counters["text_MB"] = double(textSize) / 1e6;
}
BENCHMARK(BM_PdfThousandWorksheets)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace brisvane
