/*
 * Checks how a record is read from text in memory: line ends, joined values, long lines, damage,
 * and the two helpers for "@". Three of the tests go through RecordLines, which reads the first
 * record and flattens each of its lines to one string; the long-line test drives the cursor
 * itself, because that form leaves out the key.
 */
#include "gedread/ged_lines.h"

#include <string>

#include <gtest/gtest.h>

namespace brisvane {
namespace {

// The lines of a record read from `text`, as "level tag value" each.
std::vector<std::string> RecordLines(const std::string& text,
                                     std::vector<GedcomDamage>* damage = nullptr) {
  GedcomCursor cursor{text};
  GedcomRecord record;
  std::vector<GedcomDamage> found;
  ReadGedcomRecord(cursor, record, found);
  if (damage != nullptr) *damage = found;
  std::vector<std::string> lines;
  for (const GedcomLine& line : record.lines) {
    // The views are copied into strings, since a joined value is kept in the record, which ends
    // with this call.
    lines.push_back(std::to_string(line.level) + " " + std::string(line.tag) + "|" +
                    std::string(line.value) + "|" + std::to_string(line.number));
  }
  return lines;
}

TEST(GedLinesTest, EveryLineEndAndBlanksBeforeTheLevel) {
  // The key @I1@ is held apart from the value, so INDI shows an empty one.
  const std::vector<std::string> wanted = {"0 INDI||1", "1 NAME|Anna /Lee/|2", "2 GIVN|Anna|3"};
  for (const char* end : {"\r\n", "\n", "\r", "\n\r"}) {
    SCOPED_TRACE(end == std::string("\r") ? "CR" : end == std::string("\n") ? "LF" : "CR LF");
    const std::string e = end;
    const std::string text = "0 @I1@ INDI" + e + "  1 NAME Anna /Lee/" + e + "\t2 GIVN Anna" + e;
    std::vector<std::string> lines = RecordLines(text);
    if (e == "\n\r") {
      // LF CR is two line ends: an empty line between, which is passed
      // over, and the numbers count it.
      EXPECT_EQ(lines, (std::vector<std::string>{"0 INDI||1", "1 NAME|Anna /Lee/|3",
                                                 "2 GIVN|Anna|5"}));
    } else {
      EXPECT_EQ(lines, wanted);
    }
  }
}

TEST(GedLinesTest, ConcWithTheBlankAtEitherSideAndCont) {
  const std::string text =
      "0 @N1@ NOTE First part of a \r\n"
      "1 CONC long line\r\n"
      "1 CONC  and the rest\r\n"
      "1 CONT second line\r\n"
      "1 CONT\r\n"
      "1 CONT fourth\r\n"
      "0 TRLR\r\n";
  // CONC puts nothing between the pieces: the blank comes from the end of the first line, or from
  // the second blank after CONC. The empty CONT still adds its "\n", hence two in a row.
  EXPECT_EQ(RecordLines(text),
            (std::vector<std::string>{"0 NOTE|First part of a long line and the rest\n"
                                      "second line\n\nfourth|1"}));
}

TEST(GedLinesTest, LinesLongerThan255AndKeysOfRecords) {
  const std::string value(4000, 'x');
  const std::string text = "0 @F12@ FAM\n1 NOTE " + value + "\n";
  GedcomCursor cursor{text};
  GedcomRecord record;
  std::vector<GedcomDamage> damage;
  ReadGedcomRecord(cursor, record, damage);
  // An assert, since the checks below index both lines.
  ASSERT_EQ(record.lines.size(), 2u);
  EXPECT_EQ(record.lines[0].key, "F12");
  EXPECT_EQ(record.lines[1].value, value);
  EXPECT_TRUE(damage.empty());
}

TEST(GedLinesTest, DamagedLinesArePassedOverWithTheirNumbers) {
  std::vector<GedcomDamage> damage;
  const std::vector<std::string> lines = RecordLines(
      "0 @I1@ INDI\n"
      "NAME without a level\n"
      "1 NAME Anna\n"
      "3 DATE deeper than it may be\n"
      "4 PLAC below it, passed over too\n"
      "1\n"
      "1 @X@\n"
      "100 TAG\n"
      "2 CONC belle\n"
      "1 SEX F\n",
      &damage);
  EXPECT_EQ(lines, (std::vector<std::string>{"0 INDI||1", "1 NAME|Annabelle|3",
                                             "1 SEX|F|10"}));
  std::vector<int32_t> numbers;
  for (const GedcomDamage& d : damage) numbers.push_back(d.line);
  EXPECT_EQ(numbers, (std::vector<int32_t>{2, 4, 6, 7, 8}));
}

TEST(GedLinesTest, PointersAndDoubledAt) {
  EXPECT_EQ(PointerKey("@F1@"), "F1");
  EXPECT_EQ(PointerKey("@F1@ "), "F1");
  EXPECT_EQ(PointerKey("F1"), "");
  // With nothing between the signs there is no key, so no pointer.
  EXPECT_EQ(PointerKey("@@"), "");
  EXPECT_EQ(UndoubledAt("me@@example, 100@@"), "me@example, 100@");
}

}  // namespace
}  // namespace brisvane
