/*
 * Checks the reading of GEDCOM text from end to end: each test writes a small file as a string,
 * opens it through ReadGedcomDatabase and OpenMemoryDatabase, and looks at the result with the
 * same functions that read any other database. The packed files are therefore tested by what they
 * give back, not by their bytes. What was passed over or found damaged is checked in the
 * GedcomReading kept beside the database. Expected RINs and marriage numbers mostly follow from
 * the order of the records, and expected damage from the line numbers of the text.
 */
#include "gedread/ged_database.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "paf/dates.h"
#include "paf/names.h"
#include "paf/notes.h"
#include "paf/records.h"

namespace brisvane {
namespace {

// A file of `records` after a 5.5.1 header, with its trailer.
std::string File(const std::string& records, const std::string& version = "5.5.1") {
  return "0 HEAD\n1 GEDC\n2 VERS " + version + "\n1 CHAR UTF-8\n" + records + "0 TRLR\n";
}

// Both results of one opening: the reading with its refusal and damage, and the database made from
// the files.
struct Opened {
  GedcomDatabase gedcom;
  Database database;
};

// A refused file has no files, and `database` then stays as constructed; such tests may look only
// at `gedcom`.
Opened Open(const std::string& text) {
  Opened opened;
  opened.gedcom = ReadGedcomDatabase(text, "TEST.GED");
  if (opened.gedcom.files) opened.database = OpenMemoryDatabase(DriveMap{}, "", opened.gedcom.files);
  return opened;
}

IndividualRecord Person(Database& database, int32_t rin) {
  IndividualRecord r;
  ReadIndividual(database, rin, r);
  return r;
}

std::string Text(Database& database, int32_t ref) { return ReadNameText(database, ref); }

// Joins the four parts with bars so that empty ones can be seen: "|Horgen||" is a place with only
// its second part filled.
std::string Place(Database& database, const int32_t parts[4]) {
  std::string text;
  for (int p = 0; p < 4; ++p) text += (p ? "|" : "") + Text(database, parts[p]);
  return text;
}

// Follows the person's notesRef through the notes file until the reader has no more lines, so the
// packing of the notes and the reference are tested together.
std::vector<std::string> Notes(Database& database, int32_t rin) {
  NoteReader reader;
  OpenNotes(reader, database, Person(database, rin).notesRef);
  std::vector<std::string> lines;
  std::string line;
  while (NextNoteLine(reader, line)) lines.push_back(line);
  return lines;
}

// Puts the line number before each text, as in "8 it does not begin with a level number".
// Comparing the whole list also checks the order and that nothing else was reported.
std::vector<std::string> DamageTexts(const GedcomReading& reading) {
  std::vector<std::string> texts;
  for (const GedcomDamage& d : reading.damage) texts.push_back(std::to_string(d.line) + " " + d.text);
  return texts;
}

TEST(GedDatabaseTest, NamesEventsAndPlacesAsTheWorksheetShowsThem) {
  Opened o = Open(File(
      "0 @P1@ INDI\n"
      "1 NAME Anna Maria Louise Charlotte /Brändli/\n"
      "2 NPFX Dr\n"
      "1 SEX F\n"
      "1 BIRT\n2 DATE 5 JAN 1890\n2 PLAC Thalwil, Horgen, Zürich, Switzerland, Europe, Earth\n"
      "1 BAPM\n2 DATE 12 JAN 1890\n2 PLAC , Horgen\n"
      "1 DEAT\n2 DATE BET 1950 AND 1960\n2 PLAC Dayton, , , \n"
      "1 BURI\n2 PLAC Woodland Cemetery of the Holy Name, Dayton\n"
      "1 NAME Second /Name/\n"));
  // Stops the test here on a refusal, since there would be no database to read.
  ASSERT_EQ(o.gedcom.refusal, GedcomRefusal::kNone);
  const IndividualRecord r = Person(o.database, 1);
  EXPECT_EQ(Text(o.database, r.given1Ref), "Anna");
  EXPECT_EQ(Text(o.database, r.given2Ref), "Maria");
  EXPECT_EQ(Text(o.database, r.given3Ref), "Louise Charlotte");  // the fourth after the third
  // The UTF-8 letter comes back as one byte of the DOS character set, 0x84 for "ä"; in the places
  // below, 0x81 is "ü".
  EXPECT_EQ(Text(o.database, r.surnameRef), "Br\x84ndli");
  EXPECT_EQ(Text(o.database, r.titleRef), "Dr");
  EXPECT_EQ(r.sex, 'F');
  // Both sides go through DecodeDate, so the test does not depend on how a date is encoded.
  EXPECT_EQ(DecodeDate(r.birthDate), DecodeDate(EncodeDate("5 Jan 1890")));
  // Six parts go into four fields: the fourth takes "Switzerland, Europe, Earth" and keeps its
  // first 17 characters. The whole place is therefore expected in the notes too.
  EXPECT_EQ(Place(o.database, r.birthPlace), "Thalwil|Horgen|Z\x81rich|Switzerland, Euro");
  // The christening fields are filled from BAPM. This event fits them entirely and so leaves no
  // line in the notes.
  EXPECT_EQ(DecodeDate(r.christeningDate), DecodeDate(EncodeDate("12 Jan 1890")));
  EXPECT_EQ(Place(o.database, r.christeningPlace), "|Horgen||");
  // A range is no single date, so the field is blank and the range is kept in the notes. The
  // second NAME shows up in neither place.
  EXPECT_EQ(DecodeDate(r.deathDate), " ___ ____ _____");
  EXPECT_EQ(Place(o.database, r.deathPlace), "Dayton|||");
  // What the fields cannot hold goes into the notes, as the file has it.
  EXPECT_EQ(Notes(o.database, 1),
            (std::vector<std::string>{
                "Birth: 5 JAN 1890, Thalwil, Horgen, Z\x81rich, Switzerland, Europe, Earth",
                "Death: BET 1950 AND 1960, Dayton, , ,",
                "Burial: Woodland Cemetery of the Holy Name, Dayton"}));
}

TEST(GedDatabaseTest, NotesInlineReferencedAndOtherFacts) {
  Opened o = Open(File(
      "0 @I1@ INDI\n"
      "1 NAME John /Lee/\n"
      "1 NOTE First line\n2 CONT\n2 CONT Third line, after an empty one\n"
      "1 NOTE @N1@\n"
      "1 OCCU Weaver\n2 DATE 1851\n"
      "1 CENS\n2 DATE 1851\n2 PLAC Leeds, Yorkshire\n"
      "1 EVEN\n2 TYPE Voyage\n2 DATE 1872\n"
      "1 _UID 1234\n"
      "1 SOUR @S1@\n"
      "0 @N1@ NOTE A shared note\n1 CONC  that goes on\n"
      "0 @S1@ SOUR\n1 TITL Parish book\n"));
  // The person's own notes come first, inline and shared in file order, then the other facts, each
  // with its label. CONC joins without adding a blank: the one before "that" is the second of the
  // two after the tag, and belongs to the value.
  EXPECT_EQ(Notes(o.database, 1),
            (std::vector<std::string>{"First line", "", "Third line, after an empty one",
                                      "A shared note that goes on", "Occupation: Weaver, 1851",
                                      "Census: 1851, Leeds, Yorkshire", "Voyage: 1872"}));
  const GedcomReading& reading = o.gedcom.reading;
  EXPECT_EQ(reading.customTags, 1);
  // Only SOUR is counted as passed over; the NOTE record was used. The pointer to @S1@ is no
  // damage, because that record exists.
  ASSERT_EQ(reading.otherRecords.size(), 1u);
  EXPECT_EQ(reading.otherRecords[0].first, "SOUR");
  // The message is evaluated only when the check fails, so taking element 0 is never done on an
  // empty list.
  EXPECT_TRUE(reading.damage.empty()) << DamageTexts(reading)[0];
}

TEST(GedDatabaseTest, SharedNotesOf7) {
  // Version 7.0 writes SNOTE both for the shared record and for the pointer to it.
  Opened o = Open(File("0 @I1@ INDI\n1 SNOTE @N1@\n0 @N1@ SNOTE Seven's note\n", "7.0"));
  EXPECT_EQ(Notes(o.database, 1), (std::vector<std::string>{"Seven's note"}));
}

TEST(GedDatabaseTest, FamiliesLinkAsTheDatabaseDoes) {
  Opened o = Open(File(
      "0 @H@ INDI\n1 NAME Hans /Kundig/\n1 SEX M\n1 FAMS @F2@\n1 FAMS @F1@\n"
      "0 @W1@ INDI\n1 NAME Anna /Lee/\n1 SEX F\n1 FAMS @F1@\n"
      "0 @W2@ INDI\n1 NAME Ruth /Berg/\n1 SEX F\n1 FAMS @F2@\n"
      "0 @C1@ INDI\n1 NAME Emil /Kundig/\n1 FAMC @F1@\n"
      "0 @C2@ INDI\n1 NAME Jakob /Kundig/\n1 FAMC @F1@\n"
      "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W1@\n1 CHIL @C2@\n1 CHIL @C1@\n"
      "1 MARR\n2 DATE 4 OCT 1876\n2 PLAC Dayton\n"
      "0 @F2@ FAM\n1 HUSB @H@\n1 WIFE @W2@\n"));
  // No record has a RIN, so numbers follow the file: H is 1, W1 2, W2 3, C1 4 and C2 5, with F1 as
  // marriage 1 and F2 as marriage 2.
  const IndividualRecord h = Person(o.database, 1);
  MarriageRecord first, second;
  // His chain in the order of his FAMS: F2 (marriage 2), then F1.
  EXPECT_EQ(h.marriageRef, 2);
  ReadMarriage(o.database, 2, second);
  EXPECT_EQ(second.husbandNextMarriageRef, 1);
  ReadMarriage(o.database, 1, first);
  EXPECT_EQ(first.husbandRef, 1);
  EXPECT_EQ(first.wifeRef, 2);
  EXPECT_EQ(DecodeDate(first.marriageDate), DecodeDate(EncodeDate("4 Oct 1876")));
  // The children in the family's order: C2 (RIN 5) first.
  EXPECT_EQ(first.firstChildRef, 5);
  // The chain runs 5, 4, 0, against the order of the RINs, which shows that the CHIL lines decide
  // it.
  EXPECT_EQ(Person(o.database, 5).nextSiblingRef, 4);
  EXPECT_EQ(Person(o.database, 4).nextSiblingRef, 0);
  EXPECT_EQ(Person(o.database, 4).parentsMarriageRef, 1);
  EXPECT_FALSE(o.gedcom.reading.rinsFromFile);
}

// Keys of every form side by side: numbered ones with and without a
// leading zero, more prefixes than are kept by number, a long key; and
// pointers to keys that differ from them only by a zero or a number.
TEST(GedDatabaseTest, KeysOfEveryFormAreToldApart) {
  Opened o = Open(File(
      "0 @I1@ INDI\n1 NAME Ann /One/\n"                       // 5-6
      "0 @I01@ INDI\n1 NAME Bert /Two/\n1 SEX M\n1 FAMS @F1@\n"  // 7-10
      "0 @IND1@ INDI\n1 NAME Cora /Three/\n1 SEX F\n1 FAMS @F1@\n"  // 11-14
      "0 @P1@ INDI\n0 @Q1@ INDI\n0 @R1@ INDI\n0 @LONGPERSONKEY1@ INDI\n"  // 15-18
      "0 @F1@ FAM\n1 HUSB @I01@\n1 WIFE @IND1@\n"              // 19-21
      "1 CHIL @I1@\n1 CHIL @P1@\n1 CHIL @Q1@\n1 CHIL @R1@\n"  // 22-25
      "1 CHIL @LONGPERSONKEY1@\n1 CHIL @I001@\n1 CHIL @R2@\n"));  // 26-28
  // @I001@ differs from @I1@ and @I01@ only by zeros, and still must not find either. The children
  // have no FAMC of their own; the CHIL lines alone link them, without damage.
  EXPECT_EQ(DamageTexts(o.gedcom.reading),
            (std::vector<std::string>{"27 CHIL @I001@ points to no record",
                                      "28 CHIL @R2@ points to no record"}));
  MarriageRecord m;
  ReadMarriage(o.database, 1, m);
  EXPECT_EQ(m.husbandRef, 2);
  EXPECT_EQ(m.wifeRef, 3);
  EXPECT_EQ(Text(o.database, Person(o.database, 1).surnameRef), "One");
  std::vector<int32_t> children;
  // The limit of ten makes a chain that goes round fail the comparison below instead of hanging
  // the test.
  for (int32_t c = m.firstChildRef; c != 0 && children.size() < 10;
       c = Person(o.database, c).nextSiblingRef) {
    children.push_back(c);
  }
  // RINs in file order: I1 is 1, P1 4, Q1 5, R1 6 and the long key 7; 2 and 3 are the parents.
  EXPECT_EQ(children, (std::vector<int32_t>{1, 4, 5, 6, 7}));
}

TEST(GedDatabaseTest, RinsFromTheFileOnlyWhenEveryOneHasOne) {
  const std::string two = "0 @A@ INDI\n1 RIN 7\n0 @B@ INDI\n1 RIN 3\n";
  Opened own = Open(File(two));
  EXPECT_TRUE(own.gedcom.reading.rinsFromFile);
  // Two individuals, but seven records: the highest RIN sets the size of the file.
  EXPECT_EQ(ReadRecordCount(own.database, kIndividualsFile), 7);
  EXPECT_EQ(Person(own.database, 5).sex, 'D');  // a gap is a deleted record
  // Three ways to spoil the file's numbering: a person without a RIN, RIN 7 used twice, and one
  // above 32767. Each makes all three people 1, 2 and 3, so no gaps remain.
  for (const std::string& records :
       {two + "0 @C@ INDI\n", two + "0 @C@ INDI\n1 RIN 7\n", two + "0 @C@ INDI\n1 RIN 40000\n"}) {
    Opened o = Open(File(records));
    EXPECT_FALSE(o.gedcom.reading.rinsFromFile);
    EXPECT_EQ(ReadRecordCount(o.database, kIndividualsFile), 3);
  }
}

TEST(GedDatabaseTest, DamageIsReportedWithItsLine) {
  Opened o = Open(File(
      "0 @I1@ INDI\n"          // 5
      "1 FAMS @F9@\n"          // 6
      "1 FAMC @I1@\n"          // 7
      "x 2\n"                  // 8
      "0 @I1@ INDI\n"          // 9
      "0 @F1@ FAM\n"           // 10
      "1 HUSB @I1@\n"          // 11
      "1 CHIL @NOBODY@\n"      // 12
      "1 CHIL @I1@\n"          // 13
      "1 CHIL @I1@\n"));       // 14
  EXPECT_EQ(DamageTexts(o.gedcom.reading),
            (std::vector<std::string>{
                "5 @I1@ is his or her own ancestor (a cycle of FAMC and the parents' families)",
                "6 FAMS @F9@ points to no record", "7 FAMC @I1@ points to no family",
                "8 it does not begin with a level number",
                "9 the key @I1@ is used again (first at line 5); nothing can point to this record",
                "10 the family names @I1@, which has no FAMS for it",
                "12 CHIL @NOBODY@ points to no record", "14 CHIL @I1@ is listed twice"}));
  // The family's one child is the husband himself, his own parent: the
  // worksheet shows what the links say, and nothing loops.
  EXPECT_EQ(Person(o.database, 1).parentsMarriageRef, 1);
}

TEST(GedDatabaseTest, AnIndividualWhoIsHisOwnAncestorIsDamage) {
  Opened o = Open(File(
      "0 @A@ INDI\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"   // 5
      "0 @B@ INDI\n1 SEX M\n1 FAMC @F2@\n1 FAMS @F1@\n"   // 9
      "0 @F1@ FAM\n1 HUSB @B@\n1 CHIL @A@\n"
      "0 @F2@ FAM\n1 HUSB @A@\n1 CHIL @B@\n"));
  const std::vector<std::string> damage = DamageTexts(o.gedcom.reading);
  // One cycle gives one report, at the first person in it: A's father is B through F1, and B's
  // father is A through F2. B gets no report of his own.
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0],
            "5 @A@ is his or her own ancestor (a cycle of FAMC and the parents' families)");
  // The links are as the file has them; the worksheet shows the parents.
  EXPECT_EQ(Person(o.database, 1).parentsMarriageRef, 1);
  EXPECT_EQ(Person(o.database, 2).parentsMarriageRef, 2);
}

