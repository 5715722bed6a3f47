/*
 * Checks the full-name, event-line and place texts against a small database built from a text
 * description. The suite builds that database once; each test opens it for itself, reads records
 * by number into local copies and compares the texts made from them with literal expectations.
 * Place texts are checked both directly, from a marriage's references, and as the tail of an event
 * line. The tests share one set of people, so a change to a person's description can alter the
 * expectations of several tests.
 */
#include "worksheet/names_events.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "pafmake/pafmake.h"

namespace brisvane {
namespace {

// One person per naming or place situation (the description is UTF-8; the
// database holds code page 437). Node texts that exist but are empty come
// from quoted empty texts.
constexpr const char* kPeople = R"(
individual 1
  given John Henry
  surname smith
  title Jr
  birth 5 Jan 1890 @ Dayton, , Ohio
individual 2
  surname Smith
  christening @ , , , France
individual 3
  given Mary
  surname ""
  death ABT 1901 @ Lyon, , Rhône, France
individual 4
  given - Henry
  surname Smith
individual 5
  given "" - Paul
  surname Brändli
  title ""
individual 6
  given "Mary Ann" "" Lou
  surname Smith
  birth @ Graz
individual 7
  given Bartholomewsonian Christophersonia Maximilianusabcd
  surname vonderschulenburg
  title "Fourth Baronet Xy"
  burial BEF 31 Dec 1890 @ Aaaaaaaaaaaaaaaaa, Bbbbbbbbbbbbbbbbb, Ccccccccccccccccc, Ddddddddddddddddd
marriage 1
  husband 1
  wife 3
  married 3 Jun 1911 @ Dayton, Montgomery, Ohio, USA
marriage 2
  husband 4
  wife 6
  married SUBMITTED
)";

// The suite's database outlives the fixture objects: it is made before the first of them, whose
// `open` initializer needs it, and deleted after the last has closed its own `open`.
struct NamesEventsTest : ::testing::Test {
  static void SetUpTestSuite() {
    database = new TempDatabase(MakeTempDatabase(kPeople));
  }
  static void TearDownTestSuite() {
    delete database;
    database = nullptr;
  }
  static TempDatabase* database;
  Database open = OpenDatabase(DriveMap{}, database->dir);  // this test's database

