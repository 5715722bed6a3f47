#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace brisvane {
namespace {

// The glyph of every code; 0 is a blank on the PC screen.
constexpr std::array<char16_t, 256> kGlyphs = {
    // 0-31: the PC glyphs of the control codes
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 32-127: ASCII, with the house glyph at 127
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 128-175: accented letters, currency, punctuation
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 176-223: shades, box drawing, blocks
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 224-255: Greek letters and mathematical signs
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters that are commonly typed or stored for a code page 437 glyph
// of another code point.
constexpr std::pair<char16_t, uint8_t> kLookAlikes[] = {
    {0x03B2, 225},  // Greek small beta, for the sharp s
    {0x03BC, 230},  // Greek small mu, for the micro sign
    {0x2126, 234},  // ohm sign, for capital omega
    {0x03D5, 237},  // phi symbol
    {0x2205, 237},  // empty set, drawn like phi
    {0x2208, 238},  // element of, drawn like epsilon
    {0x2211, 228},  // n-ary summation, for capital sigma
    {0x25B6, 16},   // black right-pointing triangle
    {0x25C0, 17},   // black left-pointing triangle
};

// The capitals of the small accented letters 0x81 (ü) to 0xA4 (ñ), by code
// less 0x81; 0 where the code is no small letter.
constexpr std::array<uint8_t, 0xA4 - 0x81 + 1> kAccentedCapitals = {
    0x9A, 0x90, 'A',  0x8E, 'A',  0x8F, 0x80, 'E',   // ü é â ä à å ç ê
    'E',  'E',  'I',  'I',  'I',  0,    0,    0,     // ë è ï î ì Ä Å É
    0x92, 0,    'O',  0x99, 'O',  'U',  'U',  'Y',   // æ Æ ô ö ò û ù ÿ
    0,    0,    0,    0,    0,    0,    0,    'A',   // Ö Ü ¢ £ ¥ ₧ ƒ á
    'I',  'O',  'U',  0xA5,                          // í ó ú ñ
};

// Non-ASCII glyphs sorted by code point, for the reverse look-up.
struct ReverseTable {
  std::array<std::pair<char32_t, uint8_t>, 256 - 95 + std::size(kLookAlikes)> entries{};
  size_t size = 0;
};

ReverseTable BuildReverse() {
  ReverseTable table;
  for (int code = 0; code < 256; ++code) {
    if (code >= 32 && code < 127) continue;
    if (code == 0) continue;  // the blank glyph belongs to 32
    table.entries[table.size++] = {kGlyphs[code], static_cast<uint8_t>(code)};
  }
  for (auto [unicode, code] : kLookAlikes) table.entries[table.size++] = {unicode, code};
  std::sort(table.entries.begin(), table.entries.begin() + table.size);
  return table;
}

const ReverseTable& Reverse() {
  static const ReverseTable table = BuildReverse();
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) { return kGlyphs[code]; }

bool UnicodeToCp437(char32_t unicode, uint8_t& code) {
  if (unicode < 0x80) {
    code = static_cast<uint8_t>(unicode);
    return true;
  }
  const ReverseTable& table = Reverse();
  auto end = table.entries.begin() + table.size;
  auto it = std::lower_bound(table.entries.begin(), end, std::pair<char32_t, uint8_t>{unicode, 0});
  if (it == end || it->first != unicode) return false;
  code = it->second;
  return true;
}

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

bool NextUtf8(std::string_view text, size_t& pos, char32_t& unicode) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(pos);
  int extra;
  char32_t value;
  if (lead < 0x80) {
    unicode = lead;
    ++pos;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    value = lead & 0x07;
  } else {
    ++pos;
    return false;
  }
  if (pos + extra >= text.size()) {
    ++pos;
    return false;
  }
  for (int i = 1; i <= extra; ++i) {
    uint8_t next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    value = (value << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++pos;
    return false;
  }
  unicode = value;
  pos += extra + 1;
  return true;
}

namespace {

// Every byte as UTF-8; with `keepLayout` CR, LF and FF stay as they are.
// The UTF-8 form of every code, ready to be copied: the glyphs, and for
// the text forms CR, LF and FF as themselves.
struct Utf8Form {
  uint8_t length = 0;
  char bytes[3] = {};
};
using Utf8Table = std::array<Utf8Form, 256>;

constexpr Utf8Table BuildUtf8Table(bool keepLayout) {
  Utf8Table table{};
  for (int code = 0; code < 256; ++code) {
    Utf8Form& form = table[size_t(code)];
    const char32_t u = kGlyphs[size_t(code)];
    const bool layout = code == '\r' || code == '\n' || code == '\f';
    if (keepLayout && layout) {
      form = {1, {static_cast<char>(code), 0, 0}};
    } else if (u < 0x80) {
      form = {1, {static_cast<char>(u), 0, 0}};
    } else if (u < 0x800) {
      form = {2, {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F)), 0}};
    } else {
      form = {3,
              {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
               static_cast<char>(0x80 | (u & 0x3F))}};
    }
  }
  return table;
}

constexpr Utf8Table kUtf8 = BuildUtf8Table(false);
constexpr Utf8Table kTextUtf8 = BuildUtf8Table(true);

// Whether a code is the one byte of its own form in `table`.
constexpr bool Unchanged(const Utf8Table& table, uint8_t code) {
  return table[code].length == 1 && static_cast<uint8_t>(table[code].bytes[0]) == code;
}

// Which codes every table leaves as they are, for the scan of runs.
struct Passes {
  std::array<bool, 256> plain{};
  std::array<bool, 256> text{};
};
constexpr Passes BuildPasses() {
  Passes passes;
  for (int code = 0; code < 256; ++code) {
    passes.plain[size_t(code)] = Unchanged(kUtf8, uint8_t(code));
    passes.text[size_t(code)] = Unchanged(kTextUtf8, uint8_t(code));
  }
  return passes;
}
constexpr Passes kPasses = BuildPasses();

// Whether none of the `kBlock` bytes at `p` is changed by the table that
// keeps the line ends (`keepLayout`) or by the one that does not; written
// without branches, so that the compiler checks many bytes at once.
constexpr size_t kBlock = 32;
template <bool keepLayout>
bool BlockPasses(const char* p) {
  uint8_t changed = 0;
  for (size_t i = 0; i < kBlock; ++i) {
    const auto b = static_cast<uint8_t>(p[i]);
    uint8_t out = static_cast<uint8_t>(b - 32) >= 95;  // below 32, 127 or above
    if constexpr (keepLayout) out &= uint8_t((b != '\r') & (b != '\n') & (b != '\f'));
    changed |= out;
  }
  return changed == 0;
}

// The offset of the first byte of `bytes` from `from` on that the table
// changes, or the size.
template <bool keepLayout>
size_t FirstChanged(std::string_view bytes, size_t from) {
  const std::array<bool, 256>& passes = keepLayout ? kPasses.text : kPasses.plain;
  for (;;) {
    while (from + kBlock <= bytes.size() && BlockPasses<keepLayout>(bytes.data() + from)) {
      from += kBlock;
    }
    const size_t stop = std::min(bytes.size(), from + kBlock);
    while (from < stop && passes[static_cast<uint8_t>(bytes[from])]) ++from;
    if (from < stop || from == bytes.size()) return from;
  }
}

// Appends `bytes` in the forms of the table that keeps the line ends
// (`keepLayout`) or of the one that does not: each run of unchanged bytes
// in one piece.
template <bool keepLayout>
void AppendForms(std::string& out, std::string_view bytes) {
  const Utf8Table& table = keepLayout ? kTextUtf8 : kUtf8;
  const std::array<bool, 256>& passes = keepLayout ? kPasses.text : kPasses.plain;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t run = FirstChanged<keepLayout>(bytes, at);
    out.append(bytes.data() + at, run - at);
    for (at = run; at < bytes.size() && !passes[static_cast<uint8_t>(bytes[at])]; ++at) {
      const Utf8Form& form = table[static_cast<uint8_t>(bytes[at])];
      out.append(form.bytes, form.length);
    }
  }
}

}  // namespace

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendForms<false>(out, bytes);
  return out;
}

