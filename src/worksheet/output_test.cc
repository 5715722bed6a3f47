#include "worksheet/output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/runerror.h"
#include "base/text.h"
#include "testsupport/guards.h"
#include "testsupport/printer_faults.h"
#include "testsupport/pseudo_terminal.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

// `text` written at LineRoom's cursor; the line's end, for LineDone.
char* WriteAtRoom(LineOutput& out, std::string_view text) {
  return CopyText(LineRoom(out), text);
}

// A whole line built in place.
void BuildLine(LineOutput& out, std::string_view text) { LineDone(out, WriteAtRoom(out, text)); }

// A console whose printer is a file in a fresh directory, and settings for
// a page of 66 lines with margins of 6.
struct OutputTest : ::testing::Test {
  Console console;
  WorksheetSettings settings;
  ScratchDir scratch;
  std::string dir = scratch.path;
  std::string databaseDir = dir + "\\";  // holds no database file

  OutputTest() {
    PortDevice(console.printer)->path = dir + "/printer";
    settings.outputFile = dir + "/PRINT.DAT";
  }

  std::string Printed() const { return ReadHostFile(PortDevice(console.printer)->path); }
};

// The printer's line counter, of an output opened for the printer.
int& LineCounter(LineOutput& out) { return std::get<PrinterOutput>(out.destination).lineCounter; }

TEST_F(OutputTest, PrinterLinesGetTheLeftMarginOnlyWhenTheyHaveText) {
  settings.outputTarget = OutputTarget::kPrinter;
  settings.leftMargin = 5;
  {
    LineOutput out(console);
    OpenOutput(out, settings, databaseDir);
    PutLine(out, "abc");
    PutLine(out, "");
    PutLine(out, "de");
    CloseOutput(out);
  }
  EXPECT_EQ(Printed(), "    abc\r\n\r\n    de\r\n");
}

TEST_F(OutputTest, MarginOfOneOrZeroAddsNothing) {
  settings.outputTarget = OutputTarget::kPrinter;
  for (int margin : {0, 1}) {
    settings.leftMargin = static_cast<int16_t>(margin);
    LineOutput out(console);
    OpenOutput(out, settings, databaseDir);
    PutLine(out, "x");
  }
  EXPECT_EQ(Printed(), "x\r\nx\r\n");
}

// The block check: a page break comes first when counter + size reaches the
// limit (66 - 6 = 60).
struct BlockCase {
  int counter;
  int size;
  bool breaks;
};

