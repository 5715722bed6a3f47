// Worksheets as PDF, read back with poppler-utils: every page shows what
// the printer prints on it, for the golden printer files and for a table of
// printer settings; print queue jobs arrive as PDF.
#include "worksheet/print_job.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "console/printer.h"
#include "console/printer_environment.h"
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
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // PDF reader opens it.
    std::ofstream(pdfPath, std::ios::binary) << PrinterBytesAsPdf(bytes, settings, title);
    return title;
  }

  // Every page of the PDF reads as the printer's page, below the label a
  // page of a worksheet of several pages has; the labels found, in order.
  std::vector<std::string> ExpectPagesOf(const std::string& bytes) {
    // `settings.compressed` must still be as it was when the bytes were made and the PDF written,
    // since it decides which codes are passed on here.
    const std::string codes = settings.compressed ? "\x0f\x12" : "";
    const auto pages = PrinterPages(bytes, codes);
    std::vector<std::string> labels;
    EXPECT_EQ(PdfInfo(pdfPath, "Pages"), std::to_string(pages.size()));
    // `regex_match` needs the whole line to fit, so a line of the sheet that merely contains a RIN
    // is not taken for a label.
    const std::regex label(".* RIN [0-9]+ page [0-9]+ of [0-9]+");
    for (size_t page = 0; page < pages.size(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      std::vector<std::string> lines = TextLines(PdfPageText(pdfPath, int(page) + 1));
      // The label is only in the PDF, not in the printer bytes; left in, it would shift every line
      // of the comparison by one.
      if (!lines.empty() && std::regex_match(lines[0], label)) {
        labels.push_back(lines[0]);
        lines.erase(lines.begin());
      }
      EXPECT_EQ(lines, pages[page]);
    }
    return labels;
  }
};

TEST_F(PrintJobTest, TheGoldenPrinterFilesAsPdfShowTheirPages) {
  UseDirectory(BRISVANE_BINARY_DIR "/sample/");
  for (const char* name : {"rin1_printer.bin", "rin11_printer.bin", "rin31_printer.bin"}) {
    SCOPED_TRACE(name);
    const std::string golden = ReadHostFile(BRISVANE_SOURCE_DIR "/src/worksheet/testdata/" + std::string(name));
    // The file itself tells whether it was printed compressed: it then contains the byte 0x0f.
    // This has to be set before `WritePdf`, which lays the PDF out by it.
    settings.compressed = golden.find('\x0f') != std::string::npos;
    WritePdf(golden);
    const std::vector<std::string> labels = ExpectPagesOf(golden);
    const size_t pages = std::stoul(PdfInfo(pdfPath, "Pages"));
    // A sheet of one page has no label, so the expected number is then 0, not 1.
    EXPECT_EQ(labels.size(), pages > 1 ? pages : 0);  // every page of a longer sheet
    if (std::string(name) == "rin1_printer.bin") {
      EXPECT_EQ(labels, (std::vector<std::string>{"Konrad Emil BRÄNDLI Sr RIN 1 page 1 of 2",
                                                   "Konrad Emil BRÄNDLI Sr RIN 1 page 2 of 2"}));
    }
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
  // The last number is the page count expected. With a height of 24 and a bottom margin of 3 the
  // page limit is 21, so a block that would bring the line counter to 21 goes on the next page,
  // and RIN 1 takes 7 pages where a height of 66 gives 2.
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
    // The rounds share one `settings`, so each sets all six fields, and does so before the sheet
    // is printed and the PDF laid out.
    settings.compressed = c.compressed;
    settings.topMargin = c.top;
    settings.bottomMargin = c.bottom;
    settings.leftMargin = c.left;
    settings.paperHeight = c.height;
    settings.printNotes = c.notes;
    const std::string bytes = Sheet(c.rin, OutputTarget::kPrinter);
    WritePdf(bytes);
    ExpectPagesOf(bytes);
    // `ExpectPagesOf` compares the PDF only with the printer bytes, and would pass if the sheet
    // itself broke in the wrong places; the fixed count catches that.
    EXPECT_EQ(PdfInfo(pdfPath, "Pages"), std::to_string(c.pages));
  }
}

TEST_F(PrintJobTest, AccentedNamesBoxesAndControlGlyphsComeBackRight) {
  // In code page 437 the glyphs ☺ and ♥ have the codes 1 and 3, in the range of the control codes,
  // so this surname shows whether they survive as text. The sheet prints it in capitals, as
  // "AB☺C♥D".
  UseDescription(ReadHostFile(BRISVANE_SOURCE_DIR "/src/worksheet/testdata/boxes.paf.txt") +
                 "individual 4\n  given Zoë\n  surname Ab☺c♥d\n  sex F\n");
  for (int32_t rin : {1, 4}) {
    const std::string bytes = Sheet(rin, OutputTarget::kPrinter);
    const std::string title = WritePdf(bytes);
    ExpectPagesOf(bytes);
    EXPECT_EQ(title, rin == 1 ? "Worksheet for Åsa Léonie NYSTRÖM" : "Worksheet for Zoë AB☺C♥D");
  }
  // The file still holds the PDF of the last round, RIN 4.
  EXPECT_NE(PdfPageText(pdfPath, 1).find("Zoë AB☺C♥D"), std::string::npos);
}

