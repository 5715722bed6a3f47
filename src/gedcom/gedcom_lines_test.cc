#include "gedcom/gedcom_lines.h"
#include "files/write_gate.h"

#include <gtest/gtest.h>

#include "testsupport/gedcom_check.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// The whole text written.
std::string Text(GedcomText& out) {
  SendRest(out);
  return out.bytes;
}

// The lines written, without their line ends; every one checked against
// the grammar.
std::vector<std::string> Lines(GedcomText& out) {
  const std::string text = Text(out);
  std::vector<GedcomLine> parsed;
  std::string why;
  EXPECT_TRUE(ParseGedcomText("0 HEAD\r\n" + text, parsed, why)) << why;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

// The value a reader gets back: the CONC pieces joined, CONT as a line
// break, "@@" as "@".
std::string ReadBack(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    GedcomLine parsed;
    std::string why;
    EXPECT_TRUE(ParseGedcomLine(lines[i], parsed, why)) << lines[i] << ": " << why;
    if (parsed.tag == "CONT") text += '\n';
    for (size_t j = 0; j < parsed.value.size(); ++j) {
      text += parsed.value[j];
      if (parsed.value[j] == '@') ++j;
    }
  }
  return text;
}

TEST(GedcomLines, ShortLines) {
  GedcomText out;
  PutRecordLine(out, {"I", 12}, "INDI");
  PutPointerLine(out, 1, "FAMS", {"F", 3});
  PutNumberLine(out, 1, "RIN", 32767);
  PutValueLine(out, 1, "BIRT", "");
  PutValueLine(out, 2, "PLAC", "Zürich, , Bern");
  PutValueLine(out, 1, "NOTE", "mail to a@b, @@ twice");
  EXPECT_EQ(Text(out),
            "0 @I12@ INDI\r\n1 FAMS @F3@\r\n1 RIN 32767\r\n1 BIRT\r\n2 PLAC Zürich, , Bern\r\n"
            "1 NOTE mail to a@@b, @@@@ twice\r\n");
}

// Long values are cut into CONC lines of at most the limit, and read back
// whole; where it can be done, no cut has a blank on either side.
TEST(GedcomLines, LongValuesContinueInConcLines) {
  const std::string words = [] {
    std::string text;
    for (int i = 0; i < 80; ++i) text += "word" + std::to_string(i) + " ";
    return text + "end";
  }();
  const struct {
    std::string value;
    bool cutsBesideBlanks;  // no cut without a blank beside it exists
  } cases[] = {
      {words, false},
      {std::string(600, 'x'), false},
      {std::string(300, ' ') + "x", true},
      {std::string(200, 'a') + Repeat("é", 200) + Repeat("€", 30) +
           std::string(50, '@'),
       false},
      {std::string(500, '@'), false},
      {std::string(247, 'y'), false},  // one byte more than a NOTE line holds
  };
  for (const auto& c : cases) {
    GedcomText out;
    PutValueLine(out, 1, "NOTE", c.value);
    std::vector<std::string> lines = Lines(out);
    ASSERT_GE(lines.size(), 2u) << c.value;
    EXPECT_EQ(ReadBack(lines), c.value);
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind(i == 0 ? "1 NOTE " : "2 CONC ", 0), 0u) << lines[i];
      EXPECT_LE(lines[i].size() + 2, kGedcomLineLimit);
      if (!c.cutsBesideBlanks && i + 1 < lines.size()) {
        EXPECT_NE(lines[i].back(), ' ') << lines[i];
        EXPECT_NE(lines[i + 1][7], ' ') << lines[i + 1];
      }
    }
  }
}

TEST(GedcomLines, FullLineStaysWhole) {
  GedcomText out;
  PutValueLine(out, 1, "NOTE", std::string(246, 'z'));
  ASSERT_EQ(Lines(out).size(), 1u);
  EXPECT_EQ(out.bytes.size(), kGedcomLineLimit);
}

// Lines of a text in CONT lines; a long one goes on in CONC lines at the
// same level as the CONT lines.
TEST(GedcomLines, TextLinesContinueInContLines) {
  const std::string text = "First\n\n  indented\n" + std::string(400, 'q') + "\nlast";
  GedcomText out;
  PutTextLines(out, 1, "NOTE", text);
  std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "1 NOTE First");
  EXPECT_EQ(lines[1], "2 CONT");
  EXPECT_EQ(lines[2], "2 CONT   indented");
  EXPECT_EQ(lines[3].substr(0, 8), "2 CONT q");
  EXPECT_EQ(lines[4].substr(0, 8), "2 CONC q");
  EXPECT_EQ(lines[5], "2 CONT last");
  EXPECT_EQ(ReadBack(lines), text);

  GedcomText empty;
  PutTextLines(empty, 1, "NOTE", "\nsecond");
  EXPECT_EQ(Text(empty), "1 NOTE\r\n2 CONT second\r\n");
}

// Text sent to a file a piece at a time is the text kept whole; a write
// that fails is kept, and the rest is dropped.
TEST(GedcomLines, TextSentOnInPieces) {
  ScratchDir scratch;
  const std::string path = scratch.File("pieces.ged");
  GedcomText whole;
  GedcomText pieces;
  {
    DosFile file = OpenForAppending({}, path);
    pieces.file = &file;
    for (int i = 0; i < 40000; ++i) {
      const std::string value = std::string(size_t(i % 300), 'a' + char(i % 26)) + "@é";
      for (GedcomText* out : {&whole, &pieces}) {
        PutValueLine(*out, 1, "NOTE", value);
        PutMadeLines(*out, "2 CONT made\r\n");
      }
    }
    SendRest(pieces);
  }
  SendRest(whole);
  EXPECT_GT(whole.bytes.size(), 3 * kGedcomPiece);
  EXPECT_TRUE(pieces.bytes.empty());
  EXPECT_FALSE(pieces.failed);
  EXPECT_TRUE(scratch.Read("pieces.ged") == whole.bytes);

  DosFile closed;  // no file open: every write fails
  closed.path = "closed";
  GedcomText out;
  out.file = &closed;
  for (int i = 0; i < 40000; ++i) PutValueLine(out, 1, "NOTE", std::string(200, 'x'));
  SendRest(out);
  EXPECT_TRUE(out.failed);
  EXPECT_NE(out.error.detail.find("closed"), std::string::npos) << out.error.detail;
  EXPECT_TRUE(out.bytes.empty());
  EXPECT_EQ(out.used, 0u);
}

TEST(GedcomLines, GrammarCheckRefusesBrokenLines) {
  for (const char* line :
       {"", "x HEAD", "01 NAME x", "1  NAME x", "1 NAME ", "1 @I1 INDI", "1 NAME a@b",
        "1 NAME a\tb", "100 NAME x", "1 3TAG x"}) {
    GedcomLine parsed;
    std::string why;
    EXPECT_FALSE(ParseGedcomLine(line, parsed, why)) << line;
  }
  GedcomLine parsed;
  std::string why;
  EXPECT_FALSE(ParseGedcomLine("1 NOTE " + std::string(247, 'x'), parsed, why));
  EXPECT_TRUE(ParseGedcomLine("0 @F12@ FAM", parsed, why)) << why;
  EXPECT_EQ(parsed.xref, "F12");
  EXPECT_TRUE(ParseGedcomLine("1 HUSB @I3@", parsed, why)) << why;
  EXPECT_EQ(parsed.value, "@I3@");
}

}  // namespace
}  // namespace brisvane
