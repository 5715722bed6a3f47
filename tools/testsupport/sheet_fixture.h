// Test support for the worksheet tests: a scripted console whose printer is
// a file, a database made from a description (or the sample database), and
// one call that writes a worksheet and hands back what the destination got.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "pafmake/pafmake.h"
#include "paf/database.h"
#include "paf/records.h"
#include "testsupport/scratch_dir.h"
#include "worksheet/settings.h"
#include "worksheet/worksheet.h"

namespace brisvane {

// The lines of a text whose lines end in CR LF (the last one, when it has
// no line end, too).
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The 25 screen rows, trailing blanks removed, one per line.
inline std::string ScreenRows(const Screen& screen) {
  std::string rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text = RowText(screen, row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows += text + "\n";
  }
  return rows;
}

struct SheetFixture : ::testing::Test {
  Console console;
  WorksheetSettings settings;
  IndividualRecord individual;
  MarriageRecord marriage;
  std::unique_ptr<TempDatabase> database;
  ScratchDir scratch;
  std::string outDir = scratch.path;  // holds the printer file and the output file
  std::string databaseDir;            // the database's, ending with a backslash

  SheetFixture() {
    settings.fixedToday = "03-09-1996";
    PortDevice(console.printer)->path = outDir + "/printer";
    settings.outputFile = outDir + "/PRINT.DAT";
    SetColour(console.screen, 7, 1);
    ClearScreen(console.screen);
  }

  // Uses the database of a description, or of an existing directory.
  void UseDescription(const std::string& description) {
    database = std::make_unique<TempDatabase>(MakeTempDatabase(description));
    UseDirectory(database->dir);
  }
  void UseDirectory(const std::string& dir) {
    databaseDir = dir;
    Database counted = OpenDatabase(dir);
    settings.individualCount = ReadRecordCount(counted, kIndividualsFile);
    settings.marriageCount = ReadRecordCount(counted, kMarriagesFile);
  }

  // Writes the worksheet of `rin` as one operation: the database is opened
  // for it and closed after it. A failure is thrown, as the menus meet it.
  SheetOutcome WriteSheet(int32_t rin) {
    Database open = OpenDatabase(databaseDir);
    WorksheetScratch scratch;
    SheetOutcome outcome = WriteWorksheet(open, settings, {console}, rin, scratch);
    individual = scratch.individual;
    marriage = scratch.marriage;
    if (outcome.failure) throw *outcome.failure;
    return outcome;
  }

  // Writes the worksheet of `rin` to `target` and returns what it got: the
  // printer's or the file's bytes, or the screen rows.
  std::string Sheet(int32_t rin, OutputTarget target) {
    settings.outputTarget = target;
    std::filesystem::remove(PortDevice(console.printer)->path);
    std::filesystem::remove(outDir + "/PRINT.DAT");
    WriteSheet(rin);
    if (target == OutputTarget::kPrinter) return ReadHostFile(PortDevice(console.printer)->path);
    if (target == OutputTarget::kFile) return ReadHostFile(outDir + "/PRINT.DAT");
    return ScreenRows(console.screen);
  }
  std::vector<std::string> FileLines(int32_t rin) { return CrLfLines(Sheet(rin, OutputTarget::kFile)); }
};

}  // namespace brisvane
