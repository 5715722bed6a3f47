#include "console/keydecode.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstdint>

#include "base/cp437.h"

namespace brisvane {
namespace {

constexpr KeyCode Scan(int scanCode) { return static_cast<KeyCode>(scanCode << 8); }

struct SpecialKey {
  int cursesKey;
  KeyCode code;
};

// The keys with a fixed number in the terminal library.
constexpr SpecialKey kSpecialKeys[] = {
    {KEY_ENTER, kKeyEnter},      {KEY_BACKSPACE, kKeyBackspace}, {KEY_BTAB, kKeyShiftTab},
    {KEY_UP, kKeyUp},            {KEY_DOWN, kKeyDown},           {KEY_LEFT, kKeyLeft},
    {KEY_RIGHT, kKeyRight},      {KEY_HOME, kKeyHome},           {KEY_END, kKeyEnd},
    {KEY_IC, kKeyIns},           {KEY_DC, kKeyDel},              {KEY_PPAGE, kKeyPageUp},
    {KEY_NPAGE, kKeyPageDown},   {KEY_SR, kKeyUp},               {KEY_SF, kKeyDown},
    {KEY_SLEFT, kKeyLeft},       {KEY_SRIGHT, kKeyRight},        {KEY_SHOME, kKeyHome},
    {KEY_SEND, kKeyEnd},         {KEY_SIC, kKeyIns},             {KEY_SDC, kKeyDel},
    {KEY_SPREVIOUS, kKeyPageUp}, {KEY_SNEXT, kKeyPageDown},      {KEY_A1, kKeyHome},
    {KEY_A3, kKeyPageUp},        {KEY_B2, Scan(0x4C)},           {KEY_C1, kKeyEnd},
    {KEY_C3, kKeyPageDown},      {KEY_FIND, kKeyHome},           {KEY_SELECT, kKeyEnd},
    {KEY_LL, kKeyEnd},           {KEY_EIC, kKeyIns},
};

// The cursor keys that terminal descriptions name with a modifier digit
// ("kUP5"): the plain key's code and the PC codes with Ctrl and with Alt.
struct ModifiedKey {
  std::string_view stem;
  KeyCode plain, ctrl, alt;
};

constexpr ModifiedKey kModifiedKeys[] = {
    {"kUP", kKeyUp, Scan(0x8D), Scan(0x98)},       {"kDN", kKeyDown, Scan(0x91), Scan(0xA0)},
    {"kLFT", kKeyLeft, Scan(0x73), Scan(0x9B)},    {"kRIT", kKeyRight, Scan(0x74), Scan(0x9D)},
    {"kHOM", kKeyHome, Scan(0x77), Scan(0x97)},    {"kEND", kKeyEnd, Scan(0x75), Scan(0x9F)},
    {"kPRV", kKeyPageUp, Scan(0x84), Scan(0x99)},  {"kNXT", kKeyPageDown, Scan(0x76), Scan(0xA1)},
    {"kIC", kKeyIns, Scan(0x92), Scan(0xA2)},      {"kDC", kKeyDel, Scan(0x93), Scan(0xA3)},
};

// The terminal modifier digit: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl,
// 6 Shift+Ctrl, 7 Alt+Ctrl (which the PC keyboard does not report).
KeyCode ModifiedKeyCode(const ModifiedKey& key, char digit) {
  switch (digit) {
    case '2': return key.plain;
    case '3': case '4': return key.alt;
    case '5': case '6': return key.ctrl;
    default: return kKeyNone;
  }
}

// Function keys: the terminal numbers F1-F12, then the same with Shift
// (13-24), Ctrl (25-36), Shift+Ctrl (37-48), Alt (49-60), Shift+Alt (61-63).
KeyCode FunctionKeyCode(int number) {
  if (number < 1 || number > 63) return kKeyNone;
  int key = (number - 1) % 12 + 1;
  int group = (number - 1) / 12;
  // First scan codes of F1-F10 and of F11-F12, plain, Shift, Ctrl, Alt.
  static constexpr int kLow[] = {0x3B, 0x54, 0x5E, 0x68};
  static constexpr int kHigh[] = {0x85, 0x87, 0x89, 0x8B};
  static constexpr int kGroupModifier[] = {0, 1, 2, 2, 3, 3};
  int modifier = kGroupModifier[group];
  return key <= 10 ? Scan(kLow[modifier] + key - 1) : Scan(kHigh[modifier] + key - 11);
}

// Scan codes of the keys typed with Alt.
struct AltKey {
  char32_t character;
  int scanCode;
};

constexpr AltKey kAltKeys[] = {
    {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14}, {'Y', 0x15}, {'U', 0x16},
    {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {'[', 0x1A}, {']', 0x1B}, {'A', 0x1E}, {'S', 0x1F},
    {'D', 0x20}, {'F', 0x21}, {'G', 0x22}, {'H', 0x23}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26},
    {';', 0x27}, {'\'', 0x28}, {'`', 0x29}, {'\\', 0x2B}, {'Z', 0x2C}, {'X', 0x2D}, {'C', 0x2E},
    {'V', 0x2F}, {'B', 0x30}, {'N', 0x31}, {'M', 0x32}, {',', 0x33}, {'.', 0x34}, {'/', 0x35},
    {'1', 0x78}, {'2', 0x79}, {'3', 0x7A}, {'4', 0x7B}, {'5', 0x7C}, {'6', 0x7D}, {'7', 0x7E},
    {'8', 0x7F}, {'9', 0x80}, {'0', 0x81}, {'-', 0x82}, {'=', 0x83}, {'\r', 0x1C}, {'\n', 0x1C},
    {'\b', 0x0E}, {0x7F, 0x0E}, {'\t', 0xA5},
};

// Function key group of an xterm modifier parameter (see FunctionKeyCode),
// -1 for a combination the PC keyboard does not report.
int FunctionGroup(int modifier) {
  switch (modifier) {
    case 1: return 0;
    case 2: return 1;
    case 5: return 2;
    case 6: return 3;
    case 3: return 4;
    case 4: return 5;
    default: return -1;
  }
}

// A cursor or editing key with an xterm modifier parameter (1 none).
KeyCode ModifiedCursorKey(std::string_view stem, int modifier) {
  for (const ModifiedKey& key : kModifiedKeys) {
    if (key.stem == stem) return modifier == 1 ? key.plain : ModifiedKeyCode(key, static_cast<char>('0' + modifier));
  }
  return kKeyNone;
}

KeyCode ModifiedFunctionKey(int number, int modifier) {
  int group = FunctionGroup(modifier);
  return group < 0 ? kKeyNone : FunctionKeyCode(number + 12 * group);
}

// The key of a final letter: cursor keys and F1-F4.
KeyCode LetterKey(char final, int modifier) {
  switch (final) {
    case 'A': return ModifiedCursorKey("kUP", modifier);
    case 'B': return ModifiedCursorKey("kDN", modifier);
    case 'C': return ModifiedCursorKey("kRIT", modifier);
    case 'D': return ModifiedCursorKey("kLFT", modifier);
    case 'H': return ModifiedCursorKey("kHOM", modifier);
    case 'F': return ModifiedCursorKey("kEND", modifier);
    case 'E': return modifier == 1 ? Scan(0x4C) : kKeyNone;
    case 'P': case 'Q': case 'R': case 'S': return ModifiedFunctionKey(final - 'P' + 1, modifier);
    default: return kKeyNone;
  }
}

// A key of the numeric keypad in application mode whose meaning does not
// hang on Num Lock: its Enter as Enter and its signs as the characters
// that the PC's keypad gives.
KeyCode KeypadKey(char final) {
  switch (final) {
    case 'M': return kKeyEnter;
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'o': return '/';
    case 'X': return '=';
    default: return kKeyNone;
  }
}

// The key of a "[n~" sequence.
KeyCode TildeKey(int number, int modifier) {
  switch (number) {
    case 1: case 7: return ModifiedCursorKey("kHOM", modifier);
    case 2: return ModifiedCursorKey("kIC", modifier);
    case 3: return ModifiedCursorKey("kDC", modifier);
    case 4: case 8: return ModifiedCursorKey("kEND", modifier);
    case 5: return ModifiedCursorKey("kPRV", modifier);
    case 6: return ModifiedCursorKey("kNXT", modifier);
    default: break;
  }
  // F1-F12 are 11-15, 17-21, 23, 24: numbers with gaps.
  static constexpr int kFunctionNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int i = 0; i < 12; ++i) {
    if (kFunctionNumbers[i] == number) return ModifiedFunctionKey(i + 1, modifier);
  }
  return kKeyNone;
}

// Reads a decimal parameter; false when there is none or it is absurd.
bool ReadParameter(std::string_view& text, int& value) {
  value = 0;
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    if (digits == 4) return false;
    value = value * 10 + (text[digits] - '0');
    ++digits;
  }
  text.remove_prefix(digits);
  return digits > 0;
}

}  // namespace

