/*
 * Turns the bytes of a GEDCOM file into UTF-8. GedcomTextAsUtf8 looks first for a byte-order mark,
 * then for a zero among the first two bytes, then at the name DeclaredCharset finds in the header,
 * weighed against what ValidUtf8 says of the bytes. The set so chosen picks the converter:
 * ThroughIconv, AnselToUtf8 or MendedUtf8. Valid UTF-8 is not converted but viewed in the caller's
 * bytes.
 */
#include "gedread/ged_text.h"

#include <iconv.h>

#include <cstdint>
#include <cstring>

#include "base/cp437.h"
#include "base/text.h"
#include "gedread/ansel.h"

namespace brisvane {
namespace {

// `bytes` in the character set iconv calls `from`, as UTF-8; a byte that
// cannot be read is U+FFFD and the reading goes on after it.
std::string ThroughIconv(std::string_view bytes, const char* from, size_t unit) {
  std::string out;
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == iconv_t(-1)) return std::string(bytes);
  // Three bytes of UTF-8 for each unit, plus some slack: ten bytes of UTF-16 get 10 * 3 / 2 + 16 =
  // 31.
  out.resize(bytes.size() * 3 / unit + 16);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* at = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    // iconv moves `in` and `at` past what it converted before it stopped, so the next round
    // resumes at the byte that stopped it.
    if (iconv(cd, &in, &inLeft, &at, &outLeft) != size_t(-1)) break;
    if (errno == E2BIG) {
      const size_t used = size_t(at - out.data());
      out.resize(out.size() * 2);
      // The resize may move the buffer, so `at` is set again from the count of bytes written.
      at = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    // A sequence that is not in the set, or cut short at the end.
    const size_t skip = std::min(inLeft, unit);
    in += skip;
    inLeft -= skip;
    // U+FFFD takes three bytes, and the `+ 3` makes room for it however small the buffer was.
    if (outLeft < 3) {
      const size_t used = size_t(at - out.data());
      out.resize(out.size() * 2 + 3);
      at = out.data() + used;
      outLeft = out.size() - used;
    }
    std::memcpy(at, "\xEF\xBF\xBD", 3);
    at += 3;
    outLeft -= 3;
  }
  // Cuts off the part of the buffer that was never written.
  out.resize(size_t(at - out.data()));
  iconv_close(cd);
  return out;
}

// UTF-8 with every malformed sequence as U+FFFD.
std::string MendedUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t c = 0;
    // The loop relies on NextUtf8 moving `pos` on for a malformed sequence too; otherwise it would
    // not end.
    if (NextUtf8(bytes, pos, c)) {
      AppendUtf8(out, c);
    } else {
      AppendUtf8(out, 0xFFFD);
    }
  }
  return out;
}

// The character set a HEAD.CHAR value names; false for one not known.
bool CharsetNamed(std::string_view declared, GedcomCharset& charset) {
  const std::string name = UpperAZ(declared);
  struct Name {
    std::string_view name;
    GedcomCharset charset;
  };
  // UNICODE stands for UTF-16 here, but text with a mark or a zero among its first two bytes has
  // been decoded before this table is asked. The ISO-8859-1 names are read as Windows-1252.
  static constexpr Name kNames[] = {
      {"UTF-8", GedcomCharset::kUtf8},         {"UTF8", GedcomCharset::kUtf8},
      {"UNICODE", GedcomCharset::kUtf16Le},    {"UTF-16", GedcomCharset::kUtf16Le},
      {"ANSEL", GedcomCharset::kAnsel},        {"ASCII", GedcomCharset::kAscii},
      {"ANSI", GedcomCharset::kAnsi},          {"WINDOWS-1252", GedcomCharset::kAnsi},
      {"CP1252", GedcomCharset::kAnsi},        {"ISO-8859-1", GedcomCharset::kAnsi},
      {"ISO8859-1", GedcomCharset::kAnsi},     {"LATIN1", GedcomCharset::kAnsi},
      {"IBMPC", GedcomCharset::kIbmPc},        {"IBM PC", GedcomCharset::kIbmPc},
      {"IBM-PC", GedcomCharset::kIbmPc},       {"IBM", GedcomCharset::kIbmPc},
      {"CP437", GedcomCharset::kIbmPc},        {"IBM437", GedcomCharset::kIbmPc},
      {"IBM DOS", GedcomCharset::kIbmPc},      {"MSDOS", GedcomCharset::kIbmPc},
  };
  for (const Name& n : kNames) {
    if (name == n.name) {
      charset = n.charset;
      return true;
    }
  }
  return false;
}

}  // namespace

