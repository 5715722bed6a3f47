#include "gedread/ged_names.h"

#include <string>

#include <gtest/gtest.h>

namespace brisvane {
namespace {

struct NameCase {
  const char* lines;  // the INDI record's lines after "0 @I1@ INDI"
  // surname | first | second | the rest | title
  const char* texts;
};

// The five texts of the record's first NAME line, joined by "|".
std::string NameTexts(const char* lines) {
  const std::string text = std::string("0 @I1@ INDI\n") + lines;
  GedcomCursor cursor{text};
  GedcomRecord record;
  std::vector<GedcomDamage> damage;
  ReadGedcomRecord(cursor, record, damage);
  size_t at = 0;
  while (at < record.lines.size() && record.lines[at].tag != "NAME") ++at;
  GedcomName name;
  ReadNameParts(record, at, name);
  std::string joined(name.texts[0]);
  for (size_t i = 1; i < 5; ++i) joined += "|" + std::string(name.texts[i]);
  return joined;
}

class NamePartsTest : public testing::TestWithParam<NameCase> {};

TEST_P(NamePartsTest, GivesTheFiveTexts) {
  EXPECT_EQ(NameTexts(GetParam().lines), GetParam().texts) << GetParam().lines;
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamePartsTest,
    testing::Values(
        NameCase{"1 NAME Ann Mary /Smith/\n", "Smith|Ann|Mary||"},
        // A fourth given name and more are kept, after the third.
        NameCase{"1 NAME Ann Mary Jo Lee Kay /Smith/\n", "Smith|Ann|Mary|Jo Lee Kay|"},
        NameCase{"1 NAME /Smith/\n", "Smith||||"},
        NameCase{"1 NAME Ann\n", "|Ann|||"},
        // The title after the surname, and NPFX and NSFX together.
        NameCase{"1 NAME Ann /Smith/ Jr\n", "Smith|Ann|||Jr"},
        NameCase{"1 NAME Rev. John /Lee/ Jr\n2 NPFX Rev.\n2 NSFX Jr\n", "Lee|John|||Rev. Jr"},
        // A suffix ends the given names of a name without a surname.
        NameCase{"1 NAME John Jr\n2 NSFX Jr\n", "|John|||Jr"},
        // GIVN and SURN in place of the NAME line's parts; SPFX before SURN.
        NameCase{"1 NAME Hans /Berg/\n2 GIVN Johann\n2 SURN Berg\n2 SPFX von\n",
                 "von Berg|Johann|||"},
        NameCase{"1 NAME Hans /von Berg/\n2 SURN von Berg\n2 SPFX von\n", "von Berg|Hans|||"},
        // "@@" is "@"; U+2215 stands for "/" inside a part.
        NameCase{"1 NAME Ann /A@@B/\n", "A@B|Ann|||"},
        NameCase{"1 NAME Ann /AC\xE2\x88\x95" "DC/\n", "AC/DC|Ann|||"},
        // Code page 437.
        NameCase{"1 NAME J\xC3\xB6rg /M\xC3\xBCller/\n", "M\x81ller|J\x94rg|||"}));

}  // namespace
}  // namespace brisvane
