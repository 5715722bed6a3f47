/*
 * Feeds short in-memory descriptions to ParseDescription and compares the records that come back,
 * down to single bytes. Names and places come back as node numbers in the description's own tree,
 * so the tests look their texts up there through a small helper. The accepting tests each parse
 * one description and check several facts of it. The rejecting cases sit in a table that pairs a
 * faulty description with the line and the words its DescriptionError must carry.
 */
#include "pafmake/description.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

// Node 0 means a missing name but exists in the tree with an empty text, so it yields "" here
// instead of throwing. Tests therefore compare missing parts with 0 directly. The reference points
// into desc, which must outlive it.
const std::string& Text(const DatabaseDesc& desc, uint16_t node) {
  return desc.names.nodes.at(node).text;
}

TEST(ParseDescriptionTest, ReadsTheFactsOfAnIndividual) {
  // Line ends mix CRLF and LF and one keyword is in capitals, so both variations must parse alike.
  DatabaseDesc desc = ParseDescription(
      "# a comment\r\n"
      "individual 7\r\n"
      "  given  José \"Mary Ann\" -\n"
      "  SURNAME Müller\n"
      "  title Jr\n"
      "  sex F\n"
      "  id AB-12\n"
      "  birth 5 Jan 1890 @ Dayton, , Ohio\n"
      "  burial @ , , , USA\n"
      "  death SEE NOTES\n");
  ASSERT_EQ(desc.individuals.size(), 1u);
  const IndividualDesc& person = desc.individuals[0];
  EXPECT_EQ(person.rin, 7);
  EXPECT_EQ(person.line, 2);
  // Code page 437 holds é in the one byte 0x82 and ü in 0x81, where the UTF-8 input uses two bytes
  // for each.
  EXPECT_EQ(Text(desc, person.given[0]), "Jos\x82");
  EXPECT_EQ(Text(desc, person.given[1]), "Mary Ann");
  EXPECT_EQ(person.given[2], 0);
  EXPECT_EQ(Text(desc, person.surname), "M\x81ller");
  EXPECT_EQ(Text(desc, person.title), "Jr");
  EXPECT_EQ(person.sex, 'F');
  EXPECT_EQ(person.idText, "AB-12");
  const EventDesc& birth = person.events[kDescBirth];
  // The year fills the first twelve bits: 1890 is 0x762, seen here as 0x76 and the high half of
  // 0x20.
  EXPECT_EQ(birth.date, (DateBytes{0x76, 0x20, 0x96, 0x00}));
  EXPECT_EQ(Text(desc, birth.place[0]), "Dayton");
  EXPECT_EQ(birth.place[1], 0);
  EXPECT_EQ(Text(desc, birth.place[2]), "Ohio");
  EXPECT_EQ(birth.place[3], 0);
  const EventDesc& burial = person.events[kDescBurial];
  EXPECT_EQ(burial.date, (DateBytes{}));
  EXPECT_EQ(burial.place[0], 0);
  EXPECT_EQ(Text(desc, burial.place[3]), "USA");
  EXPECT_EQ(person.events[kDescDeath].date, (DateBytes{0x00, 0x06, 0x80, 0x00}));
  // Node numbers follow the order of first appearance.
  EXPECT_EQ(person.given[0], 1);
  // José takes node 1 and Mary Ann node 2; the "-" enters no node, so Müller gets 3.
  EXPECT_EQ(person.surname, 3);
}

TEST(ParseDescriptionTest, QuotedTextsKeepTheirBlanksAndMayBeEmpty) {
  DatabaseDesc desc = ParseDescription(
      "individual 1\n surname \"Smith  \"\n title \"\"\n"
      " christening @ \"Paris, Texas\", Lamar\n");
  const IndividualDesc& person = desc.individuals[0];
  EXPECT_EQ(Text(desc, person.surname), "Smith  ");
  // A quoted empty text is a real node. The text check alone could not tell, because node 0 also
  // reads as "".
  EXPECT_NE(person.title, 0);
  EXPECT_EQ(Text(desc, person.title), "");
  EXPECT_EQ(Text(desc, person.events[kDescChristening].place[0]), "Paris, Texas");
  EXPECT_EQ(Text(desc, person.events[kDescChristening].place[1]), "Lamar");
}

TEST(ParseDescriptionTest, NotesKeepIndentationAndOrder) {
  DatabaseDesc desc = ParseDescription(
      "individual 1\n"
      "  note First line   \n"
      "  note\n"
      "  note+    indented\n"
      "  note-bytes 41 00 ff\n"
      "  note-end none\n"
      "  note-pad 2a\n");
  const NoteDesc& notes = desc.individuals[0].notes;
  ASSERT_EQ(notes.items.size(), 4u);
  EXPECT_EQ(notes.items[0].text, "First line");
  EXPECT_EQ(notes.items[1].text, "");
  EXPECT_FALSE(notes.items[1].gapBefore);
  // One blank after the keyword is the separator; the other three belong to the text.
  EXPECT_EQ(notes.items[2].text, "   indented");
  EXPECT_TRUE(notes.items[2].gapBefore);
  EXPECT_TRUE(notes.items[3].raw);
  // The explicit length is needed because the text contains a NUL, where a plain literal would end
  // after "A".
  EXPECT_EQ(notes.items[3].text, std::string("A\0\xff", 3));
  EXPECT_FALSE(notes.endWithEmptyLine);
  EXPECT_EQ(notes.padByte, 0x2A);
}