// Skips ASCII in blocks and decodes the rest with NextUtf8. The masks test the top bit of each
// byte, which is clear in ASCII; memcpy lets the words be read from an unaligned position. Forty
// ASCII bytes take one step of 32 and one of 8. A block with a higher byte in it falls through to
// the smaller steps.
bool ValidUtf8(std::string_view bytes) {
  size_t pos = 0;
  char32_t c = 0;
  while (pos < bytes.size()) {
    // ASCII bytes thirty-two and eight at a time, as most of a file is.
    uint64_t words[4] = {};
    if (bytes.size() - pos >= 32 &&
        (std::memcpy(words, bytes.data() + pos, 32),
         ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) == 0)) {
      pos += 32;
      continue;
    }
    if (bytes.size() - pos >= 8 &&
        (std::memcpy(words, bytes.data() + pos, 8), (words[0] & 0x8080808080808080ull) == 0)) {
      pos += 8;
      continue;
    }
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (!NextUtf8(bytes, pos, c)) return false;
  }
  return true;
}

std::string DeclaredCharset(std::string_view bytes) {
  size_t pos = 0;
  bool first = true;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    // Steps over one line-end character. After "\r\n" the next round sees an empty line, which is
    // skipped below.
    pos = end + 1;
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) continue;
    line.remove_prefix(start);
    // The second line of level 0 ends the header, so a CHAR line in a later record is not taken.
    // `first` lets the "0 HEAD" line itself pass.
    if (line.size() >= 2 && line[0] == '0' && line[1] == ' ' && !first) break;
    first = false;
    if (line.size() > 7 && line.substr(0, 7) == "1 CHAR ") {
      std::string_view value = line.substr(7);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      return std::string(value);
    }
  }
  return "";
}

GedcomText8 GedcomTextAsUtf8(std::string_view bytes) {
  GedcomText8 result;
  // substr stops at the end of the text, so a file shorter than the mark compares unequal.
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts("\xEF\xBB\xBF")) {
    result.byteOrderMark = true;
    bytes.remove_prefix(3);
  } else if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    result.byteOrderMark = true;
    result.charset = bytes[0] == '\xFF' ? GedcomCharset::kUtf16Le : GedcomCharset::kUtf16Be;
    result.owned = ThroughIconv(bytes.substr(2), result.charset == GedcomCharset::kUtf16Le
                                                     ? "UTF-16LE" : "UTF-16BE", 2);
    result.text = result.owned;
    result.declared = DeclaredCharset(result.text);
    return result;
  } else if (bytes.size() >= 2 && (bytes[0] == 0) != (bytes[1] == 0)) {
    // UTF-16 without its mark: "0" and a zero byte, in either order.
    result.charset = bytes[0] == 0 ? GedcomCharset::kUtf16Be : GedcomCharset::kUtf16Le;
    // One zero among the first two bytes shows the order: 30 00 is a little-endian "0", 00 30 a
    // big-endian one. There is no mark to remove, so the conversion starts at the first byte.
    result.owned = ThroughIconv(bytes, result.charset == GedcomCharset::kUtf16Le
                                           ? "UTF-16LE" : "UTF-16BE", 2);
    result.text = result.owned;
    result.declared = DeclaredCharset(result.text);
    return result;
  }
  // The header can be searched before the set is known, because the sets handled from here on
  // write ASCII characters as the same single bytes.
  result.declared = DeclaredCharset(bytes);
  const bool valid = ValidUtf8(bytes);
  GedcomCharset charset = valid ? GedcomCharset::kUtf8 : GedcomCharset::kAnsi;
  // After a UTF-8 mark the declared name is not looked up: valid text with the mark is UTF-8 even
  // if its header says ANSEL.
  if (!result.byteOrderMark && !CharsetNamed(result.declared, charset)) {
    charset = valid ? GedcomCharset::kUtf8 : GedcomCharset::kAnsi;
  }
  // A file that says UNICODE but is not written in two-byte units, and
  // ASCII with bytes above 127, are read as UTF-8 when they are that.
  if ((charset == GedcomCharset::kUtf16Le || charset == GedcomCharset::kAscii) && valid) {
    charset = GedcomCharset::kUtf8;
  } else if (charset == GedcomCharset::kUtf16Le || charset == GedcomCharset::kAscii) {
    charset = GedcomCharset::kAnsi;
  }
  // The set the bytes are read as, which may differ from `declared`: a file that says ASCII is
  // reported as UTF-8 or as ANSI.
  result.charset = charset;
  switch (charset) {
    case GedcomCharset::kUtf8:
      if (valid) {
        // No copy is made, so this result depends on the caller's bytes staying alive.
        result.text = bytes;
        return result;
      }
      result.owned = MendedUtf8(bytes);
      break;
    case GedcomCharset::kAnsel:
      result.owned = AnselToUtf8(bytes);
      break;
    case GedcomCharset::kIbmPc:
      result.owned = ThroughIconv(bytes, "CP437", 1);
      break;
    default:
      // kAnsi alone arrives here: the UTF-16 and ASCII choices were replaced above.
      result.owned = ThroughIconv(bytes, "WINDOWS-1252", 1);
      break;
  }
  result.text = result.owned;
  return result;
}

}  // namespace brisvane
