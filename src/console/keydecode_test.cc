#include "console/keydecode.h"

// Has to be defined before <curses.h> is read, because that header consults it when deciding
// whether to declare the wide-character interface.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisvane {
namespace {

// One Unicode code point and its key code. The plain and the Alt table share this type, so
// `expected` may be a character code below 256 or a scan code x 256.
struct CharacterCase {
  char32_t input;
  KeyCode expected;
};

// NUL cannot keep its own value, since 0 means no key, so it becomes the extended code 0x0300.
// Code page 437 has one glyph for both ß and β, hence 225 twice.
TEST(KeyDecode, Characters) {
  const CharacterCase cases[] = {
      {'A', 65},           {'a', 97},        {'0', 48},      {' ', 32},
      {'\r', kKeyEnter},   {'\n', kKeyEnter}, {'\t', kKeyTab}, {27, kKeyEsc},
      {8, kKeyBackspace},  {0x7F, kKeyBackspace},
      {1, 1},              {26, 26},         {0, 0x0300},    // Ctrl+A, Ctrl+Z, Ctrl+Space
      {U'é', 130},         {U'ü', 129},      {U'Ñ', 165},    {U'£', 156},
      {U'½', 171},         {U'▓', 178},      {U'ß', 225},    {U'β', 225},
      {U'ø', kKeyNone},    {U'€', kKeyNone}, {0x85, kKeyNone},  // no code page 437 form
      {0x1F600, kKeyNone},
  };
  for (const CharacterCase& c : cases) {
    // The cast makes the stream print the code point as a number, in hex, and not as a character.
    EXPECT_EQ(DecodeCharacter(c.input), c.expected) << "U+" << std::hex << uint32_t(c.input);
  }
}

struct SpecialCase {
  int cursesKey;
  const char* name;
  KeyCode expected;
};

// Function keys are numbered in blocks of 12 per modifier: KEY_F(22) is 12 + 10, so Shift+F10, and
// its code is 0x5400 + 9 x 0x100 = 0x5D00. F11 and F12 do not continue from F10's 0x4400 but have
// codes of their own. Shifted cursor keys give the same code as the plain ones.
TEST(KeyDecode, SpecialKeys) {
  const SpecialCase cases[] = {
      {KEY_UP, "", kKeyUp},             {KEY_DOWN, "", kKeyDown},
      {KEY_LEFT, "", kKeyLeft},         {KEY_RIGHT, "", kKeyRight},
      {KEY_HOME, "", kKeyHome},         {KEY_END, "", kKeyEnd},
      {KEY_IC, "", kKeyIns},            {KEY_DC, "", kKeyDel},
      {KEY_PPAGE, "", kKeyPageUp},      {KEY_NPAGE, "", kKeyPageDown},
      {KEY_BTAB, "", kKeyShiftTab},     {KEY_ENTER, "", kKeyEnter},
      {KEY_BACKSPACE, "", kKeyBackspace},
      {KEY_F(1), "", kKeyF1},           {KEY_F(2), "", kKeyF2},
      {KEY_F(3), "", kKeyF3},           {KEY_F(9), "", kKeyF9},
      {KEY_F(10), "", kKeyF10},         {KEY_F(11), "", 0x8500},
      {KEY_F(12), "", 0x8600},          {KEY_F(13), "", 0x5400},  // Shift+F1
      {KEY_F(22), "", 0x5D00},          {KEY_F(25), "", 0x5E00},  // Shift+F10, Ctrl+F1
      {KEY_F(49), "", 0x6800},          {KEY_F(58), "", 0x7100},  // Alt+F1, Alt+F10
      {KEY_F(60), "", 0x8C00},          {KEY_F(0), "", kKeyNone},
      {KEY_SR, "", kKeyUp},             {KEY_SF, "", kKeyDown},   // Shift+Up, Shift+Down
      {KEY_SLEFT, "", kKeyLeft},        {KEY_SNEXT, "", kKeyPageDown},
      {KEY_A1, "", kKeyHome},           {KEY_C3, "", kKeyPageDown},  // keypad corners
      {KEY_B2, "", 0x4C00},             {KEY_FIND, "", kKeyHome},
      {KEY_SELECT, "", kKeyEnd},
      {KEY_RESIZE, "", kKeyNone},       {KEY_MOUSE, "", kKeyNone},
  };
  for (const SpecialCase& c : cases) {
    EXPECT_EQ(DecodeSpecialKey(c.cursesKey, c.name), c.expected) << "curses key " << c.cursesKey;
  }
}

// The last digit is the modifier: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Shift+Ctrl, 7 Ctrl+Alt.
// Shift is ignored, so kUP2 is plain Up and kIC6 is Ctrl+Ins; Ctrl+Alt has no code. A name with no
// digit, or with two, gives no key.
TEST(KeyDecode, ModifiedCursorKeysByCapabilityName) {
  // Numbers above KEY_MAX are handed out at run time; only the name counts.
  const int kExtended = KEY_MAX + 7;
  const SpecialCase cases[] = {
      {kExtended, "kUP5", 0x8D00},  {kExtended, "kDN5", 0x9100},  // Ctrl+Up, Ctrl+Down
      {kExtended, "kLFT5", 0x7300}, {kExtended, "kRIT5", 0x7400},
      {kExtended, "kHOM5", 0x7700}, {kExtended, "kEND5", 0x7500},
      {kExtended, "kPRV5", 0x8400}, {kExtended, "kNXT5", 0x7600},
      {kExtended, "kDC5", 0x9300},  {kExtended, "kIC6", 0x9200},
      {kExtended, "kUP3", 0x9800},  {kExtended, "kLFT4", 0x9B00},  // Alt, Shift+Alt
      {kExtended, "kUP2", kKeyUp},  {kExtended, "kUP7", kKeyNone},
      {kExtended, "kUP", kKeyNone}, {kExtended, "kUP55", kKeyNone},
      {kExtended, "kxIN", kKeyNone}, {kExtended, "", kKeyNone},
  };
  for (const SpecialCase& c : cases) {
    EXPECT_EQ(DecodeSpecialKey(c.cursesKey, c.name), c.expected) << c.name;
  }
}

// Alt codes follow the physical key, so 'a' and 'A' agree, and the digit row runs from 0x7800 for
// '1' to 0x8100 for '0'. '!' gives no key; it is not taken as Shift+1.
TEST(KeyDecode, AltCharacters) {
  const CharacterCase cases[] = {
      {'a', 0x1E00}, {'A', 0x1E00}, {'q', 0x1000}, {'m', 0x3200}, {'x', 0x2D00},
      {'1', 0x7800}, {'9', 0x8000}, {'0', 0x8100}, {'-', 0x8200}, {'=', 0x8300},
      {'\r', 0x1C00}, {0x7F, 0x0E00},
      {27, kKeyNone}, {U'é', kKeyNone}, {'!', kKeyNone},
  };
  for (const CharacterCase& c : cases) {
    EXPECT_EQ(DecodeAltCharacter(c.input), c.expected) << "U+" << std::hex << uint32_t(c.input);
  }
}

TEST(KeyDecode, EscapeSequencesTheTerminalDescriptionMissed) {
  struct Case {
    const char* sequence;
    KeyCode expected;
  };
  const Case cases[] = {
      {"[A", kKeyUp},          {"[B", kKeyDown},         {"[C", kKeyRight},
      {"[D", kKeyLeft},        {"OA", kKeyUp},           {"OD", kKeyLeft},
      {"[H", kKeyHome},        {"[F", kKeyEnd},          {"OH", kKeyHome},
      {"[1~", kKeyHome},       {"[4~", kKeyEnd},         {"[2~", kKeyIns},
      {"[3~", kKeyDel},        {"[5~", kKeyPageUp},      {"[6~", kKeyPageDown},
      {"OP", kKeyF1},          {"OS", kKeyF4},           {"[11~", kKeyF1},
      {"[15~", 0x3F00},        {"[17~", 0x4000},         {"[21~", kKeyF10},
      {"[23~", 0x8500},        {"[24~", 0x8600},         {"[[A", kKeyF1},
      {"[[E", 0x3F00},         {"[Z", kKeyShiftTab},     {"[E", 0x4C00},
      {"[1;5A", 0x8D00},       {"[1;5D", 0x7300},        {"[1;3B", 0xA000},
      {"[1;2C", kKeyRight},    {"[3;5~", 0x9300},        {"[5;5~", 0x8400},
      {"[1;2P", 0x5400},       {"[15;5~", 0x6200},       {"[21;3~", 0x7100},
      {"[1;7A", kKeyNone},     {"[16~", kKeyNone},       {"[22~", kKeyNone},
      {"[200~", kKeyNone},     {"[?1;2c", kKeyNone},     {"[2A", kKeyNone},
      {"[1;A", kKeyNone},      {"[99999~", kKeyNone},    {"[", kKeyNone},
      {"O", kKeyNone},         {"OAB", kKeyNone},        {"x", kKeyNone},
      {"", kKeyNone},          {"[M", kKeyNone},
      // rxvt's Home and End, also with Ctrl.
      {"[7~", kKeyHome},       {"[8~", kKeyEnd},         {"[7;5~", 0x7700},
      {"[8;5~", 0x7500},       {"[8;3~", 0x9F00},
      // The numeric keypad in application mode: Enter and the signs.
      {"OM", kKeyEnter},       {"Oj", '*'},              {"Ok", '+'},
      {"Ol", ','},             {"Om", '-'},              {"Oo", '/'},
      {"OX", '='},             {"Oz", kKeyNone},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeEscapeSequence(c.sequence), c.expected) << c.sequence;
}

// The keys of one read of `bytes`, none of them matched by the terminal
// library.
std::vector<KeyCode> Read(KeyDecoder& decoder, const std::string& bytes) {
  std::vector<KeyCode> keys;
  // Plain char may be signed; the cast keeps bytes from 0x80 up in the range 128-255.
  for (char byte : bytes) DecodeByte(decoder, static_cast<uint8_t>(byte), keys);
  // Only the end of the read can tell a lone Esc from the start of Alt+key or of a sequence, so
  // without this call the last key could go missing.
  DecodeEndOfRead(decoder, keys);
  return keys;
}

std::vector<KeyCode> Read(const std::string& bytes) {
  KeyDecoder decoder;
  return Read(decoder, bytes);
}

TEST(KeyDecode, ReadsOfBytes) {
  struct Case {
    std::string bytes;
    std::vector<KeyCode> expected;
  };
  const std::string overlong = "\x1b[" + std::string(37, '1') + "~";  // 40 bytes
  const Case cases[] = {
      // A byte that does not decode, then an escape sequence in the same read.
      {"\x85\x1b[A", {kKeyUp}},                   // NEL, then Up
      {"\x85\x1bOP", {kKeyF1}},                   // then F1
      {"\xe9\x1b[A", {kKeyUp}},                   // a Latin-1 é, then Up
      {"\xe9\x1b[A\xe9", {kKeyUp}},
      {"\xe9" "a", {'a'}},                        // a lead byte cut short
      {"\xe9", {}},
      {"\xc3\xa9\x1b[B\xc3\xbc", {130, kKeyDown, 129}},
      {"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80", {}},  // overlong, surrogate, beyond U+10FFFF
      {"\xbf\xff" "A", {'A'}},
      // Overlong forms of characters that do decode, each dropped: "A" in
      // three and in four bytes, "\u00e9" in three, the heart in four.
      {"\xe0\x81\x81", {}},
      {"\xf0\x80\x81\x81", {}},
      {"\xe0\x83\xa9" "A", {'A'}},
      {"\xf0\x82\x99\xa5", {}},
      // Esc and what follows it.
      {"\x1b", {kKeyEsc}},
      {"\x1b" "a", {0x1E00}},
      {"\x1b\x1b", {kKeyEsc, kKeyEsc}},
      {"\x1b[", {0x1A00}},                        // Alt+[
      {"\x1b" "O", {0x1800}},                     // Alt+O
      {"\x1b\xc3\xa9", {kKeyEsc, 130}},
      {"\x1b[1;5A", {0x8D00}},
      {"\x1b[[A", {kKeyF1}},
      {"\x1b[200~hi", {'h', 'i'}},                // unknown: swallowed whole
      {"\x1b[A\x1b[B", {kKeyUp, kKeyDown}},
      // Longer than the decoder keeps: swallowed whole, up to its final byte.
      {overlong + "x", {'x'}},
      {"\x1b[" + std::string(60, ';'), {}},
      // A control byte ends a sequence and counts on its own.
      {"\x1b[1\x03", {kKeyBreak}},
      {"\x1b[1\r", {kKeyEnter}},
      // Ctrl+C and Ctrl+Z typed, and the characters with those codes.
      {"\x03\x1a", {kKeyBreak, kKeySuspend}},
      {"\xe2\x99\xa5\xe2\x86\x92", {3, 26}},      // heart and right arrow
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.bytes), c.expected) << testing::PrintToString(c.bytes);
  }
  EXPECT_EQ(overlong.size(), 40u);
}

