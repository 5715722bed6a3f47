// The research modes as the command line runs them: the RIN list that
// --missing writes, read back by the RIN list reader of the menus' "3.  File
// input" and of --worksheet --rin-list, holds the rows' RINs in their order
// and nothing else; the check's exit status follows what it found.
#include "cli/research_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "worksheet/rinlist.h"
#include "pafmake/pafmake.h"
#include "research/missing.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

const std::string kSample = BRISVANE_BINARY_DIR "/sample/";

// Runs `run` with standard output going to /dev/null.
template <typename Run>
int Quietly(Run run) {
  std::fflush(stdout);
  int saved = dup(1);
  FILE* null = std::fopen("/dev/null", "w");
  dup2(fileno(null), 1);
  int status = run();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::fclose(null);
  return status;
}

CommandLine Line(const std::vector<std::string>& arguments) {
  CommandLine line = ParseCommandLine(arguments);
  EXPECT_EQ(line.error, "");
  return line;
}

TEST(ResearchCommand, RinListOutReadsBackInTheRowsOrder) {
  ScratchDir scratch;
  const std::string list = scratch.path + "/plan.rin";
  EXPECT_EQ(Quietly([&] {
              return RunMissing(Line({"--missing", "--limit", "7", "--rin-list-out", list, kSample}),
                                Environment{});
            }),
            0);
  std::vector<int32_t> skipped;
  std::vector<MissingRow> rows = ResearchList(OpenDatabase(kSample), {}, skipped);
  ASSERT_GT(rows.size(), 7u);
  rows.resize(7);
  std::vector<int32_t> expected;
  for (const MissingRow& row : rows) expected.push_back(row.rin);

  RinListReader reader = RinListFrom(OpenStream(list));
  std::vector<int32_t> read;
  RinListEntry entry;
  while (ReadRinListEntry(reader, entry)) {
    EXPECT_TRUE(entry.valid && !entry.empty) << entry.text;
    read.push_back(entry.rin);
  }
  EXPECT_EQ(read, expected);
}

TEST(ResearchCommand, CheckStatusFollowsTheReport) {
  // The sample's one warning: a man linked to nobody.
  EXPECT_EQ(Quietly([&] { return RunCheck(Line({"--check", kSample})); }), 1);
  TempDatabase warned = MakeTempDatabase(
      "individual 1\n given Ann\n sex F\n birth 1 Jan 1850\n death 1 Jan 1849\n");
  EXPECT_EQ(Quietly([&] { return RunCheck(Line({"--check", warned.dir})); }), 1);
  TempDatabase damaged = MakeTempDatabase(
      "individual 1\n given Ann\n sex F\n set parentsMarriageRef 7\n");
  EXPECT_EQ(Quietly([&] { return RunCheck(Line({"--check", "--format", "tsv", damaged.dir})); }),
            3);
}

}  // namespace
}  // namespace brisvane
