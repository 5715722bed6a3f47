#include "base/cp437.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

struct GlyphCase {
  int code;
  char32_t unicode;
};

TEST(Cp437, GlyphsOfTheScreenCharacters) {
  const GlyphCase cases[] = {
      {1, 0x263A},   {2, 0x263B},   {7, 0x2022},   {13, 0x266A},  {16, 0x25BA},
      {17, 0x25C4},  {24, 0x2191},  {25, 0x2193},  {31, 0x25BC},  {32, ' '},
      {65, 'A'},     {92, '\\'},    {126, '~'},    {127, 0x2302}, {128, 0x00C7},
      {129, 0x00FC}, {142, 0x00C4}, {154, 0x00DC}, {164, 0x00F1}, {176, 0x2591},
      {177, 0x2592}, {178, 0x2593}, {179, 0x2502}, {186, 0x2551}, {187, 0x2557},
      {188, 0x255D}, {191, 0x2510}, {192, 0x2514}, {196, 0x2500}, {200, 0x255A},
      {201, 0x2554}, {205, 0x2550}, {217, 0x2518}, {218, 0x250C}, {219, 0x2588},
      {225, 0x00DF}, {227, 0x03C0}, {248, 0x00B0}, {254, 0x25A0}, {255, 0x00A0},
  };
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(c.code)), c.unicode) << "code " << c.code;
  }
}

TEST(Cp437, EveryCodeOtherThanZeroRoundTrips) {
  for (int code = 1; code < 256; ++code) {
    uint8_t back = 0;
    ASSERT_TRUE(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code)), back)) << code;
    EXPECT_EQ(back, code);
  }
  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
}

TEST(Cp437, ZeroShowsAsABlank) {
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
}

TEST(Cp437, ScreenBytesBecomeUtf8) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
  EXPECT_EQ(Cp437ToUtf8("\xB0\xB1\xB2"), "░▒▓");
  EXPECT_EQ(Cp437ToUtf8("\x18 \x19 \x11\xC4\xD9"), "↑ ↓ ◄─┘");
  EXPECT_EQ(Cp437ToUtf8("M\x81ller"), "Müller");
}

TEST(Cp437, WorksheetTextKeepsItsLineEndsAndPageBreaks) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"M\x81ller, Jos\x82 Pe\xA4" "a\r\n", "Müller, José Peña\r\n"},
      {"\xC9\xCD\xBB\f\r\n", "╔═╗\f\r\n"},
      {"\x1b[2J\x03\t\x07", "←[2J♥○•"},  // a name or note cannot act on a terminal
      {std::string("\0\x7f\xff", 3), " ⌂\u00a0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437TextToUtf8(c.in), c.out) << c.out;
}

TEST(Cp437, EveryCodeConvertsToItsGlyphAloneAndAmongOthers) {
  // Each code on its own, and the same code at several places in a run of
  // plain text (the text is looked through several bytes at a time), as the
  // glyph's UTF-8 form (CR, LF and FF kept in text).
  const std::string plain = "Birth: 12 Jan 1850 at Town, County";
  for (int code = 0; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    std::string glyph;
    AppendUtf8(glyph, Cp437ToUnicode(static_cast<uint8_t>(code)));
    const bool layout = code == '\r' || code == '\n' || code == '\f';
    EXPECT_EQ(Cp437ToUtf8(byte), glyph) << code;
    for (size_t at : {size_t(0), size_t(1), size_t(8), size_t(31), size_t(32), plain.size()}) {
      const std::string before = plain.substr(0, at), after = plain.substr(at);
      EXPECT_EQ(Cp437TextToUtf8(before + byte + after), before + (layout ? byte : glyph) + after)
          << code << " at " << at;
    }
  }
}

TEST(Cp437, FirstControlCodeLooksOnlyWithinItsRange) {
  const std::string line = std::string(40, 'x') + "\x1b" + std::string(30, 'y') + "\r\n";
  const struct {
    size_t from, to, found;
  } cases[] = {
      {0, 200, 40}, {0, 40, 40}, {0, 39, 39}, {41, 200, 71}, {33, 72, 40},
      {72, 200, 72}, {74, 200, 73}, {5, 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstControlCode(line, c.from, c.to), c.found) << c.from << "-" << c.to;
  }
}

TEST(Cp437, ConversionInPlaceLeavesTheBytesBeforeItsStart) {
  const struct {
    std::string text;
    size_t from;
    std::string out;
  } cases[] = {
      {"M\x81ller\r\n", 0, "Müller\r\n"},
      {"M\x81ller\r\nM\x81ller\r\n", 8, "M\x81ller\r\nMüller\r\n"},
      {"plain text\r\n\f", 3, "plain text\r\n\f"},
      {"\x81\x81", 2, "\x81\x81"},
      {"\x81", 5, "\x81"},  // a start past the end changes nothing
      {"ab\x1b[1m", 1, "ab←[1m"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    Cp437TextToUtf8InPlace(text, c.from);
    EXPECT_EQ(text, c.out) << c.out;
    EXPECT_EQ(text.substr(0, c.from), c.text.substr(0, c.from));
  }
}

TEST(Cp437, AccentedNamesBecomeCodePageBytes) {
  EXPECT_EQ(Utf8ToCp437("Müller"), "M\x81ller");
  EXPECT_EQ(Utf8ToCp437("José Peña"), "Jos\x82 Pe\xA4" "a");
  EXPECT_EQ(Utf8ToCp437("Åsa Ærø"), "\x8Fsa \x92r?");  // no ø in the code page
  EXPECT_EQ(Utf8ToCp437("Straße"), "Stra\xE1" "e");
  EXPECT_EQ(Utf8ToCp437("Straβe"), "Stra\xE1" "e");  // Greek beta look-alike
}

TEST(Cp437, ControlCharactersPassUnchanged) {
  EXPECT_EQ(Utf8ToCp437("a\r\nb\tc\x0c"), "a\r\nb\tc\x0c");
}

TEST(Cp437, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp437("Łódź"), "?\xA2" "d?");
  EXPECT_EQ(Utf8ToCp437("日本"), "??");
  EXPECT_EQ(Utf8ToCp437("x\U0001F600y"), "x?y");
}

