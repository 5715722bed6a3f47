// Worksheets of the sample database compared byte for byte with the files
// in src/worksheet/testdata/: the output file's bytes, the printer's bytes,
// and for the screen the 25 rows as they stand after writing (trailing
// blanks removed, one row a line).
//
// To regenerate the files after a deliberate change, build the sample
// (target sample_database) and run
//   BRISVANE_WRITE_GOLDEN=1 <build>/worksheet_golden_test
// then check the differences by hand before keeping them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testsupport/sheet_fixture.h"

namespace brisvane {
namespace {

const std::string kSample = BRISVANE_BINARY_DIR "/sample/";
const std::string kGoldenDir = BRISVANE_SOURCE_DIR "/src/worksheet/testdata/";

struct GoldenCase {
  const char* file;   // name under testdata/
  int32_t rin;
  OutputTarget target;
  bool compressedWithMargin;  // printer: compressed codes on, left margin 4
};

class GoldenTest : public SheetFixture, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenTest, MatchesTheGoldenFile) {
  const GoldenCase& c = GetParam();
  ASSERT_TRUE(std::filesystem::exists(kSample + "INDIV2.DAT"))
      << "the sample database is missing: build the target sample_database";
  UseDirectory(kSample);
  if (c.compressedWithMargin) {
    settings.compressed = true;
    settings.leftMargin = 4;
  }
  std::string written = Sheet(c.rin, c.target);
  const std::string path = kGoldenDir + c.file;
  const char* regenerate = std::getenv("BRISVANE_WRITE_GOLDEN");
  if (regenerate != nullptr && *regenerate != '\0' && *regenerate != '0') {
    std::ofstream(path, std::ios::binary) << written;
    GTEST_SKIP() << "wrote " << path;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_EQ(written, ReadHostFile(path)) << "differs from " << path;
}

INSTANTIATE_TEST_SUITE_P(
    Sample, GoldenTest,
    ::testing::Values(
        // Konrad: parents, two marriages, children of both, grandchildren,
        // notes over several records.
        GoldenCase{"rin1_file.txt", 1, OutputTarget::kFile, false},
        GoldenCase{"rin1_printer.bin", 1, OutputTarget::kPrinter, true},
        GoldenCase{"rin1_screen.txt", 1, OutputTarget::kScreen, false},
        // Ingrid: a woman's two marriages, a grandchild through her daughter.
        GoldenCase{"rin11_file.txt", 11, OutputTarget::kFile, false},
        GoldenCase{"rin11_printer.bin", 11, OutputTarget::kPrinter, false},
        // Konrad Jr: a child's marriage without children.
        GoldenCase{"rin7_file.txt", 7, OutputTarget::kFile, false},
        // Paul: notes running from one record into the next.
        GoldenCase{"rin9_file.txt", 9, OutputTarget::kFile, false},
        // Ebenezer: no parents, no marriage, a dual-year birth, notes; his
        // sheet fits on one screen.
        GoldenCase{"rin31_file.txt", 31, OutputTarget::kFile, false},
        GoldenCase{"rin31_printer.bin", 31, OutputTarget::kPrinter, false},
        GoldenCase{"rin31_screen.txt", 31, OutputTarget::kScreen, false}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
      std::string name = info.param.file;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace brisvane