KeyCode DecodeEscapeSequence(std::string_view sequence) {
  if (sequence.size() < 2) return kKeyNone;
  char introducer = sequence[0];
  std::string_view body = sequence.substr(1);
  if (introducer == 'O') {
    if (body.size() != 1) return kKeyNone;
    KeyCode keypad = KeypadKey(body[0]);
    return keypad != kKeyNone ? keypad : LetterKey(body[0], 1);
  }
  if (introducer != '[') return kKeyNone;
  if (body.size() == 2 && body[0] == '[') {  // Linux console F1-F5
    return body[1] >= 'A' && body[1] <= 'E' ? FunctionKeyCode(body[1] - 'A' + 1) : kKeyNone;
  }
  if (body == "Z") return kKeyShiftTab;
  int number = 1, modifier = 1;
  bool hasNumber = ReadParameter(body, number);
  if (!body.empty() && body[0] == ';') {
    body.remove_prefix(1);
    if (!ReadParameter(body, modifier)) return kKeyNone;
  }
  if (body.size() != 1) return kKeyNone;
  if (body[0] == '~') return hasNumber ? TildeKey(number, modifier) : kKeyNone;
  if (hasNumber && number != 1) return kKeyNone;
  return LetterKey(body[0], modifier);
}

KeyCode DecodeCharacter(char32_t unicode) {
  switch (unicode) {
    case 0: return Scan(0x03);
    case '\n': return kKeyEnter;
    case 0x7F: return kKeyBackspace;
    default: break;
  }
  uint8_t code = 0;
  if (!UnicodeToCp437(unicode, code)) return kKeyNone;
  return code;
}

