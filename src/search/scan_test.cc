#include "search/scan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/runerror.h"
#include "paf/dates.h"
#include "paf/names.h"
#include "testsupport/search_fixture.h"
#include "testsupport/guards.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// The number of file descriptors the test process has open.
size_t OpenFiles() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

struct ScanTest : SearchFixture {
  int32_t rin = 0;

  bool Search(const std::vector<KeyStep>& keys) {
    return RunOn(keys, [&] {
      Database database = OpenDatabase(DriveMap{}, dir);
      SearchIndividual(console, database, rin, kNormal, kMessage, individual);
    });
  }

  int32_t Node(const char* text) {
    Database database = OpenDatabase(DriveMap{}, dir);
    return FindNameRecord(database, text);
  }

  // The RIN offered by the question on row 23, 0 when there is none.
  int OfferedRin() const {
    int number = 0;
    char tail[2] = {};
    std::string row = TextFrom(23, 1);
    if (std::sscanf(row.c_str(), "RIN = %d %1s", &number, tail) != 2) return 0;
    return number;
  }

  // Fills in the form with `formKeys`, presses F1, and declines every
  // candidate (N, then Y to go on): the RINs offered, in order. The search
  // must end with the result unchanged.
  std::vector<int> Offered(std::vector<KeyStep> formKeys) {
    formKeys.push_back(kKeyF1);
    std::vector<int> offered;
    for (int declined = 0; declined < 20; ++declined) {
      rin = 77;
      if (Search(formKeys)) {
        EXPECT_EQ(rin, 77);
        return offered;
      }
      offered.push_back(OfferedRin());
      formKeys.insert(formKeys.end(), {"N", "Y"});
    }
    ADD_FAILURE() << "the search did not end";
    return offered;
  }
};

// Criteria filled in, and the individuals of the fixture that meet them.
struct MatchCase {
  const char* name;
  std::vector<KeyStep> form;
  std::vector<int> offered;
};

const MatchCase kMatchCases[] = {
    {"AnEmptyFormOffersEveryoneInOrder", {}, {1, 2, 3, 4}},
    {"ASurnameAlone", {"lindqvist"}, {1, 3}},
    {"AnotherSurname", {"BERG"}, {2, 4}},
    {"SurnameAndGivenName", {"Lindqvist", kKeyTab, "anna"}, {1}},
    {"ASecondGivenName", {kKeyDown, "Erik"}, {3}},
    {"ATitle", {kKeyDown, kKeyTab, kKeyTab, "Jr"}, {2}},
    {"APlaceOnlyInItsOwnPosition", {kKeyDown, kKeyDown, kKeyTab, "Dayton"}, {1}},
    {"ASecondBirthPlace", {kKeyDown, kKeyDown, kKeyTab, kKeyTab, "Dayton"}, {2}},
    {"APlaceOnlyInItsOwnEvent", {kKeyDown, kKeyDown, kKeyTab, "Springfield"}, {4}},
    {"ADeathPlace", {kKeyShiftTab, kKeyUp, kKeyUp, kKeyUp, kKeyUp, "springfield"}, {3}},
    {"ABurialPlace", {kKeyShiftTab, kKeyShiftTab, kKeyShiftTab, "Dayton"}, {3}},
    {"ADate", {kKeyDown, kKeyDown, "abt 5 jan 1890"}, {1, 4}},
    {"ADateThatDiffersOnlyInItsModifierDoesNotMatch", {kKeyDown, kKeyDown, "BEF 5 Jan 1890"}, {2}},
    {"ADateWithoutItsModifier", {kKeyDown, kKeyDown, "5 Jan 1890"}, {}},
    {"AChristeningDate", {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, "12 Jan 1890"}, {2}},
    {"TheSexIsOneExactCharacter", {kKeyTab, kKeyTab, "m"}, {2}},
    {"SexF", {kKeyTab, kKeyTab, "F"}, {1}},
    {"CriteriaTogether", {"berg", kKeyTab, kKeyTab, "f"}, {}},
};

struct MatchTest : ScanTest, ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchTest, Offered) { EXPECT_EQ(Offered(GetParam().form), GetParam().offered); }

