// The whole-database image on files past what a 16-bit reference can name.
#include "paf/database_image.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "pafmake/pafmake.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// A couple: RIN 1 the wife, RIN 2 the husband.
constexpr const char* kFamily =
    "individual 1\n given Karin\n sex F\nindividual 2\n given Nils\n sex M\n"
    "marriage 1\n husband 2\n wife 1\n";

std::vector<std::string> Texts(const DataProblems& problems) {
  std::vector<std::string> texts;
  for (const DataProblem& problem : problems.list) texts.push_back(problem.text);
  return texts;
}

// A header count of 2,147,483,647 in an INDIV2.DAT of 1 GB and a NAME2.DAT
// of 100 MB (both sparse, of zero records past the family): the image holds
// records 1 to 65535 and no more, and says what it left out.
TEST(DatabaseImage, FilesAndCountsPastTheHighestRecordAreNotRead) {
  TempDatabase made = MakeTempDatabase(kFamily);
  {
    std::fstream indiv(made.dir + "INDIV2.DAT", std::ios::in | std::ios::out | std::ios::binary);
    indiv.seekp(1);
    indiv.write("2147483647", 10);
  }
  fs::resize_file(made.dir + "INDIV2.DAT", uint64_t(1) << 30);
  fs::resize_file(made.dir + "NAME2.DAT", uint64_t(100) << 20);
  DataProblems problems;
  DatabaseImage image = ReadDatabaseImage(OpenDatabase(DriveMap{}, made.dir), problems);
  EXPECT_EQ(image.individualCount, kHighestRecord);
  EXPECT_EQ(IndividualsHeld(image), kHighestRecord);
  EXPECT_EQ(image.individuals.size(), size_t(kHighestRecord) + 1);
  EXPECT_EQ(image.nameRecords, int64_t(kHighestRecord) + 1);
  EXPECT_EQ(image.individuals[2].sex, 'M');
  EXPECT_EQ(Texts(problems),
            (std::vector<std::string>{
                "INDIV2.DAT counts 2147483647 records, more than the 65535 that a reference "
                "can name; none past 65535 is read",
                "INDIV2.DAT holds records past 65535, which no reference can name; they are "
                "not read",
                "NAME2.DAT holds records past 65535, which no reference can name; they are not "
                "read"}));
  EXPECT_TRUE(problems.lost);
}

// A database within the bounds, to its last record, reports nothing.
TEST(DatabaseImage, AFileOfExactlyTheHighestRecordIsWhole) {
  TempDatabase made = MakeTempDatabase(std::string(kFamily) + "extra MARR2.DAT 65534\n");
  DataProblems problems;
  DatabaseImage image = ReadDatabaseImage(OpenDatabase(DriveMap{}, made.dir), problems);
  EXPECT_EQ(MarriagesHeld(image), kHighestRecord);
  EXPECT_EQ(Texts(problems), std::vector<std::string>{});
}

}  // namespace
}  // namespace brisvane