KeyCode DecodeSpecialKey(int cursesKey, std::string_view capabilityName) {
  if (cursesKey >= KEY_F0 && cursesKey <= KEY_F(63)) return FunctionKeyCode(cursesKey - KEY_F0);
  for (const SpecialKey& key : kSpecialKeys) {
    if (key.cursesKey == cursesKey) return key.code;
  }
  for (const ModifiedKey& key : kModifiedKeys) {
    if (capabilityName.size() == key.stem.size() + 1 && capabilityName.starts_with(key.stem)) {
      return ModifiedKeyCode(key, capabilityName.back());
    }
  }
  return kKeyNone;
}

KeyCode DecodeAltCharacter(char32_t unicode) {
  if (unicode >= 'a' && unicode <= 'z') unicode -= 'a' - 'A';
  for (const AltKey& key : kAltKeys) {
    if (key.character == unicode) return Scan(key.scanCode);
  }
  return kKeyNone;
}

namespace {

void Emit(std::vector<KeyCode>& keys, KeyCode key) {
  if (key != kKeyNone) keys.push_back(key);
}

// The escape sequence ends: decoded, or swallowed when it names no key; an
// introducer with nothing after it was typed with Alt ("[" Alt+[, "O" Alt+O).
void EndSequence(KeyDecoder& decoder, std::vector<KeyCode>& keys) {
  std::string_view sequence(decoder.sequence, decoder.sequenceLength);
  if (decoder.overlong) {
    // Too long for any key: swallowed.
  } else if (sequence.size() == 1) {
    Emit(keys, DecodeAltCharacter(static_cast<unsigned char>(sequence[0])));
  } else {
    Emit(keys, DecodeEscapeSequence(sequence));
  }
  decoder.stage = KeyDecoder::Stage::kText;
  decoder.sequenceLength = 0;
  decoder.overlong = false;
}

// A whole character, in plain text or after an Esc.
void DecodeWhole(KeyDecoder& decoder, char32_t character, std::vector<KeyCode>& keys) {
  if (decoder.stage == KeyDecoder::Stage::kEsc) {
    if (character == '[' || character == 'O') {
      decoder.stage = KeyDecoder::Stage::kSequence;
      decoder.sequence[0] = static_cast<char>(character);
      decoder.sequenceLength = 1;
      decoder.overlong = false;
      return;
    }
    decoder.stage = KeyDecoder::Stage::kText;
    KeyCode alt = DecodeAltCharacter(character);
    if (alt != kKeyNone) {
      keys.push_back(alt);
      return;
    }
    keys.push_back(kKeyEsc);  // and the character counts on its own
  }
  switch (character) {
    case 27: decoder.stage = KeyDecoder::Stage::kEsc; return;
    case 3: keys.push_back(kKeyBreak); return;
    case 26: keys.push_back(kKeySuspend); return;
    default: Emit(keys, DecodeCharacter(character)); return;
  }
}

// A byte of an escape sequence; false when the byte is none and ends it.
bool SequenceByte(KeyDecoder& decoder, uint8_t byte, std::vector<KeyCode>& keys) {
  if (byte < 0x20 || byte > 0x7E) {
    EndSequence(decoder, keys);
    return false;
  }
  if (decoder.sequenceLength < kEscapeSequenceLimit) {
    decoder.sequence[decoder.sequenceLength++] = static_cast<char>(byte);
  } else {
    decoder.overlong = true;
  }
  std::string_view sequence(decoder.sequence, decoder.sequenceLength);
  bool ends = sequence[0] == 'O' || (byte >= 0x40 && sequence != "[[");
  if (ends) EndSequence(decoder, keys);
  return true;
}

void DropPartial(KeyDecoder& decoder) {
  decoder.partialNeed = 0;
  decoder.partial = 0;
}

// A byte from 0x80 up in a UTF-8 locale: the lead or a continuation byte of
// a character. The character is whole when its last byte comes, and taken
// when it is no overlong form, no surrogate and within Unicode.
void Utf8Byte(KeyDecoder& decoder, uint8_t byte, std::vector<KeyCode>& keys) {
  if (decoder.partialNeed > 0 && (byte & 0xC0) == 0x80) {
    decoder.partial = (decoder.partial << 6) | (byte & 0x3F);
    if (--decoder.partialNeed > 0) return;
    char32_t character = decoder.partial;
    DropPartial(decoder);
    if (character < decoder.partialLeast || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF)) {
      return;
    }
    DecodeWhole(decoder, character, keys);
    return;
  }
  DropPartial(decoder);  // a character cut short by this byte is dropped
  if (byte >= 0xC2 && byte <= 0xDF) {
    decoder.partial = byte & 0x1F, decoder.partialNeed = 1, decoder.partialLeast = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    decoder.partial = byte & 0x0F, decoder.partialNeed = 2, decoder.partialLeast = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    decoder.partial = byte & 0x07, decoder.partialNeed = 3, decoder.partialLeast = 0x10000;
  }
  // Any other byte begins no character: it is dropped.
}

}  // namespace

void DecodeByte(KeyDecoder& decoder, uint8_t byte, std::vector<KeyCode>& keys) {
  if (decoder.stage == KeyDecoder::Stage::kSequence && SequenceByte(decoder, byte, keys)) return;
  if (byte < 0x80) {
    DropPartial(decoder);
    DecodeWhole(decoder, byte, keys);
  } else if (decoder.utf8) {
    Utf8Byte(decoder, byte, keys);
  } else if (char32_t character = decoder.highHalf[byte - 0x80]; character != 0) {
    DecodeWhole(decoder, character, keys);
  }
}

void DecodeEndOfRead(KeyDecoder& decoder, std::vector<KeyCode>& keys) {
  DropPartial(decoder);
  if (decoder.stage == KeyDecoder::Stage::kSequence) EndSequence(decoder, keys);
  if (decoder.stage == KeyDecoder::Stage::kEsc) keys.push_back(kKeyEsc);
  decoder.stage = KeyDecoder::Stage::kText;
}

void DecodeMatchedKey(KeyDecoder& decoder, KeyCode key, std::vector<KeyCode>& keys) {
  DecodeEndOfRead(decoder, keys);
  Emit(keys, key);
}

}  // namespace brisvane
