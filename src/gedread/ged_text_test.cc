/*
 * Checks that GedcomTextAsUtf8 gives the same UTF-8 whichever character set a file is written in,
 * and that it reports the set found and the name declared. File builds a small GEDCOM text around
 * a charset and a name, and Utf16 widens such a text to two-byte units. Two further tests cover
 * the ANSEL conversion and the mending of malformed UTF-8.
 */
#include "gedread/ged_text.h"

#include <string>

#include <gtest/gtest.h>

#include "gedread/ansel.h"

namespace brisvane {
namespace {

// A header naming `charset` (none when empty) and a name line of `name`.
std::string File(const std::string& charset, const std::string& name) {
  std::string text = "0 HEAD\r\n";
  if (!charset.empty()) text += "1 CHAR " + charset + "\r\n";
  return text + "0 @I1@ INDI\r\n1 NAME " + name + "\r\n0 TRLR\r\n";
}

// The same text as UTF-16 of either byte order, with its mark.
std::string Utf16(const std::string& ascii, bool littleEndian) {
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) {
    // The braces build a string of exactly two characters, so the zero byte is kept. Adding a zero
    // is right for ASCII characters, which are the ones passed in.
    out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return out;
}

TEST(GedTextTest, EveryCharacterSetGivesTheSameText) {
  const std::string wanted = File("X", "Br\xC3\xA4ndli");  // Brändli
  // `charset` is the name expected back from the header, `found` the set the bytes should be read
  // as. They differ for ASCII, where the byte E4 is not valid UTF-8 and the text falls back to
  // ANSI.
  struct Case {
    const char* what;
    std::string bytes;
    std::string charset;
    GedcomCharset found;
  } cases[] = {
      {"UTF-8", File("UTF-8", "Br\xC3\xA4ndli"), "UTF-8", GedcomCharset::kUtf8},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + File("UTF-8", "Br\xC3\xA4ndli"), "UTF-8",
       GedcomCharset::kUtf8},
      {"UTF-8 unnamed", File("", "Br\xC3\xA4ndli"), "", GedcomCharset::kUtf8},
      {"ANSEL, the mark before the letter", File("ANSEL", "Br\xE8" "andli"), "ANSEL",
       GedcomCharset::kAnsel},
      {"ANSI", File("ANSI", "Br\xE4ndli"), "ANSI", GedcomCharset::kAnsi},
      {"Windows-1252 named so", File("WINDOWS-1252", "Br\xE4ndli"), "WINDOWS-1252",
       GedcomCharset::kAnsi},
      {"IBM PC", File("IBMPC", "Br\x84ndli"), "IBMPC", GedcomCharset::kIbmPc},
      {"IBM PC with a blank", File("IBM PC", "Br\x84ndli"), "IBM PC", GedcomCharset::kIbmPc},
      {"unnamed and not UTF-8", File("", "Br\xE4ndli"), "", GedcomCharset::kAnsi},
      {"ASCII with a letter above 127", File("ASCII", "Br\xE4ndli"), "ASCII",
       GedcomCharset::kAnsi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GedcomText8 text = GedcomTextAsUtf8(c.bytes);
    EXPECT_EQ(text.charset, c.found);
    EXPECT_EQ(text.declared, c.charset);
    // The CHAR line is expected unchanged: the conversion does not rewrite the header to say
    // UTF-8.
    EXPECT_EQ(std::string(text.text), File(c.charset.empty() ? "" : c.charset, "Br\xC3\xA4ndli"));
  }
  (void)wanted;
}

TEST(GedTextTest, Utf16OfEitherOrder) {
  for (bool little : {true, false}) {
    const GedcomText8 text = GedcomTextAsUtf8(Utf16(File("UNICODE", "Lee"), little));
    EXPECT_EQ(text.charset, little ? GedcomCharset::kUtf16Le : GedcomCharset::kUtf16Be);
    // The wanted text has no U+FEFF in front, so this also checks that the mark is dropped.
    EXPECT_EQ(std::string(text.text), File("UNICODE", "Lee"));
    EXPECT_EQ(text.declared, "UNICODE");
  }
}

TEST(GedTextTest, AnselMarksComposeOrFollowTheirLetter) {
  // The literals are split because a hex escape takes in each hex digit that follows: "\xE2e"
  // would be read as one escape.
  EXPECT_EQ(AnselToUtf8("Faur\xE2" "e"), "Faur\xC3\xA9");       // é
  EXPECT_EQ(AnselToUtf8("\xEA" "Akesson"), "\xC3\x85kesson");    // Å
  EXPECT_EQ(AnselToUtf8("Dvo\xE9rak"), "Dvo\xC5\x99" "ak");      // ř
  EXPECT_EQ(AnselToUtf8("\xA5" "sa \xC7"), "\xC3\x86sa \xC3\x9F");  // Æ, ß
  // A mark with no precomposed letter stays, after the letter.
  EXPECT_EQ(AnselToUtf8("\xE5q"), "q\xCC\x84");
  EXPECT_EQ(AnselToUtf8("\xFF"), "\xEF\xBF\xBD");
  // Here the mark follows its letter, as in Unicode; in ANSEL it comes before.
  EXPECT_EQ(ComposedUtf8("Faure\xCC\x81"), "Faur\xC3\xA9");
}

TEST(GedTextTest, MalformedUtf8IsMendedNotDropped) {
  // E4 opens a three-byte sequence, but "B" cannot continue it. The declared UTF-8 holds, with no
  // fallback to Windows-1252: one U+FFFD replaces E4, and "B" is kept.
  const GedcomText8 text = GedcomTextAsUtf8(File("UTF-8", "A\xE4" "B"));
  EXPECT_EQ(std::string(text.text), File("UTF-8", "A\xEF\xBF\xBD" "B"));
}

}  // namespace
}  // namespace brisvane