INSTANTIATE_TEST_SUITE_P(Cases, MatchTest, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanTest, ACandidateIsShownWithItsQuestionInTheMessageColours) {
  ASSERT_FALSE(Search({kKeyDown, kKeyDown, kKeyTab, kKeyTab, "dayton", kKeyF1}));
  EXPECT_EQ(TextFrom(23, 1), "RIN = 2  Is this the match? (Y/N)");
  EXPECT_EQ(TextFrom(3, 1), "Surname: Berg              Given1: Karl              Sex: M");
  EXPECT_EQ(TextFrom(25, 1), "");  // the form as drawn for a candidate has no key line
  for (int column = 1; column <= 33; ++column) {
    EXPECT_EQ(CellAt(console.screen, 23, column).fg, 14) << column;
    EXPECT_EQ(CellAt(console.screen, 23, column).bg, 4) << column;
  }
  EXPECT_EQ(CellAt(console.screen, 3, 10).fg, 7);
  EXPECT_EQ(CellAt(console.screen, 3, 10).bg, 1);
  EXPECT_EQ(console.screen.fg, 7);
  EXPECT_EQ(console.screen.bg, 1);
}

TEST_F(ScanTest, NThenNQuits) {
  ASSERT_FALSE(Search({kKeyF1, "n"}));
  EXPECT_EQ(TextFrom(23, 1), "Continue with the search? (Y/N)");
  for (int column = 1; column <= 31; ++column) {
    EXPECT_EQ(CellAt(console.screen, 23, column).fg, 14) << column;
  }
  EXPECT_EQ(CellAt(console.screen, 23, 32).fg, 7);  // the old question blanked
  ASSERT_TRUE(Search({kKeyF1, "n", "N"}));
  EXPECT_EQ(rin, -1);
  EXPECT_EQ(individual.surnameRef, Node("Lindqvist"));
}

TEST_F(ScanTest, YAcceptsTheIndividualShown) {
  ASSERT_TRUE(Search({kKeyF1, "y"}));
  EXPECT_EQ(rin, 1);
  // The last individual of the file, after going on past the others.
  ASSERT_TRUE(Search({"berg", kKeyF1, "N", "y", "Y"}));
  EXPECT_EQ(rin, 4);
  EXPECT_EQ(individual.sex, 'm');
}

TEST_F(ScanTest, OtherKeysAreIgnoredAtBothQuestions) {
  ASSERT_FALSE(Search({kKeyF1, "q", kKeyF3, kKeyEnter, kKeyEsc, "n", "x", kKeyDown, kKeyEnter,
                       "y"}));
  EXPECT_EQ(OfferedRin(), 2);
}

TEST_F(ScanTest, GoingOnLeavesTheCandidateOnTheScreen) {
  ASSERT_TRUE(Search({"Lindqvist", kKeyF1, "N", "Y", "N", "Y"}));
  EXPECT_EQ(rin, 0);
  EXPECT_EQ(TextFrom(23, 1), "Continue with the search? (Y/N) Y");
  EXPECT_EQ(CellAt(console.screen, 23, 33).fg, 7);  // " Y" in the normal colours
  EXPECT_EQ(TextFrom(4, 1), "Given2: Erik               Given3: Johan             Title:");
  EXPECT_EQ(TextAt(console.screen, 3, 59, 1), "D");  // a deleted individual is offered
  // The work record holds the last individual read.
  EXPECT_EQ(individual.surnameRef, Node("Berg"));
}

TEST_F(ScanTest, QuittingTheFormOpensNoFile) {
  fs::remove(dir + "INDIV2.DAT");
  ASSERT_TRUE(Search({"berg", kKeyF2, "Y"}));
  EXPECT_EQ(rin, -1);
}

TEST_F(ScanTest, AHeaderWithoutACountGivesNoPass) {
  for (const char* count : {"count INDIV2.DAT 0", "count INDIV2.DAT \"x\"", "count INDIV2.DAT \"-3\""}) {
    UseDescription(std::string(kSearchFamily) + count + "\n");
    rin = 5;
    ASSERT_TRUE(Search({kKeyF1})) << count;
    EXPECT_EQ(rin, 5) << count;
    EXPECT_EQ(TextFrom(23, 1), "Searching ...") << count;
  }
}

TEST_F(ScanTest, SearchingIsShownBeforeThePass) {
  console.keepShown = true;
  ASSERT_TRUE(Search({kKeyF1, "Y"}));
  EXPECT_EQ(rin, 1);
  ASSERT_EQ(console.shown.size(), 1u) << "the screen was not shown before the pass";
  EXPECT_EQ(TextAt(console.shown[0], 23, 1, 13), "Searching ...");
  EXPECT_NE(TextFrom(23, 1), "Searching ...");  // the question stands there now
}