  IndividualRecord Person(int32_t rin) {
    IndividualRecord person;
    ReadIndividual(open, rin, person);
    return person;
  }
  std::string FullName(const IndividualRecord& person) {
    std::string name;
    AppendFullName(name, open, person);
    return name;
  }
  std::string PlaceText(const int32_t (&place)[4]) {
    char room[kPlaceTextRoom];
    // The string is built from the two pointers, start and returned end, so no terminating zero is
    // needed and bytes written past the end stay out. The buffer must hold the longest place text,
    // because the copy is given no size.
    return std::string(room, CopyPlaceText(room, open, place));
  }
  std::string EventLine(const IndividualRecord& person, int event) {
    ShortText line;
    PutEventLine(line, open, person, event);
    return std::string(TextOf(line));
  }
  std::array<std::string, 4> EventLines(const IndividualRecord& person) {
    std::array<std::string, 4> lines;
    // Events count from 1 and the array from 0, so the burial, event 4, lands in lines[3].
    for (int event = 1; event <= 4; ++event) lines[size_t(event - 1)] = EventLine(person, event);
    return lines;
  }
  // The place text of an event line: what follows " at "; empty when there
  // is no line.
  std::string EventPlaceText(const IndividualRecord& person, int event) {
    const std::string line = EventLine(person, event);
    const size_t at = line.find(" at ");
    // The 4 skips " at " itself. An event number out of range gives an empty line, which is
    // returned as it is; a line with text but no " at " would come back whole and show up in the
    // failed comparison.
    return at == std::string::npos ? line : line.substr(at + 4);
  }
};
TempDatabase* NamesEventsTest::database = nullptr;

// Three missing parts joined by ", "; the fourth adds neither underscores nor a separator when its
// reference is 0.
const std::string kNoPlace = "____________, ____________, ____________";

struct NameCase {
  int32_t rin;
  std::string name;
};

TEST_F(NamesEventsTest, FullNames) {
  const NameCase cases[] = {
      {1, "John Henry SMITH Jr"},
      {2, "________________ SMITH"},         // no given names
      {3, "Mary"},                           // blank before the empty surname goes
      {4, "________________ Henry SMITH"},   // second given name without a first
      {5, "________________ Paul BR\x8ENDLI"},  // empty first text; ä in capitals
      {6, "Mary Ann Lou SMITH"},             // empty second text leaves no gap
      {7, "Bartholomewsonian Christophersonia Maximilianusabcd VONDERSCHULENBURG "
          "Fourth Baronet Xy"},              // every part of the longest texts
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(FullName(Person(c.rin)), c.name) << "RIN " << c.rin;
  }
}

TEST_F(NamesEventsTest, EventLinesOfEachShape) {
  struct Case {
    int32_t rin;
    std::array<std::string, 4> lines;
  } cases[] = {
      {1,
       {"Birth: 5 Jan 1890 at Dayton, ____________, Ohio",
        "Christening: ___ ____ _____ at " + kNoPlace,
        "Death: ___ ____ _____ at " + kNoPlace,
        "Burial: ___ ____ _____ at " + kNoPlace}},
      {2,
       {"Birth: ___ ____ _____ at " + kNoPlace,
        "Christening: ___ ____ _____ at " + kNoPlace + ", France",  // part 4 only
        "Death: ___ ____ _____ at " + kNoPlace,
        "Burial: ___ ____ _____ at " + kNoPlace}},
      {3,
       {"Birth: ___ ____ _____ at " + kNoPlace,
        "Christening: ___ ____ _____ at " + kNoPlace,
        "Death: ABT  ___ ____ 1901 at Lyon, ____________, Rh\x93ne, France",
        "Burial: ___ ____ _____ at " + kNoPlace}},
      {7,
       {"Birth: ___ ____ _____ at " + kNoPlace,
        "Christening: ___ ____ _____ at " + kNoPlace,
        "Death: ___ ____ _____ at " + kNoPlace,
        "Burial: BEF  31 Dec 1890 at Aaaaaaaaaaaaaaaaa, Bbbbbbbbbbbbbbbbb, Ccccccccccccccccc, "
        "Ddddddddddddddddd"}},
  };
  for (const Case& c : cases) {
    // The four lines are compared as one array, so events without data are checked along with the
    // one that has some.
    EXPECT_EQ(EventLines(Person(c.rin)), c.lines) << "RIN " << c.rin;
  }
}

TEST_F(NamesEventsTest, ReferenceToAnEmptyTextGivesAnEmptyPart) {
  // Part 2 names the node of RIN 3's empty surname: present but empty.
  IndividualRecord person = Person(6);
  // Only the local copy of the record changes; the shared database keeps RIN 6 as described.
  person.birthPlace[1] = Person(3).surnameRef;
  // With a reference of 0 the part would be underscores, and the test would no longer reach the
  // case of a record with empty text.
  ASSERT_NE(person.birthPlace[1], 0);
  EXPECT_EQ(EventPlaceText(person, 1), "Graz, , ____________");
}

TEST_F(NamesEventsTest, EventPlaceTextByNumber) {
  IndividualRecord person = Person(3);
  EXPECT_EQ(EventPlaceText(person, 1), kNoPlace);
  // The byte 0x93 is ô in code page 437. The escape ends there only because the next letter, n, is
  // not a hexadecimal digit.
  EXPECT_EQ(EventPlaceText(person, 3), "Lyon, ____________, Rh\x93ne, France");
  EXPECT_EQ(EventPlaceText(person, 0), "");
  EXPECT_EQ(EventPlaceText(person, 5), "");
}

TEST_F(NamesEventsTest, MarriagePlaces) {
  MarriageRecord marriage;
  ReadMarriage(open, 1, marriage);
  EXPECT_EQ(PlaceText(marriage.marriagePlace), "Dayton, Montgomery, Ohio, USA");
  // The same record is read into again, so the expectation below also shows that no place of
  // marriage 1 is left in it.
  ReadMarriage(open, 2, marriage);
  EXPECT_EQ(PlaceText(marriage.marriagePlace), kNoPlace);
}

}  // namespace
}  // namespace brisvane
