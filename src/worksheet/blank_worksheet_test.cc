// The blank worksheet against its golden files, for the file and the
// printer (with compressed printing and a left margin), and its page
// breaks on a short page. The PDF's golden text is checked end to end
// (tests/e2e/blank_worksheet_test.sh).
//
// To regenerate the golden files after a deliberate change, run
//   BRISVANE_WRITE_GOLDEN=1 <build>/blank_worksheet_test
// then check the differences by hand before keeping them.
#include "worksheet/blank_worksheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testsupport/sheet_fixture.h"

namespace brisvane {
namespace {

const std::string kGoldenDir = BRISVANE_SOURCE_DIR "/src/worksheet/testdata/";

struct BlankSheetTest : SheetFixture {
  // The blank worksheet on `target`, as its destination got it.
  std::string Blank(OutputTarget target) {
    settings.outputTarget = target;
    std::filesystem::remove(PortDevice(console.printer)->path);
    std::filesystem::remove(outDir + "/PRINT.DAT");
    Database open = OpenDatabase(databaseDir);
    EXPECT_EQ(WriteBlankWorksheet(open, settings, {console, nullptr}).result,
              SheetResult::kWritten);
    return ReadHostFile(target == OutputTarget::kPrinter ? PortDevice(console.printer)->path
                                                         : outDir + "/PRINT.DAT");
  }

  void ExpectGolden(const std::string& written, const std::string& file) {
    const std::string path = kGoldenDir + file;
    const char* regenerate = std::getenv("BRISVANE_WRITE_GOLDEN");
    if (regenerate != nullptr && *regenerate != '\0' && *regenerate != '0') {
      std::ofstream(path, std::ios::binary) << written;
      GTEST_SKIP() << "wrote " << path;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(written, ReadHostFile(path)) << "differs from " << path;
  }
};

// The form does not depend on the database: an empty one serves.
constexpr const char* kEmpty = "";

TEST_F(BlankSheetTest, FileMatchesTheGoldenFile) {
  UseDescription(kEmpty);
  ExpectGolden(Blank(OutputTarget::kFile), "blank_file.txt");
}

TEST_F(BlankSheetTest, PrinterMatchesTheGoldenFile) {
  UseDescription(kEmpty);
  settings.compressed = -1;
  settings.leftMargin = 4;
  ExpectGolden(Blank(OutputTarget::kPrinter), "blank_printer.bin");
}

TEST_F(BlankSheetTest, EveryBlockStaysWholeOnAShortPage) {
  UseDescription(kEmpty);
  settings.paperHeight = 26;
  settings.bottomMargin = 2;
  settings.topMargin = 0;
  const std::vector<std::string> lines = CrLfLines(Blank(OutputTarget::kPrinter));
  // The head (12 lines) and the spouse block (7) fill the first page to
  // 19 of its 24; the first child's block of 6 goes on the next, which
  // takes three (18); the fourth child's on a third.
  std::vector<size_t> breaks;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == '\f') breaks.push_back(i);
  }
  ASSERT_EQ(breaks.size(), 3u);  // two page breaks and the closing form feed
  EXPECT_EQ(lines[breaks[0] - 1], "  Burial: ___ ____ _____ at ____________, ____________, "
                                  "____________");  // the spouse's
  for (size_t page : {breaks[0], breaks[1]}) {
    EXPECT_EQ(lines[page + 1], "");
    EXPECT_EQ(lines[page + 2], "  Child: (_) ___________________________");
  }
  EXPECT_EQ(breaks[1] - breaks[0], 1u + 3 * 6);
}

TEST_F(BlankSheetTest, FourChildrenAndOneMarriage) {
  UseDescription(kEmpty);
  const std::string text = Blank(OutputTarget::kFile);
  size_t children = 0;
  for (size_t at = text.find("Child: (_)"); at != std::string::npos;
       at = text.find("Child: (_)", at + 1)) {
    ++children;
  }
  EXPECT_EQ(children, size_t(kBlankChildren));
  EXPECT_EQ(text.find("Marriage date:"), text.rfind("Marriage date:"));
}

}  // namespace
}  // namespace brisvane
