// The worksheet on the printer: margins, line width, printer codes, the line
// counter against the page limit, page breaks and the closing form feed.
#include "console/printer_environment.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "base/runerror.h"
#include "testsupport/printer_faults.h"
#include "testsupport/standin_lp.h"
#include "testsupport/sheet_fixture.h"

namespace brisvane {
namespace {

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }
const std::string kNoPlace = "____________, ____________, ____________";
const std::string kUnknown(27, '_');

constexpr const char* kAlone = R"(
individual 1
  given Anna
  surname Berg
  sex F
  id AB-1
)";

using PrinterSheetTest = SheetFixture;

TEST_F(PrinterSheetTest, WholeSheetWithTheDefaultLayout) {
  UseDescription(kAlone);
  std::string expected;
  for (int i = 0; i < 6; ++i) expected += "\r\n";  // top margin
  for (const std::string& line :
       {Blanks(28) + "Worksheet for Anna BERG", std::string(),
        "RIN:  1 " + Blanks(11) + "Sex: F" + Blanks(4) + "Soundex: B620" + Blanks(7) +
            "ID: AB-1" + Blanks(11) + "09 Mar 1996",
        std::string(), "Father: " + kUnknown, std::string(), "Mother: " + kUnknown,
        std::string(), "Birth: ___ ____ _____ at " + kNoPlace,
        "Christening: ___ ____ _____ at " + kNoPlace, "Death: ___ ____ _____ at " + kNoPlace,
        "Burial: ___ ____ _____ at " + kNoPlace, std::string("  No marriage"), std::string(),
        std::string("NOTES:")}) {
    expected += line + "\r\n";
  }
  expected += "\f\r\n";  // no codes: compressed printing is off
  EXPECT_EQ(Sheet(1, OutputTarget::kPrinter), expected);
  EXPECT_EQ(PortDevice(console.printer)->fd, -1);  // closed after the sheet
}

TEST_F(PrinterSheetTest, LineWidthIsThePaperLessTheRightMarginButAtLeast80) {
  UseDescription(kAlone);
  struct Case {
    int16_t paperWidth, rightMargin;
    int width;
  };
  for (Case c : {Case{132, 12, 120}, Case{90, 10, 80}, Case{80, 0, 80}, Case{85, 0, 85}}) {
    settings.paperWidth = c.paperWidth;
    settings.rightMargin = c.rightMargin;
    console.printer.lineWidth = 0;
    Sheet(1, OutputTarget::kPrinter);
    EXPECT_EQ(console.printer.lineWidth, c.width) << c.paperWidth << " - " << c.rightMargin;
  }
}

TEST_F(PrinterSheetTest, CompressedCodesGoBeforeTheIdentificationLineAndTheFormFeed) {
  UseDescription(kAlone);
  settings.compressed = true;
  settings.startCodeCount = 2;
  const uint8_t start[5] = {27, 15, 99, 99, 99};
  std::copy(start, start + 5, settings.startCodes);
  settings.endCodeCount = 1;
  std::vector<std::string> lines = CrLfLines(Sheet(1, OutputTarget::kPrinter));
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8].substr(0, 7), "\x1b\x0fRIN: ");  // codes take no column
  EXPECT_EQ(lines[8].substr(2, 20), "RIN:  1 " + Blanks(11) + "S");
  EXPECT_EQ(lines.back(), "\x12\f");

  for (auto [compressed, startCount, endCount] :
       {std::tuple{0, 2, 1}, std::tuple{-1, 0, 0}}) {
    settings.compressed = static_cast<int16_t>(compressed);
    settings.startCodeCount = static_cast<int16_t>(startCount);
    settings.endCodeCount = static_cast<int16_t>(endCount);
    lines = CrLfLines(Sheet(1, OutputTarget::kPrinter));
    EXPECT_EQ(lines[8].substr(0, 5), "RIN: ");
    EXPECT_EQ(lines.back(), "\f");
  }
}