class BlockBoundaryTest : public OutputTest,
                          public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockBoundaryTest, BreaksWhenTheBlockWouldReachTheLimit) {
  const BlockCase& c = GetParam();
  settings.outputTarget = OutputTarget::kPrinter;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  LineCounter(out) = c.counter;
  PutBlock(out, std::vector<std::string_view>(static_cast<size_t>(c.size), "L"));
  std::string lines;
  for (int i = 0; i < c.size; ++i) lines += "L\r\n";
  std::string expected = c.breaks ? "\f\r\n" + std::string("\r\n\r\n\r\n\r\n\r\n\r\n") + lines
                                  : lines;
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(LineCounter(out), (c.breaks ? 6 : c.counter) + c.size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockBoundaryTest,
                         ::testing::Values(BlockCase{52, 7, false},  // 59 < 60
                                           BlockCase{53, 7, true},   // 60 reaches it
                                           BlockCase{53, 6, false},
                                           BlockCase{54, 6, true},
                                           BlockCase{58, 1, false},
                                           BlockCase{59, 1, true},
                                           BlockCase{58, 2, true}));

TEST_F(OutputTest, PageBreakWithTopMarginZeroIsTheFormFeedAlone) {
  settings.outputTarget = OutputTarget::kPrinter;
  settings.topMargin = 0;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  LineCounter(out) = 57;
  PutBlock(out, {"a", "b", "c"});
  EXPECT_EQ(LineCounter(out), 3);
  // Checked afresh against the limit from 0.
  LineCounter(out) = 56;
  PutBlock(out, {"d", "e", "f"});
  EXPECT_EQ(Printed(), "\f\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
  EXPECT_EQ(LineCounter(out), 59);
}

TEST_F(OutputTest, CountedLinesBreakOnceTheLimitIsReached) {
  settings.outputTarget = OutputTarget::kPrinter;
  settings.topMargin = 2;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  LineCounter(out) = 58;
  PutLine(out, "n1");
  CountLines(out, 1);  // 59: no break
  PutLine(out, "n2");
  CountLines(out, 1);  // 60: break
  EXPECT_EQ(Printed(), "n1\r\nn2\r\n\f\r\n\r\n\r\n");
  EXPECT_EQ(LineCounter(out), 2);
}

TEST_F(OutputTest, TabsMoveToTheColumnOrStartANewLine) {
  settings.outputTarget = OutputTarget::kPrinter;
  settings.leftMargin = 12;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  MarginTab(out);
  PutText(out, "RIN:  7 ");   // now at column 20
  TabTo(out, 20);             // nothing
  PutText(out, "Sex: M");
  TabTo(out, 20);             // beyond: new line, padded
  PutText(out, "x");
  EndLine(out);
  EXPECT_EQ(Printed(), std::string(11, ' ') + "RIN:  7 Sex: M\r\n" +
                           std::string(19, ' ') + "x\r\n");
}

TEST_F(OutputTest, PrinterCodesTakeNoMarginAndAreOnlyForThePrinter) {
  settings.outputTarget = OutputTarget::kPrinter;
  settings.leftMargin = 3;
  {
    LineOutput out(console);
    OpenOutput(out, settings, databaseDir);
    SendCodes(out, "\x0f");
    PutLine(out, "a");
  }
  EXPECT_EQ(Printed(), "\x0f  a\r\n");
  settings.outputTarget = OutputTarget::kFile;
  {
    LineOutput out(console);
    OpenOutput(out, settings, databaseDir);
    SendCodes(out, "\x0f");
    PageBreak(out);
    PutBlock(out, {"a"});
    CloseOutput(out);
  }
  EXPECT_EQ(ReadHostFile(dir + "/PRINT.DAT"), "a\r\n");
}

// One sequence of operations on each destination: what each one makes of
// it. The printer gets the margins, the codes, the head's line count and
// the page break before a block that would reach the limit (20 - 2 = 18);
// the file and the screen get the lines alone, the file's built in place.
struct DestinationCase {
  OutputTarget target;
  std::string printed;  // the printer's bytes
  std::string file;     // the file's bytes
  std::string rows;     // the screen's first rows, trailing blanks removed
};

class SameOperationsTest : public OutputTest,
                           public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(SameOperationsTest, EachDestinationMakesItsOwnBytesOfThem) {
  const DestinationCase& c = GetParam();
  settings.outputTarget = c.target;
  settings.leftMargin = 3;
  settings.topMargin = 1;
  settings.paperHeight = 20;
  settings.bottomMargin = 2;
  settings.compressed = true;  // start code 15, end code 18
  console.unseen = true;     // the file shows nothing on the screen
  ClearScreen(console.screen);
  {
    LineOutput out(console);
    OpenOutput(out, settings, databaseDir);
    BeginWorksheet(out, "   T", "T");
    MarginTab(out);
    PutText(out, "ab");
    TabTo(out, 6);
    PutText(out, "c");
    EndLine(out);
    EndHead(out, 12);  // the printer's counter: 13
    SendCodes(out, "\x1b");
    BeginBlock(out);
    BuildLine(out, "b1");
    BuildLine(out, "b2");
    EndBlock(out);       // 15
    PutBlock(out, {"x"});  // 16
    const std::string_view indent = ChildEventIndent(out);
    LineDone(out, CopyText(WriteAtRoom(out, indent), "built"));
    CountLines(out, 1);       // 17
    PutBlock(out, {"y", "z"});  // 19 would reach 18: a new page first
    EndWorksheet(out);
    CloseOutput(out);
  }
  EXPECT_EQ(std::filesystem::exists(PortDevice(console.printer)->path) ? Printed() : "", c.printed);
  EXPECT_EQ(ReadHostFile(settings.outputFile), c.file);
  std::string rows;
  for (int row = 1; row <= 9; ++row) rows += TrimRight(RowText(console.screen, row)) + "\n";
  EXPECT_EQ(rows, c.rows);
}

const std::string kUntouchedRows(9, '\n');

INSTANTIATE_TEST_SUITE_P(
    Destinations, SameOperationsTest,
    ::testing::Values(
        DestinationCase{OutputTarget::kPrinter,
                        "\r\n     T\r\n\r\n\x0f  ab c\r\n\x1b  b1\r\n  b2\r\n  x\r\n"
                        "      built\r\n\f\r\n\r\n  y\r\n  z\r\n\x12\f\r\n",
                        "", kUntouchedRows},
        DestinationCase{OutputTarget::kFile, "",
                        "   T\r\nab   c\r\nb1\r\nb2\r\nx\r\n  built\r\ny\r\nz\r\n",
                        kUntouchedRows},
        DestinationCase{OutputTarget::kScreen, "", "",
                        "   T\nab   c\nb1\nb2\nx\n    built\ny\nz\n\n"}));

std::vector<int> trapCalls;
void RecordingTrap(Console&, int errorNumber) { trapCalls.push_back(errorNumber); }

TEST_F(OutputTest, AFailedPrinterLineIsSentAgainWhole) {
  settings.outputTarget = OutputTarget::kPrinter;
  settings.leftMargin = 3;
  trapCalls.clear();
  console.printerTrap = RecordingTrap;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  PutLine(out, "first");
  PrinterFaults faults;
  WriteThrough(console.printer, faults);
  faults.faults = {{1, kErrOutOfPaper}};
  PutLine(out, "second");
  PutLine(out, "third");
  EXPECT_EQ(trapCalls, std::vector<int>{kErrOutOfPaper});
  EXPECT_EQ(Printed(), "  first\r\n  second\r\n  third\r\n");
}

TEST_F(OutputTest, FileLinesAreAppendedWithCrLf) {
  {
    std::ofstream before(dir + "/PRINT.DAT", std::ios::binary);
    before << "old\r\n";
  }
  settings.outputTarget = OutputTarget::kFile;
  settings.leftMargin = 10;  // printer only
  settings.outputFile = dir + "/print.dat" + std::string(30, ' ');
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  PutLine(out, "title");
  PutText(out, "RIN:  1 ");
  TabTo(out, 5);   // beyond: the file gets a line end and padding
  PutText(out, "M");
  TabTo(out, 10);
  PutText(out, "z");
  EndLine(out);
  PutLine(out, "");
  CloseOutput(out);
  // The name is looked up without regard to case: the old file is found.
  EXPECT_EQ(ReadHostFile(dir + "/PRINT.DAT"),
            "old\r\ntitle\r\nRIN:  1 \r\n    M    z\r\n\r\n");
}

// The file destination named a terminal (/dev/tty): no byte of a name
// reaches it raw.
TEST_F(OutputTest, AFileThatIsATerminalGetsNoRawByte) {
  PseudoTerminal terminal;
  if (terminal.path.empty()) GTEST_SKIP() << "no pseudo-terminal";
  EnvGuard locale("LC_ALL", "C.UTF-8");
  settings.outputTarget = OutputTarget::kFile;
  settings.outputFile = terminal.path;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  PutLine(out, "Ann\x1b]0;X\x07 \x9b" "6n");
  PutText(out, "\x1b]52;c;Zm9v\x07");
  EndLine(out);
  CloseOutput(out);
  const std::string shown = terminal.Shown();
  EXPECT_EQ(FirstActingByte(shown), std::string::npos) << shown;
  EXPECT_NE(shown.find("Ann\xe2\x86\x90]0;X\xe2\x80\xa2 \xc2\xa2" "6n"), std::string::npos)
      << shown;
}

// A line built in place is put as PutLine puts it; one left unfinished,
// like a line of PutText not yet ended, leaves nothing once the output is
// flushed.
TEST_F(OutputTest, BuiltLinesAreWholeLinesAndAnUnfinishedOneLeavesNothing) {
  settings.leftMargin = 3;
  for (OutputTarget target : {OutputTarget::kFile, OutputTarget::kPrinter}) {
    SCOPED_TRACE(int(target));
    settings.outputTarget = target;
    KeptBytes kept;
    kept.bytes = "before\r\n";
    std::filesystem::remove(PortDevice(console.printer)->path);
    {
      LineOutput out(console);
      OpenOutput(out, settings, databaseDir, &kept);
      PutLine(out, "a");
      BuildLine(out, "b");
      PutText(out, "c");
      BuildLine(out, "d");  // continues the line of PutText
      WriteAtRoom(out, "unfinished");
      FlushOutput(out);
      CloseOutput(out);
    }
    if (target == OutputTarget::kFile) {
      EXPECT_EQ(kept.bytes, "before\r\na\r\nb\r\ncd\r\n");
    } else {
      EXPECT_EQ(kept.bytes, "before\r\n");
      EXPECT_EQ(Printed(), "  a\r\n  b\r\nc d\r\n");  // padded to the margin
    }
  }
  settings.outputTarget = OutputTarget::kFile;
  KeptBytes kept;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir, &kept);
  PutLine(out, "whole");
  PutText(out, "RIN:");
  TabTo(out, 10);
  FlushOutput(out);  // the line of PutText is not ended: left out
  EXPECT_EQ(kept.bytes, "whole\r\n");
}

// Past the bound the file's whole lines go out at the end of a line or
// block, before the output is closed; a line or block being built waits,
// and is left out when the output is flushed before it ends.
TEST_F(OutputTest, FileLinesPastTheBoundGoOutAtTheEndOfALineOrBlock) {
  settings.outputTarget = OutputTarget::kFile;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  std::get<FileOutput>(out.destination).bound = 8;
  auto file = [&] { return ReadHostFile(settings.outputFile); };
  PutLine(out, "short");
  EXPECT_EQ(file(), "");  // 7 bytes: below the bound
  PutText(out, "ab");
  TabTo(out, 4);
  EXPECT_EQ(file(), "");  // the line is open
  EndLine(out);
  EXPECT_EQ(file(), "short\r\nab \r\n");
  BeginBlock(out);
  BuildLine(out, "block line 1");
  BuildLine(out, "block line 2");
  EXPECT_EQ(file(), "short\r\nab \r\n");  // the block is open
  EndBlock(out);
  EXPECT_EQ(file(), "short\r\nab \r\nblock line 1\r\nblock line 2\r\n");
  PutLine(out, "x");  // 3 bytes: kept
  WriteAtRoom(out, "a long line left unfinished");
  EXPECT_EQ(file(), "short\r\nab \r\nblock line 1\r\nblock line 2\r\n");
  CloseOutput(out);
  EXPECT_EQ(file(), "short\r\nab \r\nblock line 1\r\nblock line 2\r\nx\r\n");
}

// Kept bytes go to their `spill` past their bound, and only the whole lines
// it leaves stay; without a spill they are all kept.
TEST_F(OutputTest, KeptBytesPastTheirBoundGoToTheirSpill) {
  settings.outputTarget = OutputTarget::kFile;
  for (bool withSpill : {true, false}) {
    SCOPED_TRACE(withSpill);
    KeptBytes kept;
    kept.bytes = "earlier\r\n";
    kept.bound = 16;
    std::vector<std::string> spilled;
    if (withSpill) {
      kept.spill = [&](std::string& bytes) {
        spilled.push_back(bytes);
        bytes.clear();
      };
    }
    LineOutput out(console);
    OpenOutput(out, settings, databaseDir, &kept);
    PutLine(out, "one");               // 14 bytes
    PutBlock(out, {"two", "three"});  // 19 after "two", then 7
    PutText(out, "four");
    CloseOutput(out);  // the open line is left out
    if (withSpill) {
      EXPECT_EQ(spilled, std::vector<std::string>{"earlier\r\none\r\ntwo\r\n"});
      EXPECT_EQ(kept.bytes, "three\r\n");
    } else {
      EXPECT_EQ(kept.bytes, "earlier\r\none\r\ntwo\r\nthree\r\n");
    }
  }
}

// A RIN list's file: opened by its first worksheet and kept open, so that
// the name is looked up and checked once; each worksheet still goes to the
// end of the file as it is then, after what another writer appended.
TEST_F(OutputTest, AListsFileIsOpenedOnceAndEachWorksheetGoesToItsEnd) {
  settings.outputTarget = OutputTarget::kFile;
  console.unseen = true;
  DosFile listFile;
  for (const char* line : {"one", "two"}) {
    LineOutput out(console);
    OpenOutput(out, settings, databaseDir, nullptr, &listFile);
    PutLine(out, line);
    CloseOutput(out);
    ASSERT_GE(listFile.fd, 0);  // open after the worksheet
    std::ofstream(settings.outputFile, std::ios::app) << "+";
  }
  // Renamed away: the list writes on into the file it opened.
  std::filesystem::rename(settings.outputFile, dir + "/moved");
  {
    LineOutput out(console);
    OpenOutput(out, settings, databaseDir, nullptr, &listFile);
    PutLine(out, "three");
    CloseOutput(out);
  }
  EXPECT_FALSE(std::filesystem::exists(settings.outputFile));
  EXPECT_EQ(ReadHostFile(dir + "/moved"), "one\r\n+two\r\n+three\r\n");
}

TEST_F(OutputTest, ScreenLinesScrollWithoutPaging) {
  settings.outputTarget = OutputTarget::kScreen;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  ClearScreen(console.screen);
  for (int i = 1; i <= 30; ++i) PutBlock(out, {"line " + std::to_string(i)});
  PutText(out, "ab");
  TabTo(out, 6);
  PutText(out, "c");
  EXPECT_EQ(RowText(console.screen, 1).substr(0, 8), "line 7  ");
  EXPECT_EQ(RowText(console.screen, 24).substr(0, 8), "line 30 ");
  EXPECT_EQ(RowText(console.screen, 25).substr(0, 7), "ab   c ");
  EXPECT_EQ(console.screen.column, 7);
}

}  // namespace
}  // namespace brisvane
