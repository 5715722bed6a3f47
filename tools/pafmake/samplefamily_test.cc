// Reads the bundled sample database back through the program's own
// readers and date codec, which checks the maker and the readers against
// each other.
#include <gtest/gtest.h>

#include <set>

#include "paf/dates.h"
#include "paf/names.h"
#include "paf/records.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

// The path ends with a slash because file names are appended to it directly.
const std::string kSample = BRISVANE_BINARY_DIR "/sample/";

// Each read on the sample opened for it, as an operation opens it.
std::string Name(int32_t ref) {
  Database sample = OpenDatabase(DriveMap{}, kSample);
  return ReadNameText(sample, ref);
}

IndividualRecord Person(int32_t rin) {
  Database sample = OpenDatabase(DriveMap{}, kSample);
  IndividualRecord record;
  ReadIndividual(sample, rin, record);
  return record;
}

MarriageRecord Couple(int32_t number) {
  Database sample = OpenDatabase(DriveMap{}, kSample);
  MarriageRecord record;
  ReadMarriage(sample, number, record);
  return record;
}

// An empty part still keeps its bar, so a gap shows where it is: a place without its second part
// reads "Thalwil||...". Taking a reference to an array of four lets the compiler reject any other
// size.
std::string Place(const int32_t (&parts)[4]) {
  std::string text;
  for (int k = 0; k < 4; ++k) text += (k ? "|" : "") + Name(parts[k]);
  return text;
}

// The tests below address people and marriages by fixed number, up to RIN 32, so renumbering the
// sample's description breaks them.
TEST(SampleFamilyTest, HeadersCountTheRecords) {
  Database sample = OpenDatabase(DriveMap{}, kSample);
  EXPECT_EQ(ReadRecordCount(sample, kIndividualsFile), 32);
  EXPECT_EQ(ReadRecordCount(sample, kMarriagesFile), 10);
}

TEST(SampleFamilyTest, TheStartingPersonReadsBackAsDescribed) {
  IndividualRecord konrad = Person(1);
  EXPECT_EQ(Name(konrad.given1Ref), "Konrad");
  EXPECT_EQ(Name(konrad.given2Ref), "Emil");
  EXPECT_EQ(konrad.given3Ref, 0);
  // Accented letters are single DOS code page bytes, not UTF-8. A hex escape runs on over
  // following hex digits, which is harmless here because the next letter is n.
  EXPECT_EQ(Name(konrad.surnameRef), "Br\x84ndli");
  EXPECT_EQ(Name(konrad.titleRef), "Sr");
  EXPECT_EQ(konrad.sex, 'M');
  // The id is a fixed field of ten characters, so its two trailing blanks are part of the value.
  EXPECT_EQ(std::string(konrad.idText.begin(), konrad.idText.end()), "KEB-1852  ");
  // The decoder puts a blank before the date, and the expected strings include it.
  EXPECT_EQ(DecodeDate(konrad.birthDate), " 14 Mar 1852");
  EXPECT_EQ(Place(konrad.birthPlace), "Thalwil|Horgen|Z\x81rich|Switzerland");
  EXPECT_EQ(Place(konrad.christeningPlace), "Thalwil||Z\x81rich|Switzerland");
  // A 17-byte text fills its node without a NUL and reads whole.
  EXPECT_EQ(Place(konrad.burialPlace), "Woodland Cemetery|Dayton|Montgomery|Ohio");
  EXPECT_NE(konrad.notesRef, 0);
}

TEST(SampleFamilyTest, ParentsMarriagesAndChildrenAreLinked) {
  IndividualRecord konrad = Person(1);
  MarriageRecord parents = Couple(konrad.parentsMarriageRef);
  EXPECT_EQ(Name(Person(parents.husbandRef).given1Ref), "Jakob");
  EXPECT_EQ(Name(Person(parents.wifeRef).surnameRef), "K\x81ndig");

  // The widower's two marriages, in order.
  MarriageRecord first = Couple(konrad.marriageRef);
  EXPECT_EQ(Name(Person(first.wifeRef).given1Ref), "L\x82onie");
  EXPECT_EQ(DecodeDate(first.marriageDate), " 4 Oct 1876");
  // Konrad is the husband in both marriages, so the husband's link is the one to follow; the
  // wife's link would lead along Léonie's marriages.
  MarriageRecord second = Couple(first.husbandNextMarriageRef);
  EXPECT_EQ(Name(Person(second.wifeRef).surnameRef), "\x8Fkesson");
  EXPECT_EQ(DecodeDate(second.marriageDate), " 30 Jun 1890");
  EXPECT_EQ(second.husbandNextMarriageRef, 0);

  // The children of the first marriage in chain order.
  std::vector<std::string> children;
  // The size limit stops the walk if the sibling links ever form a loop. The fourth child has no
  // given name and adds an empty string.
  for (int32_t rin = first.firstChildRef; rin != 0 && children.size() < 10;
       rin = Person(rin).nextSiblingRef) {
    children.push_back(Name(Person(rin).given1Ref));
  }
  EXPECT_EQ(children, (std::vector<std::string>{"Konrad", "Marguerite", "Paul", ""}));

  // A grandchild: the first child of Konrad Jr's marriage.
  MarriageRecord junior = Couple(Person(first.firstChildRef).marriageRef);
  EXPECT_EQ(Name(Person(junior.firstChildRef).given1Ref), "Harold");
}