TEST_F(PrinterSheetTest, PrintableBytesInTheCodesTakeNoColumnEither) {
  UseDescription(kAlone);
  settings.compressed = true;
  settings.leftMargin = 3;
  settings.startCodeCount = 3;
  const uint8_t start[5] = {27, '!', '4', 0, 0};  // ESC ! 4
  std::copy(start, start + 5, settings.startCodes);
  std::vector<std::string> lines = CrLfLines(Sheet(1, OutputTarget::kPrinter));
  EXPECT_EQ(lines[8], "\x1b!4" + Blanks(2) + "RIN:  1 " + Blanks(9) + "Sex: F" +
                          Blanks(4) + "Soundex: B620" + Blanks(7) + "ID: AB-1" +
                          Blanks(11) + "09 Mar 1996");
}

TEST_F(PrinterSheetTest, LeftMarginOnEveryLineWithText) {
  UseDescription(kAlone);
  settings.leftMargin = 5;
  settings.topMargin = 1;
  std::vector<std::string> lines = CrLfLines(Sheet(1, OutputTarget::kPrinter));
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], Blanks(4) + Blanks(28) + "Worksheet for Anna BERG");
  EXPECT_EQ(lines[2], "");
  // Tabs in the identification line are to columns of the paper.
  EXPECT_EQ(lines[3], Blanks(4) + "RIN:  1 " + Blanks(7) + "Sex: F" + Blanks(4) +
                          "Soundex: B620" + Blanks(7) + "ID: AB-1" + Blanks(11) + "09 Mar 1996");
  EXPECT_EQ(lines[5], Blanks(4) + "Father: " + kUnknown);
  EXPECT_EQ(lines[13], Blanks(4) + "  No marriage");
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(lines[15], Blanks(4) + "NOTES:");
  EXPECT_EQ(lines[16], "\f");  // the form feed gets no margin
}

// A control code in the ID takes no column on the printer, and a column in
// the file: the tab to the date counts the columns as each destination does.
TEST_F(PrinterSheetTest, AControlCodeInTheIdIsCountedAsEachDestinationCounts) {
  UseDescription("individual 1\n  given Anna\n  surname Berg\n  sex F\n  id A\x01" "B\n");
  const std::string head = "RIN:  1 " + Blanks(11) + "Sex: F" + Blanks(4) + "Soundex: B620" +
                           Blanks(7) + "ID: A\x01" "B";
  EXPECT_EQ(CrLfLines(Sheet(1, OutputTarget::kPrinter))[8], head + Blanks(13) + "09 Mar 1996");
  EXPECT_EQ(CrLfLines(Sheet(1, OutputTarget::kFile))[1], head + Blanks(12) + "09 Mar 1996");
}

TEST_F(PrinterSheetTest, AMarginBeyondATabColumnStartsANewLine) {
  UseDescription(kAlone);
  settings.leftMargin = 25;
  std::vector<std::string> lines = CrLfLines(Sheet(1, OutputTarget::kPrinter));
  EXPECT_EQ(lines[8], Blanks(24) + "RIN:  1 ");
  EXPECT_EQ(lines[9], Blanks(19) + "Sex: F" + Blanks(4) + "Soundex: B620" + Blanks(7) +
                          "ID: AB-1" + Blanks(11) + "09 Mar 1996");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[11], Blanks(24) + "Father: " + kUnknown);
}

// A man with two wives; the blocks of the first marriage bring the line
// counter to 52 or 53 before the second wife's spouse block (66/6/6: head to
// 18, spouse block 7, then children of 7 or 10 lines each).
constexpr const char* kCounter52 = R"(
individual 1
  sex M
individual 2
individual 3
individual 4
  sex M
individual 5
  sex M
individual 6
individual 8
individual 9
individual 10
individual 11
marriage 1
  husband 1
  wife 2
  children 4 5 6
