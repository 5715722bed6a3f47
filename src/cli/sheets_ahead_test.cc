#include "cli/sheets_ahead.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "testsupport/sheet_fixture.h"

namespace brisvane {
namespace {

struct SheetsAheadTest : SheetFixture {
  void SetUp() override {
    UseDescription(ReadHostFile(BRISVANE_SOURCE_DIR "/sample/family.paf.txt"));
  }

  // Builds the worksheets of `rins` ahead, from the run's open database
  // `open`, in the given form.
  SheetsAhead Build(Database& open, const SheetForm& form, const std::vector<int32_t>& rins) {
    SheetBuilder builder(settings, form, open, "09 Mar 1996");
    SheetsAhead job;
    for (int32_t rin : rins) job.sheets.push_back({rin});
    BuildAhead(builder, job);
    TakeBuilt(builder, job);
    return job;
  }

  // The bytes of a sheet of the job.
  static std::string Bytes(const SheetsAhead& job, size_t i) {
    const SheetAhead& sheet = job.sheets[i];
    return job.bytes.substr(sheet.begin, sheet.end - sheet.begin);
  }

  // A database with every data file open, as the run's is once builders
  // are made.
  Database OpenAll() {
    Database open = OpenDatabase(databaseDir);
    for (DatabaseFile file : {kIndividualsFile, kMarriagesFile, kNamesFile, kNotesFile}) {
      DataFileOf(open, file);
    }
    return open;
  }
};

TEST_F(SheetsAheadTest, EachSheetBuiltIsTheSheetTheDestinationWrites) {
  struct Form {
    const char* name;
    SheetForm form;
    OutputTarget target;
    bool utf8;
  };
  SheetForm printer;
  printer.printer = true;
  SheetForm utf8;
  utf8.encode = &Cp437TextToUtf8;
  const Form forms[] = {{"file", SheetForm{}, OutputTarget::kFile, false},
                        {"printer", printer, OutputTarget::kPrinter, false},
                        {"utf-8 file", utf8, OutputTarget::kFile, true}};
  std::vector<int32_t> rins;
  for (int32_t rin = 1; rin <= settings.individualCount; ++rin) rins.push_back(rin);
  rins.push_back(5);  // again, after every other
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    Database open = OpenAll();
    settings.outputTarget = form.target;
    const SheetsAhead job = Build(open, form.form, rins);
    ASSERT_EQ(job.sheets.size(), rins.size());
    for (size_t i = 0; i < rins.size(); ++i) {
      const int32_t rin = rins[i];
      const SheetAhead& sheet = job.sheets[i];
      ReadIndividual(open, rin, individual);
      // A deleted record's sheet is the run's, which says so.
      EXPECT_EQ(sheet.built, individual.sex != 'D') << "RIN " << rin;
      if (!sheet.built) continue;
      std::string expected = Sheet(rin, form.target);
      if (form.utf8) expected = Cp437TextToUtf8(expected);
      EXPECT_EQ(Bytes(job, i), expected) << "RIN " << rin;
    }
  }
}

TEST_F(SheetsAheadTest, WhatTheRunMustSayIsLeftToIt) {
  settings.outputTarget = OutputTarget::kFile;
  const int32_t beyond = settings.individualCount + 1;
  {
    // RINs outside the database.
    Database open = OpenAll();
    const SheetsAhead job = Build(open, SheetForm{}, {0, -3, beyond, 1});
    EXPECT_FALSE(job.sheets[0].built);
    EXPECT_FALSE(job.sheets[1].built);
    EXPECT_FALSE(job.sheets[2].built);
    EXPECT_TRUE(job.sheets[3].built);
  }
  {
    // NOTES2.DAT not open when the builder was made: a sheet with notes
    // would open it, which the run does (and reports) itself.
    Database open = OpenDatabase(databaseDir);
    DataFileOf(open, kIndividualsFile);
    DataFileOf(open, kMarriagesFile);
    DataFileOf(open, kNamesFile);
    const SheetsAhead job = Build(open, SheetForm{}, {1, 2});
    EXPECT_FALSE(job.sheets[0].built);  // Konrad has notes
    EXPECT_TRUE(job.sheets[1].built);   // Jakob has none
    EXPECT_EQ(job.sheets[1].begin, 0u);  // nothing of the first is left
  }
}

TEST_F(SheetsAheadTest, ASheetThatReadsPastAFileEndIsTheRunsAndTheNextAreBuilt) {
  settings.outputTarget = OutputTarget::kFile;
  // MARR2.DAT cut after its record 1: a sheet that reads a later marriage
  // reads past the end, for the run to warn of.
  std::filesystem::resize_file(database->dir + "MARR2.DAT", 2 * kMarriageRecordLength);
  std::vector<int32_t> rins;
  for (int32_t rin = 1; rin <= settings.individualCount; ++rin) rins.push_back(rin);
  Database open = OpenAll();
  const SheetsAhead job = Build(open, SheetForm{}, rins);
  size_t built = 0, left = 0;
  for (size_t i = 0; i < rins.size(); ++i) {
    if (!job.sheets[i].built) {
      ++left;
      continue;
    }
    ++built;
    // Built only where the sheet is whole: as the destination writes it,
    // which reads no record past the end.
    EXPECT_EQ(Bytes(job, i), Sheet(rins[i], OutputTarget::kFile)) << "RIN " << rins[i];
  }
  EXPECT_GT(built, 0u);
  EXPECT_GT(left, 1u);  // the deleted record, and those reading past the end
}

}  // namespace
}  // namespace brisvane