TEST(KeyDecode, EachReadStartsAfresh) {
  KeyDecoder decoder;
  EXPECT_EQ(Read(decoder, "\x1b[1;5"), std::vector<KeyCode>{});  // cut short: swallowed
  // Had "[1;5" been carried over, this A would complete it as Ctrl+Up, 0x8D00.
  EXPECT_EQ(Read(decoder, "A"), std::vector<KeyCode>{'A'});
  EXPECT_EQ(Read(decoder, "\xc3"), std::vector<KeyCode>{});
  // Joined to the 0xC3 of the read before, 0xA9 would make é, code 130; alone it gives nothing.
  EXPECT_EQ(Read(decoder, "\xa9" "b"), std::vector<KeyCode>{'b'});
}

TEST(KeyDecode, AMatchedKeyEndsWhatWasPending) {
  KeyDecoder decoder;
  std::vector<KeyCode> keys;
  // 0xE9 opens a UTF-8 character that 0x1B cuts short, so only the Esc is still pending
  // afterwards.
  for (uint8_t byte : {0xE9, 0x1B}) DecodeByte(decoder, byte, keys);
  // The pending Esc has to come out ahead of Up, as a key of its own, and not turn Up into an Alt
  // key.
  DecodeMatchedKey(decoder, kKeyUp, keys);
  DecodeByte(decoder, 0x85, keys);
  DecodeMatchedKey(decoder, kKeyF1, keys);
  // A matched key without a code adds nothing, so no 0 gets into the list.
  DecodeMatchedKey(decoder, kKeyNone, keys);
  DecodeEndOfRead(decoder, keys);
  EXPECT_EQ(keys, (std::vector<KeyCode>{kKeyEsc, kKeyUp, kKeyF1}));
}

TEST(KeyDecode, ASingleByteLocaleTakesItsOwnCharacters) {
  KeyDecoder decoder;
  decoder.utf8 = false;
  // The table is indexed from byte 0x80, so 0xE9 is entry 105. Its Unicode character is then
  // decoded like any other, é to 130.
  decoder.highHalf[0xE9 - 0x80] = U'é';
  EXPECT_EQ(Read(decoder, "\xe9\x1b[A\x85"), (std::vector<KeyCode>{130, kKeyUp}));
}

}  // namespace
}  // namespace brisvane