marriage 2
  husband 1
  wife 3
marriage 3
  husband 4
  wife 8
  children 10
marriage 4
  husband 5
  wife 9
  children 11
)";

constexpr const char* kCounter53 = R"(
individual 1
  sex M
individual 2
individual 3
individual 4
individual 5
individual 6
individual 7
marriage 1
  husband 1
  wife 2
  children 4 5 6 7
marriage 2
  husband 1
  wife 3
)";

// The index of the n-th (1-based) line that starts with `prefix`.
size_t NthLine(const std::vector<std::string>& lines, const std::string& prefix, int n) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(prefix, 0) == 0 && --n == 0) return i;
  }
  return lines.size();
}

TEST_F(PrinterSheetTest, SpouseBlockFitsAt52AndBreaksAt53) {
  UseDescription(kCounter52);
  std::vector<std::string> lines = CrLfLines(Sheet(1, OutputTarget::kPrinter));
  size_t second = NthLine(lines, "Marriage date:", 2);
  EXPECT_EQ(second, 53u);  // 52 lines, then the block's empty line
  EXPECT_EQ(std::count(lines.begin(), lines.begin() + second, "\f"), 0);

  UseDescription(kCounter53);
  lines = CrLfLines(Sheet(1, OutputTarget::kPrinter));
  second = NthLine(lines, "Marriage date:", 2);
  ASSERT_LT(second, lines.size());
  EXPECT_EQ(lines[53], "\f");
  EXPECT_EQ(std::count(lines.begin(), lines.begin() + 53, "\f"), 0);
  EXPECT_EQ(second, 53u + 1 + 6 + 1);  // form feed, top margin, empty line
  for (size_t i = 54; i < second; ++i) EXPECT_EQ(lines[i], "");
}

TEST_F(PrinterSheetTest, TopMarginZeroBreaksWithTheFormFeedAlone) {
  UseDescription("individual 1\n  sex M\nindividual 2\nmarriage 1\n  husband 1\n  wife 2\n");
  settings.topMargin = 0;
  settings.bottomMargin = 0;
  settings.paperHeight = 16;  // head 12 + spouse block 7 reaches 16
  std::vector<std::string> lines = CrLfLines(Sheet(1, OutputTarget::kPrinter));
  EXPECT_EQ(lines[0], Blanks(25) + "Worksheet for ________________");
  EXPECT_EQ(lines[12], "\f");
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[14].substr(0, 14), "Marriage date:");
  // Counter 7 after the block: the notes heading makes 9, no break.
  EXPECT_EQ(lines[19], "  Burial: ___ ____ _____ at " + kNoPlace);
  EXPECT_EQ(lines[20], "");
  EXPECT_EQ(lines[21], "NOTES:");
  EXPECT_EQ(lines[22], "\f");
  EXPECT_EQ(lines.size(), 23u);
}

TEST_F(PrinterSheetTest, NotesBreakPagesLineByLine) {
  std::string description = "individual 1\n";
  for (int i = 1; i <= 20; ++i) {
    description += std::string(i == 10 ? "  note+ " : "  note ") + "n" + std::to_string(i) + "\n";
  }
  UseDescription(description);
  settings.paperHeight = 20;
  settings.bottomMargin = 2;  // page limit 18
  settings.topMargin = 3;
  settings.leftMargin = 3;
  std::string printed = Sheet(1, OutputTarget::kPrinter);
  std::vector<std::string> pages;
  for (size_t start = 0, end; start <= printed.size(); start = end + 3) {
    end = printed.find("\f\r\n", start);
    if (end == std::string::npos) end = printed.size();
    pages.push_back(printed.substr(start, end - start));
  }
  ASSERT_EQ(pages.size(), 4u);
  // Page 1: head to 15, "  No marriage" 16, the heading 18: a break.
  std::vector<std::string> first = CrLfLines(pages[0]);
  ASSERT_EQ(first.size(), 18u);
  EXPECT_EQ(first[17], "  NOTES:");
  // Page 2: the top margin and 15 lines, the empty line before n10 counted.
  std::vector<std::string> second = CrLfLines(pages[1]);
  std::vector<std::string> expected = {"", "", ""};
  for (int i = 1; i <= 14; ++i) {
    if (i == 10) expected.push_back("");
    expected.push_back("  n" + std::to_string(i));
  }
  EXPECT_EQ(second, expected);
  expected = {"", "", ""};
  for (int i = 15; i <= 20; ++i) expected.push_back("  n" + std::to_string(i));
  EXPECT_EQ(CrLfLines(pages[2]), expected);
  EXPECT_EQ(pages[3], "");  // the closing form feed ends the output
}