TEST_F(PrintJobTest, ThePaperSizeComesFromPapersizeAndTheDateFromToday) {
  UseDirectory(BRISVANE_BINARY_DIR "/sample/");
  // The bytes are made once, outside the loop, so a difference between the two PDFs comes from the
  // paper alone.
  const std::string bytes = Sheet(31, OutputTarget::kPrinter);
  for (const char* paper : {"letter", "a4"}) {
    EnvGuard size("PAPERSIZE", paper);
    WritePdf(bytes);
    EXPECT_EQ(PdfInfo(pdfPath, "Page size"),
              std::string(paper) == "letter" ? "612 x 792 pts (letter)" : "595.276 x 841.89 pts (A4)");
    // Midnight is the fixed "T00:00:00" that `PrinterPdfLayout` puts after the day; without a
    // fixed today the time would change with each run.
    EXPECT_EQ(PdfInfo(pdfPath, "CreationDate"), "Sat Mar  9 00:00:00 1996 UTC");
  }
}

TEST_F(PrintJobTest, APrintQueueJobIsHandedToLpAsOnePdfWithItsTitle) {
  StandInLp lp;
  EnvGuard paper("PAPERSIZE", "letter");
  UseDirectory(BRISVANE_BINARY_DIR "/sample/");
  // The same two sheets in the same order as the held job below, as the reference for its pages.
  const std::string raw = Sheet(31, OutputTarget::kPrinter) + Sheet(1, OutputTarget::kPrinter);
  console.printer = PrinterPortFor({"lp:office"});
  // The port has to be set first, because the callback is installed on the queue that
  // `console.printer` has at this moment.
  UsePdfPrintJobs(console, settings);
  settings.outputTarget = OutputTarget::kPrinter;
  PrinterHoldJob(console);  // two worksheets, one job
  WriteSheet(31);
  WriteSheet(1);
  // The release hands the job over, so it must come before `StopPdfPrintJobs`; without the
  // callback the job would not become a PDF.
  PrinterReleaseJob(console);
  StopPdfPrintJobs(console);
  const std::string calls = ReadHostFile(lp.scratch.File("calls"));
  std::string jobs = ReadHostFile(lp.scratch.File("jobs"));
  // Each call of lp is one line here. This is an ASSERT because the checks below read `jobs` as a
  // single document.
  ASSERT_EQ(std::count(calls.begin(), calls.end(), '\n'), 1) << calls;
  EXPECT_EQ(calls.rfind("|-d|office|-t|Worksheet for ", 0), 0u) << calls;
  // "Letter" is what `MediaName` makes of the 612 by 792 points that PAPERSIZE asks for.
  EXPECT_NE(calls.find("|-o|media=Letter|-o|document-format=application/pdf\n"), std::string::npos)
      << calls;
  ASSERT_EQ(jobs.substr(0, 5), "%PDF-");
  EXPECT_EQ(jobs.find("/Transparency"), std::string::npos);  // no page group
  jobs.resize(jobs.size() - std::string("<end>\n").size());
  std::ofstream(pdfPath, std::ios::binary) << jobs;
  EXPECT_EQ(ExpectPagesOf(raw).size(), 2u);  // RIN 1's two pages, not RIN 31's one
}

// A raw job is the printer's bytes, titled by its first worksheet and
// passed by the queue to the printer untouched.
TEST_F(PrintJobTest, ARawPrintQueueJobIsTitledAndSentRaw) {
  StandInLp lp;
  UseDirectory(BRISVANE_BINARY_DIR "/sample/");
  const std::string bytes = Sheet(1, OutputTarget::kPrinter);
  // For this port the callback runs with `pdf` false, so it sets the title and leaves the bytes
  // alone.
  console.printer = PrinterPortFor({"lp-raw:dotmatrix"});
  UsePdfPrintJobs(console, settings);
  WriteSheet(1);
  StopPdfPrintJobs(console);
  EXPECT_EQ(lp.scratch.Read("calls"), "|-d|dotmatrix|-t|Worksheet for Konrad Emil BRÄNDLI Sr|-o|raw\n");
  EXPECT_EQ(lp.scratch.Read("jobs"), bytes + "<end>\n");
}

TEST(MediaName, CommonPapersByNameAnyOtherInPoints) {
  EXPECT_EQ(MediaName(595.276, 841.89), "A4");
  EXPECT_EQ(MediaName(612, 792), "Letter");
  EXPECT_EQ(MediaName(792, 612), "Letter");
  EXPECT_EQ(MediaName(612, 1008), "Legal");
  // B5 is the nearest paper in the table, but its width of 498.898 is 1.102 points away, just
  // outside the tolerance; 700.4 rounds to 700.
  EXPECT_EQ(MediaName(500, 700.4), "Custom.500x700");
}

TEST(PrinterBytesTitle, TheFirstWorksheetLineWithoutItsCodes) {
  // 0x82 is é in code page 437. It passes the filter for printer codes and is converted
  // afterwards, while the blanks on both sides go.
  EXPECT_EQ(PrinterBytesTitle("\r\n\r\n   Worksheet for L\x82onie  \r\n\x0fRIN", false), "Worksheet for Léonie");
  // With `utf8` the two bytes of é are kept as they are; a conversion from code page 437 would
  // turn them into two other characters.
  EXPECT_EQ(PrinterBytesTitle("  Worksheet for Léonie\r\n", true), "Worksheet for Léonie");
  EXPECT_EQ(PrinterBytesTitle("no title\r\n\f", false), "Brisvane worksheet");
}

}  // namespace
}  // namespace brisvane