TEST(ParseDescriptionTest, ReadsMarriagesAndFileOverrides) {
  DatabaseDesc desc = ParseDescription(
      "marriage 3\n husband -\n wife 9\n married ABT 1900 @ Kiel\n children 4 5\n children 6\n"
      " set husbandRef 40000\n set wifeNextMarriageRef -1\n"
      "count MARR2.DAT 12\ncount name2.dat \"0000000004\"\nextra NOTES2.DAT 2\n"
      "note-next 3 1\n");
  const MarriageDesc& marriage = desc.marriages[0];
  EXPECT_EQ(marriage.husband, 0);
  EXPECT_EQ(marriage.wife, 9);
  EXPECT_EQ(marriage.married.date, (DateBytes{0x76, 0xC0, 0x01, 0x00}));
  ASSERT_EQ(marriage.children.size(), 3u);
  EXPECT_EQ(marriage.children[2], std::make_pair(6, 6));
  ASSERT_EQ(marriage.overrides.size(), 2u);
  EXPECT_EQ(marriage.overrides[0].offset, 0u);
  EXPECT_EQ(marriage.overrides[0].value, 40000);
  EXPECT_EQ(marriage.overrides[1].offset, 25u);
  // Negative values wrap to 16 bits, so -1 is stored as 0xFFFF, while 40000 above fits unchanged.
  EXPECT_EQ(marriage.overrides[1].value, 0xFFFF);
  // A bare count is right-aligned with blanks to the ten bytes of the field; the quoted one below
  // is taken as written.
  EXPECT_EQ(desc.files[kDescMarrFile].countText, "        12");
  EXPECT_EQ(desc.files[kDescNameFile].countText, "0000000004");
  EXPECT_EQ(desc.files[kDescNotesFile].extraRecords, 2u);
  ASSERT_EQ(desc.noteLinks.size(), 1u);
  EXPECT_EQ(desc.noteLinks[0].record, 3);
  EXPECT_EQ(desc.noteLinks[0].line, 12);
}

struct BadCase {
  const char* description;
  int line;
  const char* words;  // part of the message
};

class BadDescriptionTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDescriptionTest, NamesTheLineAndTheFault) {
  try {
    ParseDescription(GetParam().description);
    // Without this, a description that is wrongly accepted would pass, since the checks run only
    // in the handler.
    FAIL() << "no error for: " << GetParam().description;
  } catch (const DescriptionError& error) {
    EXPECT_EQ(error.line, GetParam().line) << error.message;
    EXPECT_NE(error.message.find(GetParam().words), std::string::npos) << error.message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadDescriptionTest,
    ::testing::Values(
        BadCase{"individual 1\n\n  surname Abcdefghijklmnopqr\n", 3, "at most 17"},
        BadCase{"individual 1\n birth 1 May 1900 @ Winchester-upon-Tees\n", 2, "at most 17"},
        BadCase{"individual 1\n given A B C D\n", 2, "three given"},
        BadCase{"individual 1\n nickname Bo\n", 2, "not a fact of an individual"},
        BadCase{"marriage 1\n surname Bo\n", 2, "not a fact of a marriage"},
        BadCase{"surname Bo\n", 1, "outside"},
        BadCase{"individual 1\nindividual 1\n", 2, "described twice"},
        BadCase{"individual 0\n", 1, "a RIN"},
        BadCase{"individual x\n", 1, "a RIN"},
        BadCase{"individual 1\n birth 31 Foo 1890\n", 2, "not a date"},
        BadCase{"individual 1\n birth 10 Feb 1750/1750\n", 2, "dual"},
        BadCase{"individual 1\n death @ a, b, c, d, e\n", 2, "four parts"},
        BadCase{"individual 1\n sex MM\n", 2, "one character"},
        BadCase{"individual 1\n id ABCDEFGHIJK\n", 2, "10 characters"},
        BadCase{"individual 1\n surname A\n surname B\n", 3, "twice"},
        BadCase{"individual 1\n set spouseRef 3\n", 2, "not a reference field"},
        BadCase{"individual 1\n set marriageRef 70000\n", 2, "-32768 to 65535"},
        BadCase{"count PEOPLE.DAT 3\n", 1, "INDIV2.DAT"},
        BadCase{"individual 1\n surname Wo\xC5\x82" "ek\n", 2, "code page 437"},
        BadCase{"individual 1\n surname Wo\xC5\n", 2, "UTF-8"},
        BadCase{"individual 1\n note+ After a gap\n", 2, "first line"},
        BadCase{"individual 1\n note-bytes 4\n", 2, "hexadecimal"},
        BadCase{"individual 1\n surname \"Smith\n", 2, "quote"},
        BadCase{"marriage 1\n children 2 0\n", 2, "child"}));

}  // namespace
}  // namespace brisvane