// The same kind of chain is walked from the wife's side: her first marriage leads through
// wifeNextMarriageRef to one whose husband is RIN 1, the widower of the test above.
TEST(SampleFamilyTest, TheWidowSChainLeadsToHerSecondHusband) {
  IndividualRecord ingrid = Person(11);
  MarriageRecord first = Couple(ingrid.marriageRef);
  EXPECT_EQ(Name(Person(first.husbandRef).surnameRef), "Nystr\x94m");
  MarriageRecord second = Couple(first.wifeNextMarriageRef);
  EXPECT_EQ(second.husbandRef, 1);
  EXPECT_EQ(second.wifeNextMarriageRef, 0);
}

// Missing days and months decode to underscores, a double year is written out in full on both
// sides, and some stored dates stand for fixed words. The comparisons are exact, so a change in
// the decoder's spacing fails here too.
TEST(SampleFamilyTest, DatesOfEveryKindDecode) {
  EXPECT_EQ(DecodeDate(Person(2).birthDate), " ABT  ___ ____ 1820");
  EXPECT_EQ(DecodeDate(Person(7).deathDate), " BEF  ___ ____ 1950");
  EXPECT_EQ(DecodeDate(Person(19).birthDate), " AFT  ___ ____ 1906");
  EXPECT_EQ(DecodeDate(Person(26).birthDate), " ABT  ___ Sep 1915");
  EXPECT_EQ(DecodeDate(Person(31).birthDate), " 10 Feb 1750/ 1751");
  EXPECT_EQ(DecodeDate(Person(10).christeningDate), " STILLBORN");
  EXPECT_EQ(DecodeDate(Person(30).deathDate), " SEE NOTES");
  EXPECT_EQ(DecodeDate(Couple(9).marriageDate), " Not Married");
  EXPECT_EQ(DecodeDate(Person(9).burialDate), " UNCLEARED");
  EXPECT_EQ(DecodeDate(Person(15).deathDate), " CHILD");
}

TEST(SampleFamilyTest, NamesTitlesAndPlacesReadBack) {
  IndividualRecord joaquin = Person(21);
  EXPECT_EQ(Name(joaquin.given1Ref), "Joaqu\xA1n");
  EXPECT_EQ(Name(joaquin.surnameRef), "Mu\xA4oz");
  EXPECT_EQ(Name(joaquin.titleRef), "Dr");
  EXPECT_EQ(Place(joaquin.birthPlace), "Monterrey||Nuevo Le\xA2n|Mexico");
  EXPECT_EQ(Name(Person(9).given2Ref), "Fran\x87ois");
  // With the country alone given, three empty parts come before it.
  EXPECT_EQ(Place(Person(9).deathPlace), "|||France");
  EXPECT_EQ(Name(Person(31).titleRef), "Capt.");
  EXPECT_EQ(Person(31).parentsMarriageRef, 0);
  EXPECT_EQ(Person(32).sex, 'D');
  EXPECT_EQ(Person(10).given1Ref, 0);
}

TEST(SampleFamilyTest, EveryNameIsFoundByTheTreeDescent) {
  // The division counts the header as well, so the loop starts at 1.
  size_t nodes = ReadHostFile(kSample + "NAME2.DAT").size() / kNameRecordLength;
  // Without this a nearly empty file would let the loop pass while checking next to nothing.
  ASSERT_GT(nodes, 50u);
  Database sample = OpenDatabase(DriveMap{}, kSample);
  for (size_t k = 1; k < nodes; ++k) {
    std::string text = Name(static_cast<int32_t>(k));
    // Getting the same number back requires that a text is stored just once, as a lookup could
    // return only one of two equal nodes.
    EXPECT_EQ(FindNameRecord(sample, text), static_cast<int32_t>(k)) << text;
  }
}

TEST(SampleFamilyTest, LongNotesRunOverSeveralRecords) {
  const std::string notes = ReadHostFile(kSample + "NOTES2.DAT");
  std::string stream;
  std::set<int32_t> seen;
  // Inserting into the set fails for a record already visited, which ends the walk if the chain
  // loops.
  for (int32_t record = Person(1).notesRef; record != 0 && seen.insert(record).second;) {
    // The whole record must lie inside the file before its bytes are read through a raw pointer.
    ASSERT_LE((record + 1) * kNoteRecordLength, notes.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(notes.data() + record * kNoteRecordLength);
    // The first two bytes are the link to the next record, so they are left out of the text.
    stream.append(notes, record * kNoteRecordLength + 2, kNoteRecordLength - 2);
    record = DecodeReference(bytes);
  }
  EXPECT_GE(seen.size(), 3u);
  EXPECT_EQ(stream.substr(0, 13), std::string("\0Konrad left ", 13));
  // The search runs on the joined text, so it works even where a record boundary cuts the phrase.
  // The NUL ends one line and the 1 is the flag byte of the next.
  EXPECT_NE(stream.find(std::string("Avenue.\0\1His first wife, L\x82onie", 31)), std::string::npos);
}

}  // namespace
}  // namespace brisvane