TEST(Cp437, MalformedUtf8BecomesQuestionMarksWithoutReadingPastTheEnd) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"\xC3", "?"},                    // lead byte at the very end
      {"a\xE2\x96", "a??"},             // three-byte form cut short
      {"\xE2\x96" "A", "??A"},          // continuation missing
      {"\x80z", "?z"},                  // stray continuation byte
      {"\xC0\xAF", "??"},               // over-long slash
      {"\xED\xA0\x80", "???"},          // surrogate
      {"\xF4\x90\x80\x80", "????"},     // above U+10FFFF
      {"\xFF", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp437(c.input), c.expected) << c.expected;
}

TEST(Cp437, NextUtf8DecodesEachLength) {
  std::string text = "A\u00E9\u2554\U0001F600";
  size_t pos = 0;
  char32_t u = 0;
  const char32_t expected[] = {U'A', 0xE9, 0x2554, 0x1F600};
  for (char32_t e : expected) {
    ASSERT_TRUE(NextUtf8(text, pos, u));
    EXPECT_EQ(u, e);
  }
  EXPECT_EQ(pos, text.size());
}

// Every small letter of the code page with its capital on the worksheet,
// and as it is matched in a file name: a letter whose capital the code page
// holds folds to it; one without folds to itself, though its capital is
// the plain letter.
TEST(Cp437, EverySmallAccentedLetterHasItsCapital) {
  const struct {
    const char* small;
    const char* capital;
    bool folds;
  } cases[] = {
      {"ä", "Ä", true},  {"ö", "Ö", true},  {"ü", "Ü", true},  {"é", "É", true},
      {"å", "Å", true},  {"æ", "Æ", true},  {"ç", "Ç", true},  {"ñ", "Ñ", true},
      {"à", "A", false}, {"á", "A", false}, {"â", "A", false}, {"è", "E", false},
      {"ê", "E", false}, {"ë", "E", false}, {"ì", "I", false}, {"í", "I", false},
      {"î", "I", false}, {"ï", "I", false}, {"ò", "O", false}, {"ó", "O", false},
      {"ô", "O", false}, {"ù", "U", false}, {"ú", "U", false}, {"û", "U", false},
      {"ÿ", "Y", false},
  };
  for (const auto& c : cases) {
    const std::string small = Utf8ToCp437(c.small);
    const std::string capital = Utf8ToCp437(c.capital);
    ASSERT_EQ(small.size(), 1u) << c.small;
    const auto code = static_cast<uint8_t>(small[0]);
    EXPECT_EQ(Cp437ToUtf8(Cp437Capitals(small)), c.capital) << c.small;
    EXPECT_EQ(Cp437CaseFold(code), c.folds ? uint8_t(capital[0]) : code) << c.small;
    if (c.folds) {
      EXPECT_EQ(Cp437CaseFold(uint8_t(capital[0])), uint8_t(capital[0])) << c.capital;
    }
  }
}

// Every code that is no small letter keeps its code: capitals, the sharp s,
// the ordinal signs, symbols and box drawing; a to z become A to Z.
TEST(Cp437, OnlySmallLettersChangeInCapitals) {
  int changed = 0;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    if (Cp437Capital(c) != c) ++changed;
    if (code >= 'a' && code <= 'z') {
      EXPECT_EQ(Cp437Capital(c), code - 32);
    }
  }
  EXPECT_EQ(changed, 26 + 25);  // a-z and the 25 small accented letters
  EXPECT_EQ(Cp437Capitals(Utf8ToCp437("straße ªº ÄÖÜ ╔═")), Utf8ToCp437("STRAßE ªº ÄÖÜ ╔═"));
}

TEST(Cp437, AsciiTextForATerminalKeepsOnlyPrintableAsciiAndLayout) {
  EXPECT_EQ(Cp437TextToAscii(std::string("Br\x84ndli\r\n\x1b]0;x\x07\f\x9b" "6n\0", 20)),
            std::string("Br?ndli\r\n?]0;x?\f?6n?"));
}

}  // namespace
}  // namespace brisvane

namespace brisvane {
namespace {

// Every byte value at every place of a text of two words and a tail: only
// 32 to 126 leave it printable ASCII, wherever they stand.
TEST(Cp437, IsPrintableAsciiAtEveryPlace) {
  const std::string plain = "Born at Town, County; 1 Jan";  // 27 bytes, all printable
  ASSERT_TRUE(IsPrintableAscii(plain));
  EXPECT_TRUE(IsPrintableAscii(""));
  for (size_t at = 0; at < plain.size(); ++at) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string text = plain;
      text[at] = char(byte);
      EXPECT_EQ(IsPrintableAscii(text), byte >= 32 && byte <= 126) << "byte " << byte << " at " << at;
    }
  }
}

}  // namespace
}  // namespace brisvane