std::vector<int> trapCalls;
void RecordingTrap(Console&, int errorNumber) { trapCalls.push_back(errorNumber); }

TEST_F(PrinterSheetTest, APrinterThatFailsOnceGetsTheSameSheet) {
  UseDescription(kCounter53);
  std::string clean = Sheet(1, OutputTarget::kPrinter);
  trapCalls.clear();
  console.printerTrap = RecordingTrap;
  PrinterFaults faults{{{1, kErrDeviceTimeout}}};
  WriteThrough(console.printer, faults);
  EXPECT_EQ(Sheet(1, OutputTarget::kPrinter), clean);
  EXPECT_EQ(trapCalls, std::vector<int>{kErrDeviceTimeout});
}

// A printer out of paper: /dev/full refuses every write with ENOSPC. The
// trap, standing for the user who loads paper and hits a key, points the
// port at a working file, where the failed line must arrive whole.
std::string paperLoadedPath;
void LoadPaper(Console& console, int errorNumber) {
  trapCalls.push_back(errorNumber);
  ::close(PortDevice(console.printer)->fd);
  PortDevice(console.printer)->fd = ::open(paperLoadedPath.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
}

TEST_F(PrinterSheetTest, ALineRefusedForWantOfPaperIsSentAgainWhole) {
  UseDescription(kCounter53);
  settings.topMargin = 0;  // the first write is the title line
  std::string clean = Sheet(1, OutputTarget::kPrinter);
  paperLoadedPath = outDir + "/loaded";
  trapCalls.clear();
  console.printerTrap = LoadPaper;
  PortDevice(console.printer)->path = "/dev/full";
  settings.outputTarget = OutputTarget::kPrinter;
  WriteSheet(1);
  EXPECT_EQ(trapCalls, std::vector<int>{kErrOutOfPaper});
  EXPECT_EQ(ReadHostFile(paperLoadedPath), clean);
  EXPECT_EQ(PortDevice(console.printer)->fd, -1);
}

TEST_F(PrinterSheetTest, APrinterFailureWithoutATrapIsARunErrorAndTheDeviceIsClosed) {
  UseDescription(kAlone);
  PrinterFaults faults{{{1, kErrOutOfPaper}}};
  WriteThrough(console.printer, faults);
  settings.outputTarget = OutputTarget::kPrinter;
  try {
    WriteSheet(1);
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number, kErrOutOfPaper);
  }
  EXPECT_EQ(PortDevice(console.printer)->fd, -1);
}

TEST_F(PrinterSheetTest, ThePrintQueueGetsEachSheetAsOneJobOfTheDeviceBytes) {
  UseDirectory(BRISVANE_BINARY_DIR "/sample/");
  std::string rin1 = Sheet(1, OutputTarget::kPrinter);
  std::string rin31 = Sheet(31, OutputTarget::kPrinter);
  StandInLp lp;
  console.printer = PrinterPortFor({"lp:office"});
  settings.outputTarget = OutputTarget::kPrinter;
  WriteSheet(1);
  EXPECT_EQ(lp.scratch.Read("jobs"), rin1 + "<end>\n");  // submitted as the sheet ends
  WriteSheet(31);
  EXPECT_EQ(lp.scratch.Read("calls"),
            "|-d|office|-t|Brisvane worksheet\n|-d|office|-t|Brisvane worksheet\n");
  EXPECT_EQ(lp.scratch.Read("jobs"), rin1 + "<end>\n" + rin31 + "<end>\n");
}