TEST_F(ScanTest, TheCountIsReadFromTheHeaderForEverySearch) {
  EXPECT_EQ(Offered({}), (std::vector<int>{1, 2, 3, 4}));
  {
    std::fstream file(dir + "INDIV2.DAT", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(1);
    file << "         2";
  }
  EXPECT_EQ(Offered({}), (std::vector<int>{1, 2}));
  // Records past the end of the file read as zero bytes: an empty form
  // offers them too, and a criterion finds no one there.
  UseDescription(std::string(kSearchFamily) + "count INDIV2.DAT 6\n");
  EXPECT_EQ(Offered({}), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Offered({"Berg"}), (std::vector<int>{2, 4}));
}

TEST_F(ScanTest, AHeaderCountFarBeyondTheFileEndsThePassAtTheEnd) {
  UseDescription(std::string(kSearchFamily) + "count INDIV2.DAT \"2000000000\"\n");
  EXPECT_EQ(Offered({"Berg"}), (std::vector<int>{2, 4}));
  EXPECT_EQ(individual.surnameRef, 0);  // a record past the end was read last
}

// The pass takes the records from the image a block of 512 at a time:
// matches on either side of the block edges, in the last short block and
// in a last record cut short by the end of the file are all offered, and
// nothing past the end is.
TEST_F(ScanTest, EveryRecordIsSeenAcrossTheBlocksAndUpToACutEnd) {
  const std::vector<int> bergs = {1, 511, 512, 513, 1023, 1024, 1025, 1100};
  std::string description;
  for (int rin : bergs) description += "individual " + std::to_string(rin) + "\n  surname Berg\n";
  UseDescription(description + "count INDIV2.DAT 1200\n");
  fs::resize_file(dir + "INDIV2.DAT", 1100 * kIndividualRecordLength + 40);
  EXPECT_EQ(Offered({"Berg"}), bergs);
}

TEST_F(ScanTest, TheFileIsClosedOnEveryWayOut) {
  const size_t before = OpenFiles();
  ASSERT_TRUE(Search({kKeyF1, "Y"}));
  EXPECT_EQ(OpenFiles(), before);
  ASSERT_TRUE(Search({kKeyF1, "N", "N"}));
  EXPECT_EQ(OpenFiles(), before);
  ASSERT_TRUE(Search({"berg", kKeyF1, "N", "Y", "N", "Y"}));
  EXPECT_EQ(OpenFiles(), before);
  // A failure on the way: the name file is gone when the first candidate
  // is shown.
  fs::remove(dir + "NAME2.DAT");
  EXPECT_EQ(ErrorOf([&] { Search({kKeyF1}); }), kErrFileNotFound);
  EXPECT_EQ(OpenFiles(), before);
}

TEST_F(ScanTest, AMissingIndividualFileIsARunError) {
  fs::remove(dir + "INDIV2.DAT");
  EXPECT_EQ(ErrorOf([&] { Search({kKeyF1}); }), kErrFileNotFound);
}

// The sample database as a user would search it: by surname, by a birth
// place, by a date, and by a name typed with its accented letter.
const MatchCase kSampleCases[] = {
    {"BySurname", {"whitcombe"}, {16, 29, 31}},
    {"ByABirthPlace", {kKeyDown, kKeyDown, kKeyTab, "ipswich"}, {31}},
    {"ByADate", {kKeyDown, kKeyDown, "14 mar 1852"}, {1}},
    {"ByADateWithAModifier", {kKeyDown, kKeyDown, "abt 1820"}, {2}},
    {"ByAnAccentedName", {"br", KeyCode{0x84}, "ndli", kKeyTab, "konrad"}, {1, 7}},
    {"ByADeathPlaceAndSex", {kKeyTab, kKeyTab, "f", kKeyDown, kKeyDown, kKeyDown, kKeyDown,
                             kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, "Thalwil"}, {4}},
    {"ByADeathPlace", {kKeyShiftTab, kKeyUp, kKeyUp, kKeyUp, kKeyUp, "thalwil"}, {2, 4}},
};

struct SampleTest : MatchTest {};

TEST_P(SampleTest, Offered) {
  const std::string sample = BRISVANE_BINARY_DIR "/sample/";
  ASSERT_TRUE(fs::exists(sample + "INDIV2.DAT"))
      << "the sample database is missing: build the target sample_database";
  dir = sample;
  EXPECT_EQ(Offered(GetParam().form), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(Sample, SampleTest, ::testing::ValuesIn(kSampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The stored form of the criteria -------------------------------------

// Everyone's fields filled in, so that every criterion has a value.
constexpr char kFullPerson[] = R"(
individual 1
  given Anna Maria Lovisa
  surname Lindqvist
  title Dr
  sex F
  birth ABT 5 Jan 1890 @ Dayton, Montgomery, Ohio, USA
  christening 12 Jan 1890 @ Xenia, Greene, Ohio, US
  death BEF 1 Feb 1950 @ Troy, Miami, Indiana, America
  burial 4 Feb 1950 @ Woodland, Cemetery, Kent, England
individual 2
  given Karl
  surname Berg
)";

// A criterion in every field, taken from the unpacked record.
SearchCriteria CriteriaOf(const IndividualRecord& individual) {
  SearchCriteria criteria = EmptyCriteria();
  auto field = [&](int index) -> SearchField& { return criteria.fields[static_cast<size_t>(index)]; };
  field(kFieldSurname).node = individual.surnameRef;
  field(kFieldGiven1).node = individual.given1Ref;
  field(kFieldGiven2).node = individual.given2Ref;
  field(kFieldGiven3).node = individual.given3Ref;
  field(kFieldTitle).node = individual.titleRef;
  field(kFieldSex).sex = std::string(1, individual.sex);
  for (int event = 0; event < kEventCount; ++event) {
    const int dateField = kFieldFirstEvent + kFieldsPerEvent * event;
    const EventFields fields = EventOf(individual, event);
    field(dateField).date = fields.date;
    for (int part = 0; part < 4; ++part) field(dateField + 1 + part).node = fields.places[part];
  }
  return criteria;
}

TEST(StoredCriteriaTest, EachCriterionIsComparedWithItsOwnStoredField) {
  const DatabaseFiles files = BuildDatabase(kFullPerson);
  const auto* first = reinterpret_cast<const uint8_t*>(files.individuals.data()) + 92;
  const uint8_t* second = first + 92;
  IndividualRecord individual;
  UnpackIndividual(first, individual);
  const SearchCriteria all = CriteriaOf(individual);
  for (const SearchField& field : all.fields) {
    ASSERT_TRUE(field.node != 0 || field.date != PackedDate{} || !field.sex.empty())
        << field.label << " has no value in the fixture";
  }
  EXPECT_TRUE(StoredRecordMeets(StoreCriteria(all), first));
  EXPECT_FALSE(StoredRecordMeets(StoreCriteria(all), second));
  EXPECT_TRUE(StoredRecordMeets(StoreCriteria(EmptyCriteria()), second));
  for (int index = 0; index < kSearchFieldCount; ++index) {
    SearchCriteria one = EmptyCriteria();
    SearchField& field = one.fields[static_cast<size_t>(index)];
    field = all.fields[static_cast<size_t>(index)];
    EXPECT_TRUE(StoredRecordMeets(StoreCriteria(one), first)) << field.label;
    EXPECT_FALSE(StoredRecordMeets(StoreCriteria(one), second)) << field.label;
    // One bit changed in the criterion: no longer met.
    if (!field.sex.empty()) {
      field.sex[0] = 'M';
    } else if (field.node != 0) {
      field.node += 1;
    } else {
      field.date[3] ^= 1;
    }
    EXPECT_FALSE(StoredRecordMeets(StoreCriteria(one), first)) << field.label;
  }
}

TEST(StoredCriteriaTest, ANodeNumberNoRecordCanHoldMeetsNoOne) {
  SearchCriteria criteria = EmptyCriteria();
  criteria.fields[kFieldSurname].node = 0x10001;  // its low word is 1
  const uint8_t record[92] = {1, 0};
  EXPECT_FALSE(StoredRecordMeets(StoreCriteria(criteria), record));
  criteria.fields[kFieldSurname].node = 1;
  EXPECT_TRUE(StoredRecordMeets(StoreCriteria(criteria), record));
}

}  // namespace
}  // namespace brisvane