TEST(GedDatabaseTest, RefusedFiles) {
  EXPECT_EQ(Open("").gedcom.refusal, GedcomRefusal::kNotGedcom);
  EXPECT_EQ(Open("0 @I1@ INDI\n0 TRLR\n").gedcom.refusal, GedcomRefusal::kNotGedcom);
  EXPECT_EQ(Open("PK\x03\x04 not a text").gedcom.refusal, GedcomRefusal::kNotGedcom);
  std::string many;
  // Counting from 0 up to and including the limit makes 32768 people, one too many; the loop
  // further down starts at 1 and makes exactly 32767, which must be accepted.
  for (int i = 0; i <= kMostIndividuals; ++i) many += "0 @I" + std::to_string(i) + "@ INDI\n";
  Opened o = Open(File(many));
  EXPECT_EQ(o.gedcom.refusal, GedcomRefusal::kTooMany);
  EXPECT_NE(o.gedcom.refusalText.find("at most 32767"), std::string::npos);
  std::string most;
  for (int i = 1; i <= kMostIndividuals; ++i) most += "0 @I" + std::to_string(i) + "@ INDI\n";
  EXPECT_EQ(Open(File(most)).gedcom.refusal, GedcomRefusal::kNone);
}

TEST(GedDatabaseTest, TheNameTreeFindsEveryText) {
  std::string records;
  for (int i = 0; i < 500; ++i) {
    // Gives 37 given names and 53 surnames. As 53 is odd, people 53 apart share a surname number
    // but not its spelling, so each occurs as "smith" and as "Smith".
    records += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Given" + std::to_string(i % 37) +
               " /" + (i % 2 ? "smith" : "Smith") + std::to_string(i % 53) + "/\n";
  }
  Opened o = Open(File(records));
  for (int i = 0; i < 53; ++i) {
    const int32_t node = FindNameRecord(o.database, "SMITH" + std::to_string(i));
    ASSERT_NE(node, 0) << i;
    // The search ignores case and may land on either spelling, so the text found is compared in
    // capitals.
    EXPECT_EQ(UpperAZ(Text(o.database, node)), "SMITH" + std::to_string(i));
  }
  // 36 is the highest remainder of 37, so this is the last given name made, looked up here in
  // small letters; 0 is the answer for a text the tree does not hold.
  EXPECT_NE(FindNameRecord(o.database, "given36"), 0);
  EXPECT_EQ(FindNameRecord(o.database, "Jones"), 0);
}

TEST(GedDatabaseTest, LongNotesRunOverRecords) {
  std::string note = "1 NOTE start";
  // Each seventh line ends in a blank, so that lines with and without one are packed together.
  for (int i = 0; i < 200; ++i) note += "\n2 CONT line " + std::to_string(i) + std::string(i % 7 ? 0 : 1, ' ');
  Opened o = Open(File("0 @I1@ INDI\n" + note + "\n0 @I2@ INDI\n1 NOTE second\n"));
  const std::vector<std::string> lines = Notes(o.database, 1);
  // The first line and 200 CONT lines. An ASSERT, because lines[200] would lie outside a shorter
  // list.
  ASSERT_EQ(lines.size(), 201u);
  EXPECT_EQ(lines[200].substr(0, 8), "line 199");
  // The next person's note must start cleanly after the long one, with none of its lines.
  EXPECT_EQ(Notes(o.database, 2), (std::vector<std::string>{"second"}));
}

}  // namespace
}  // namespace brisvane