bool IsPrintableAscii(std::string_view bytes) {
  // Eight bytes at a time: a byte below 32 (found as a borrow into its top
  // bit, which occurs only when some byte is below 32), 127 (its top bit
  // set by adding 1) or above 127 (its top bit) marks the word.
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kTops = 0x8080808080808080u;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, bytes.data() + i, 8);
    if ((((x - 32 * kOnes) & ~x) | x | (x + kOnes)) & kTops) return false;
  }
  for (; i < bytes.size(); ++i) {
    const auto c = static_cast<uint8_t>(bytes[i]);
    if (c < 32 || c > 126) return false;
  }
  return true;
}

void AppendCp437ToUtf8(std::string& out, std::string_view bytes) {
  AppendForms<false>(out, bytes);
}

std::string Cp437TextToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendForms<true>(out, bytes);
  return out;
}

size_t FirstControlCode(std::string_view bytes, size_t from, size_t to) {
  to = std::min(to, bytes.size());
  if (from >= to) return to;
  // The whole range at once, without a branch for each byte (the compiler
  // checks many at a time): most texts hold none.
  uint8_t below = 0;
  for (size_t i = from; i < to; ++i) below |= uint8_t(static_cast<uint8_t>(bytes[i]) < 32);
  if (below == 0) return to;
  while (static_cast<uint8_t>(bytes[from]) >= 32) ++from;
  return from;
}

void Cp437TextToUtf8InPlace(std::string& text, size_t from) {
  const size_t first = FirstChanged<true>(text, std::min(from, text.size()));
  if (first == text.size()) return;
  const std::string rest = text.substr(first);
  text.resize(first);
  AppendForms<true>(text, rest);
}

std::string Cp437TextToAscii(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    uint8_t code = static_cast<uint8_t>(c);
    bool layout = code == '\r' || code == '\n' || code == '\f';
    if (!layout && (code < 32 || code >= 127)) c = '?';
  }
  return out;
}

uint8_t Cp437Capital(uint8_t code) {
  if (code >= 'a' && code <= 'z') return static_cast<uint8_t>(code - 'a' + 'A');
  if (code >= 0x81 && code <= 0xA4) {
    uint8_t capital = kAccentedCapitals[code - 0x81];
    if (capital != 0) return capital;
  }
  return code;
}

uint8_t Cp437CaseFold(uint8_t code) {
  uint8_t capital = Cp437Capital(code);
  return (code < 0x80 || capital >= 0x80) ? capital : code;
}

std::string Cp437Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Cp437Capital(static_cast<uint8_t>(c)));
  return out;
}

bool EncodingNamed(std::string_view name, bool& utf8) {
  std::string lower;
  for (char c : name) lower += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
  if (lower == "cp437" || lower == "ibm437" || lower == "437") {
    utf8 = false;
  } else if (lower == "utf-8" || lower == "utf8") {
    utf8 = true;
  } else {
    return false;
  }
  return true;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t unicode;
    uint8_t code;
    if (NextUtf8(utf8, pos, unicode) && UnicodeToCp437(unicode, code)) {
      out += static_cast<char>(code);
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace brisvane
