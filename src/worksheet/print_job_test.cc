// Worksheets as PDF, read back with poppler-utils: every page shows what
// the printer prints on it, for the golden printer files and for a table of
// printer settings; print queue jobs arrive as PDF.
#include "worksheet/print_job.h"

#include <gtest/gtest.h>

#include <fstream>

#include "console/printer.h"
#include "testsupport/guards.h"
#include "testsupport/pdf_reader.h"
#include "testsupport/standin_lp.h"
#include "testsupport/sheet_fixture.h"

namespace brisvane {
namespace {

struct PrintJobTest : SheetFixture {
  std::string pdfPath = outDir + "/sheet.pdf";

  // The PDF of printer bytes, written to `pdfPath`; its title.
  std::string WritePdf(const std::string& bytes) {
    std::string title;
    std::ofstream(pdfPath, std::ios::binary) << PrinterBytesAsPdf(bytes, settings, title);
    return title;
  }

  // Every page of the PDF reads as the printer's page.
  void ExpectPagesOf(const std::string& bytes) {
    const std::string codes = settings.compressed ? "\x0f\x12" : "";
    const auto pages = PrinterPages(bytes, codes);
    ASSERT_EQ(PdfInfo(pdfPath, "Pages"), std::to_string(pages.size()));
    for (size_t page = 0; page < pages.size(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      EXPECT_EQ(TextLines(PdfPageText(pdfPath, int(page) + 1)), pages[page]);
    }
  }
};

TEST_F(PrintJobTest, TheGoldenPrinterFilesAsPdfShowTheirPages) {
  UseDirectory(BRISVANE_BINARY_DIR "/sample/");
  for (const char* name : {"rin1_printer.bin", "rin11_printer.bin", "rin31_printer.bin"}) {
    SCOPED_TRACE(name);
    const std::string golden = ReadHostFile(BRISVANE_SOURCE_DIR "/src/worksheet/testdata/" + std::string(name));
    settings.compressed = golden.find('\x0f') != std::string::npos;
    WritePdf(golden);
    ExpectPagesOf(golden);
    EXPECT_EQ(PdfInfo(pdfPath, "Title").rfind("Worksheet for ", 0), 0u);
  }
}

TEST_F(PrintJobTest, EachPrinterSettingIsLaidOutAsThePrinterPrintsIt) {
  struct Case {
    const char* name;
    bool compressed;
    int16_t top, bottom, left, height;
    bool notes;
    int32_t rin;
    int pages;
  };
  const Case cases[] = {
      {"compressed off", false, 6, 6, 0, 66, true, 1, 2},
      {"compressed on", true, 6, 6, 0, 66, true, 1, 2},
      {"margins", true, 2, 3, 10, 66, true, 1, 2},
      {"a short paper breaks the sheet", true, 3, 3, 4, 24, true, 1, 7},
      {"notes off", false, 6, 6, 0, 66, false, 31, 1},
      {"notes on", false, 6, 6, 0, 66, true, 31, 1},
  };
  UseDirectory(BRISVANE_BINARY_DIR "/sample/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.compressed = c.compressed;
    settings.topMargin = c.top;
    settings.bottomMargin = c.bottom;
    settings.leftMargin = c.left;
    settings.paperHeight = c.height;
    settings.printNotes = c.notes;
    const std::string bytes = Sheet(c.rin, OutputTarget::kPrinter);
    WritePdf(bytes);
    ExpectPagesOf(bytes);
    EXPECT_EQ(PdfInfo(pdfPath, "Pages"), std::to_string(c.pages));
  }
}

TEST_F(PrintJobTest, AccentedNamesBoxesAndControlGlyphsComeBackRight) {
  UseDescription(ReadHostFile(BRISVANE_SOURCE_DIR "/src/worksheet/testdata/boxes.paf.txt") +
                 "individual 4\n  given Zoë\n  surname Ab☺c♥d\n  sex F\n");
  for (int32_t rin : {1, 4}) {
    const std::string bytes = Sheet(rin, OutputTarget::kPrinter);
    const std::string title = WritePdf(bytes);
    ExpectPagesOf(bytes);
    EXPECT_EQ(title, rin == 1 ? "Worksheet for Åsa Léonie NYSTRÖM" : "Worksheet for Zoë AB☺C♥D");
  }
  EXPECT_NE(PdfPageText(pdfPath, 1).find("Zoë AB☺C♥D"), std::string::npos);
}

TEST_F(PrintJobTest, ThePaperSizeComesFromPapersizeAndTheDateFromToday) {
  UseDirectory(BRISVANE_BINARY_DIR "/sample/");
  const std::string bytes = Sheet(31, OutputTarget::kPrinter);
  for (const char* paper : {"letter", "a4"}) {
    EnvGuard size("PAPERSIZE", paper);
    WritePdf(bytes);
    EXPECT_EQ(PdfInfo(pdfPath, "Page size"),
              std::string(paper) == "letter" ? "612 x 792 pts (letter)" : "595.276 x 841.89 pts (A4)");
    EXPECT_EQ(PdfInfo(pdfPath, "CreationDate"), "Sat Mar  9 00:00:00 1996 UTC");
  }
}

TEST_F(PrintJobTest, APrintQueueJobIsHandedToLpAsOnePdfWithItsTitle) {
  StandInLp lp;
  UseDirectory(BRISVANE_BINARY_DIR "/sample/");
  const std::string raw = Sheet(31, OutputTarget::kPrinter) + Sheet(1, OutputTarget::kPrinter);
  EnvGuard printer("BRISVANE_PRINTER", "lp:office");
  console.printer = PrinterPortFromEnvironment();
  UsePdfPrintJobs(console, settings);
  settings.outputTarget = OutputTarget::kPrinter;
  PrinterHoldJob(console);  // two worksheets, one job
  WriteSheet(31);
  WriteSheet(1);
  PrinterReleaseJob(console);
  StopPdfPrintJobs(console);
  const std::string calls = ReadHostFile(lp.scratch.File("calls"));
  std::string jobs = ReadHostFile(lp.scratch.File("jobs"));
  ASSERT_EQ(std::count(calls.begin(), calls.end(), '\n'), 1) << calls;
  EXPECT_EQ(calls.rfind("|-d|office|-t|Worksheet for ", 0), 0u) << calls;
  EXPECT_NE(calls.find("|-o|document-format=application/pdf\n"), std::string::npos) << calls;
  ASSERT_EQ(jobs.substr(0, 5), "%PDF-");
  jobs.resize(jobs.size() - std::string("<end>\n").size());
  std::ofstream(pdfPath, std::ios::binary) << jobs;
  ExpectPagesOf(raw);
}

}  // namespace
}  // namespace brisvane