// A family whose event lines pass the line width of 80 (place parts of 17
// bytes), with notes, a second marriage and grandchildren.
constexpr const char* kWideFamily = R"(
individual 1
  given Abcdefghijklmnopq
  surname Rstuvwxyzabcdefgh
  sex M
  birth 14 Mar 1852 @ Abcdefghijklmnopq, Bcdefghijklmnopqr, Cdefghijklmnopqrs, Defghijklmnopqrst
  death 1 Jan 1900 @ Thalwil, Horgen
  note First line of a note.
  note Second line.
individual 2
  given Mary
  christening 2 Feb 1855 @ Abcdefghijklmnopq, Bcdefghijklmnopqr, Cdefghijklmnopqrs, Defghijklmnopqrst
individual 3
  sex M
  burial 3 Apr 1950 @ Abcdefghijklmnopq, Bcdefghijklmnopqr, Cdefghijklmnopqrs, Defghijklmnopqrst
individual 4
individual 5
  birth 4 May 1900 @ Abcdefghijklmnopq, Bcdefghijklmnopqr, Cdefghijklmnopqrs, Defghijklmnopqrst
individual 6
marriage 1
  husband 1
  wife 2
  children 3 4
marriage 2
  husband 3
  wife 6
  children 5
marriage 3
  husband 1
  wife 4
)";

// The bytes the batch mode keeps for a printer are the device's bytes, on
// every layout: page breaks before blocks, lines past the width, a left
// margin, no top margin, compressed codes, UTF-8.
TEST_F(PrinterSheetTest, KeptPrinterBytesAreTheDeviceBytes) {
  const struct {
    int16_t paperHeight, topMargin, bottomMargin, leftMargin, compressed;
    bool utf8;
  } layouts[] = {
      {66, 6, 6, 0, 0, false}, {20, 2, 1, 0, 0, false}, {16, 0, 0, 0, 1, true},
      {24, 3, 2, 5, 0, false}, {66, 6, 6, 0, 0, true},  {18, 1, 0, 0, 0, true},
  };
  for (const std::string& where : {std::string(), std::string(BRISVANE_BINARY_DIR "/sample/")}) {
    if (where.empty()) {
      UseDescription(kWideFamily);
    } else {
      UseDirectory(where);
    }
    for (const auto& layout : layouts) {
      settings.paperHeight = layout.paperHeight;
      settings.topMargin = layout.topMargin;
      settings.bottomMargin = layout.bottomMargin;
      settings.leftMargin = layout.leftMargin;
      settings.compressed = layout.compressed;
      settings.printNotes = 1;
      for (int32_t rin = 1; rin <= std::min(settings.individualCount, 40); ++rin) {
        console.printer = PrinterPort();
        PortDevice(console.printer)->path = outDir + "/printer";
        console.printer.utf8 = layout.utf8;
        {
          Database open = OpenDatabase(databaseDir);
          ReadIndividual(open, rin, individual);
        }
        if (individual.sex == 'D') continue;  // no sheet: a message asks for a key
        const std::string device = Sheet(rin, OutputTarget::kPrinter);
        console.printer = PrinterPort();
        console.printer.kind = PrinterKept{};
        console.printer.utf8 = layout.utf8;
        WriteSheet(rin);
        ASSERT_EQ(console.printer.job, device)
            << where << " RIN " << rin << " paper " << layout.paperHeight << " margin "
            << layout.leftMargin;
      }
    }
  }
}

}  // namespace
}  // namespace brisvane
