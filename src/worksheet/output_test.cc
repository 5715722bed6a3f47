#include "worksheet/output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/runerror.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

// A console whose printer is a file in a fresh directory, and settings for
// a page of 66 lines with margins of 6.
struct OutputTest : ::testing::Test {
  Console console;
  WorksheetSettings settings;
  ScratchDir scratch;
  std::string dir = scratch.path;
  std::string databaseDir = dir + "\\";  // holds no database file

  OutputTest() {
    console.printer.device = dir + "/printer";
    settings.outputFile = dir + "/PRINT.DAT";
  }

  std::string Printed() const { return ReadHostFile(console.printer.device); }
};

TEST_F(OutputTest, PrinterLinesGetTheLeftMarginOnlyWhenTheyHaveText) {
  settings.outputTarget = kOutputPrinter;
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
  settings.outputTarget = kOutputPrinter;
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
  settings.outputTarget = kOutputPrinter;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  out.lineCounter = c.counter;
  PutBlock(out, std::vector<std::string>(static_cast<size_t>(c.size), "L"));
  std::string lines;
  for (int i = 0; i < c.size; ++i) lines += "L\r\n";
  std::string expected = c.breaks ? "\f\r\n" + std::string("\r\n\r\n\r\n\r\n\r\n\r\n") + lines
                                  : lines;
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(out.lineCounter, (c.breaks ? 6 : c.counter) + c.size);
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
  settings.outputTarget = kOutputPrinter;
  settings.topMargin = 0;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  out.lineCounter = 57;
  PutBlock(out, {"a", "b", "c"});
  EXPECT_EQ(out.lineCounter, 3);
  // Checked afresh against the limit from 0.
  out.lineCounter = 56;
  PutBlock(out, {"d", "e", "f"});
  EXPECT_EQ(Printed(), "\f\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
  EXPECT_EQ(out.lineCounter, 59);
}

TEST_F(OutputTest, CountedLinesBreakOnceTheLimitIsReached) {
  settings.outputTarget = kOutputPrinter;
  settings.topMargin = 2;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  out.lineCounter = 58;
  PutLine(out, "n1");
  CountLines(out, 1);  // 59: no break
  PutLine(out, "n2");
  CountLines(out, 1);  // 60: break
  EXPECT_EQ(Printed(), "n1\r\nn2\r\n\f\r\n\r\n\r\n");
  EXPECT_EQ(out.lineCounter, 2);
}

TEST_F(OutputTest, TabsMoveToTheColumnOrStartANewLine) {
  settings.outputTarget = kOutputPrinter;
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
  settings.outputTarget = kOutputPrinter;
  settings.leftMargin = 3;
  {
    LineOutput out(console);
    OpenOutput(out, settings, databaseDir);
    SendCodes(out, "\x0f");
    PutLine(out, "a");
  }
  EXPECT_EQ(Printed(), "\x0f  a\r\n");
  settings.outputTarget = kOutputFile;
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

std::vector<int> trapCalls;
void RecordingTrap(Console&, int errorNumber) { trapCalls.push_back(errorNumber); }

TEST_F(OutputTest, AFailedPrinterLineIsSentAgainWhole) {
  settings.outputTarget = kOutputPrinter;
  settings.leftMargin = 3;
  trapCalls.clear();
  console.printerTrap = RecordingTrap;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  PutLine(out, "first");
  console.printer.faults = {{console.printer.writes + 1, kErrOutOfPaper}};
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
  settings.outputTarget = kOutputFile;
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

// A line built in place is put as PutLine puts it; one left unfinished,
// like a line of PutText not yet ended, leaves nothing once the output is
// flushed.
TEST_F(OutputTest, BuiltLinesAreWholeLinesAndAnUnfinishedOneLeavesNothing) {
  settings.leftMargin = 3;
  for (int target : {kOutputFile, kOutputPrinter}) {
    SCOPED_TRACE(target);
    settings.outputTarget = static_cast<int16_t>(target);
    KeptBytes kept;
    kept.bytes = "before\r\n";
    std::filesystem::remove(console.printer.device);
    {
      LineOutput out(console);
      OpenOutput(out, settings, databaseDir, &kept);
      PutLine(out, "a");
      StartLine(out) += "b";
      FinishLine(out);
      PutText(out, "c");
      StartLine(out) += "d";  // continues the line of PutText
      FinishLine(out);
      StartLine(out) += "unfinished";
      FlushOutput(out);
      CloseOutput(out);
    }
    if (target == kOutputFile) {
      EXPECT_EQ(kept.bytes, "before\r\na\r\nb\r\ncd\r\n");
    } else {
      EXPECT_EQ(kept.bytes, "before\r\n");
      EXPECT_EQ(Printed(), "  a\r\n  b\r\nc d\r\n");  // padded to the margin
    }
  }
  settings.outputTarget = kOutputFile;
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
  settings.outputTarget = kOutputFile;
  LineOutput out(console);
  OpenOutput(out, settings, databaseDir);
  out.bound = 8;
  auto file = [&] { return ReadHostFile(settings.outputFile); };
  PutLine(out, "short");
  EXPECT_EQ(file(), "");  // 7 bytes: below the bound
  PutText(out, "ab");
  TabTo(out, 4);
  EXPECT_EQ(file(), "");  // the line is open
  EndLine(out);
  EXPECT_EQ(file(), "short\r\nab \r\n");
  BeginBlock(out);
  NextBlockLine(out) += "block line 1";
  NextBlockLine(out) += "block line 2";
  EXPECT_EQ(file(), "short\r\nab \r\n");  // the block is open
  EndBlock(out);
  EXPECT_EQ(file(), "short\r\nab \r\nblock line 1\r\nblock line 2\r\n");
  PutLine(out, "x");  // 3 bytes: kept
  StartLine(out) += "a long line left unfinished";
  EXPECT_EQ(file(), "short\r\nab \r\nblock line 1\r\nblock line 2\r\n");
  CloseOutput(out);
  EXPECT_EQ(file(), "short\r\nab \r\nblock line 1\r\nblock line 2\r\nx\r\n");
}

// Kept bytes go to their `spill` past their bound, and only the whole lines
// it leaves stay; without a spill they are all kept.
TEST_F(OutputTest, KeptBytesPastTheirBoundGoToTheirSpill) {
  settings.outputTarget = kOutputFile;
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

TEST_F(OutputTest, ScreenLinesScrollWithoutPaging) {
  settings.outputTarget = kOutputScreen;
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
