// Test support for the GEDCOM tests: the line grammar of a GEDCOM file and
// the checks that every pointer names a record of the file and that each
// family link is written from both ends.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gedcom/gedcom_lines.h"

namespace brisvane {

// One line of a GEDCOM file, taken apart.
struct GedcomLine {
  int level = -1;
  std::string xref;   // without the "@"s; empty for none
  std::string tag;
  std::string value;  // as written ("@@" kept)
};

// Whether `line` (without its line end) is a GEDCOM line: a level of 0 to
// 99 without a leading zero, an optional "@xref@" of letters and digits,
// a tag of letters, digits and "_" (at most 31, not starting with a
// digit), and an optional value after one blank, which holds no control
// character and uses "@" only doubled or as a whole "@pointer@"; at most
// kGedcomLineLimit bytes with the line end. `why` tells what is wrong.
inline bool ParseGedcomLine(std::string_view line, GedcomLine& parsed, std::string& why) {
  parsed = GedcomLine{};
  if (line.size() + kGedcomLineEnd.size() > kGedcomLineLimit) {
    why = "longer than " + std::to_string(kGedcomLineLimit) + " bytes";
    return false;
  }
  size_t at = 0;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto isAlnum = [&](char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  while (at < line.size() && isDigit(line[at])) ++at;
  if (at == 0 || at > 2 || (at == 2 && line[0] == '0')) {
    why = "no level";
    return false;
  }
  parsed.level = std::stoi(std::string(line.substr(0, at)));
  if (at >= line.size() || line[at] != ' ') {
    why = "no blank after the level";
    return false;
  }
  ++at;
  if (at < line.size() && line[at] == '@') {
    size_t end = line.find('@', at + 1);
    if (end == std::string_view::npos || end == at + 1 || end + 1 >= line.size() ||
        line[end + 1] != ' ') {
      why = "a broken cross-reference";
      return false;
    }
    parsed.xref = std::string(line.substr(at + 1, end - at - 1));
    for (char c : parsed.xref) {
      if (!isAlnum(c)) {
        why = "a cross-reference that is not letters and digits";
        return false;
      }
    }
    at = end + 2;
  }
  size_t tagStart = at;
  while (at < line.size() && (isAlnum(line[at]) || line[at] == '_')) ++at;
  parsed.tag = std::string(line.substr(tagStart, at - tagStart));
  if (parsed.tag.empty() || parsed.tag.size() > 31 || isDigit(parsed.tag[0])) {
    why = "no tag";
    return false;
  }
  if (at == line.size()) return true;
  if (line[at] != ' ' || at + 1 == line.size()) {
    why = "no single blank before the value";
    return false;
  }
  parsed.value = std::string(line.substr(at + 1));
  for (unsigned char c : parsed.value) {
    if (c < 32 || c == 127) {
      why = "a control character in the value";
      return false;
    }
  }
  const std::string& v = parsed.value;
  bool pointer = v.size() > 2 && v.front() == '@' && v.back() == '@' &&
                 v.find('@', 1) == v.size() - 1;
  if (!pointer) {
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i] != '@') continue;
      if (i + 1 >= v.size() || v[i + 1] != '@') {
        why = "a single @ in the value";
        return false;
      }
      ++i;
    }
  }
  return true;
}

// The lines of a GEDCOM text; false (with `why`) when a line does not end
// in CR LF or breaks the grammar, or a level rises by more than one.
inline bool ParseGedcomText(std::string_view text, std::vector<GedcomLine>& lines,
                            std::string& why) {
  lines.clear();
  size_t start = 0;
  int previous = -1;
  while (start < text.size()) {
    size_t end = text.find(kGedcomLineEnd, start);
    if (end == std::string_view::npos) {
      why = "the last line has no line end";
      return false;
    }
    std::string_view line = text.substr(start, end - start);
    if (line.find('\r') != std::string_view::npos || line.find('\n') != std::string_view::npos) {
      why = "a stray line end in line " + std::to_string(lines.size() + 1);
      return false;
    }
    GedcomLine parsed;
    if (!ParseGedcomLine(line, parsed, why)) {
      why = "line " + std::to_string(lines.size() + 1) + " \"" + std::string(line) + "\": " + why;
      return false;
    }
    if (parsed.level > previous + 1) {
      why = "line " + std::to_string(lines.size() + 1) + " rises by more than one level";
      return false;
    }
    previous = parsed.level;
    lines.push_back(parsed);
    start = end + kGedcomLineEnd.size();
  }
  return true;
}

// Whether `text` is valid UTF-8 (no overlong forms, no surrogates).
inline bool ValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    uint32_t code = length == 1 ? c : c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 2) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static const uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// Whether `value` is a GEDCOM 7.0 date value: empty, or an optional BEF,
// AFT, ABT, CAL or EST, then [[day] month] year (day 1-31, a month of
// three capitals, a year of digits).
inline bool Gedcom7DateValue(std::string_view value) {
  if (value.empty()) return true;
  std::vector<std::string> words;
  for (size_t at = 0; at <= value.size();) {
    size_t end = value.find(' ', at);
    if (end == std::string_view::npos) end = value.size();
    words.emplace_back(value.substr(at, end - at));
    at = end + 1;
  }
  const std::set<std::string> modifiers = {"BEF", "AFT", "ABT", "CAL", "EST"};
  const std::set<std::string> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  size_t first = modifiers.count(words.front()) ? 1 : 0;
  auto number = [](const std::string& word) {
    return !word.empty() && word.size() <= 4 && word[0] != '0' &&
           word.find_first_not_of("0123456789") == std::string::npos;
  };
  size_t count = words.size() - first;
  if (count < 1 || count > 3 || !number(words.back())) return false;
  if (count >= 2 && months.count(words[words.size() - 2]) == 0) return false;
  if (count == 3) {
    const std::string& day = words[first];
    return number(day) && day.size() <= 2 && std::stoi(day) <= 31;
  }
  return true;
}

// Whether `text` is a GEDCOM 7.0 file as this program writes it, its lines
// in `lines`; `why` tells what is wrong. Each line (ended by CR LF) is a
// level without a leading zero, rising by at most one, an optional "@xref@"
// of capitals, digits and "_", a tag (capitals, digits and "_", starting
// with a capital or, for an extension, "_"), and an optional value after
// one blank: a pointer "@xref@" or a text that holds no control character
// but the tab and begins with "@" only as "@@". Lines may be of any length.
// The file is UTF-8, begins with the byte order mark U+FEFF, then HEAD and
// its GEDC.VERS 7.0, ends with
// TRLR, has no CONC, CHAR or RIN (which 7.0 does not have), and every DATE
// value fits the 7.0 date grammar with its PHRASE one level below it.
inline bool CheckGedcom7Text(std::string_view text, std::vector<GedcomLine>& lines,
                             std::string& why) {
  lines.clear();
  if (!ValidUtf8(text)) {
    why = "not UTF-8";
    return false;
  }
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) != kByteOrderMark) {
    why = "no byte order mark first";
    return false;
  }
  text.remove_prefix(kByteOrderMark.size());
  auto capitalOrDigit = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  auto xrefOk = [&](std::string_view xref) {
    if (xref.empty() || xref == "VOID") return false;
    for (char c : xref) {
      if (!capitalOrDigit(c)) return false;
    }
    return true;
  };
  int previous = -1;
  for (size_t start = 0; start < text.size();) {
    const std::string where = "line " + std::to_string(lines.size() + 1);
    size_t end = text.find(kGedcomLineEnd, start);
    if (end == std::string_view::npos) {
      why = "the last line has no line end";
      return false;
    }
    std::string_view line = text.substr(start, end - start);
    start = end + kGedcomLineEnd.size();
    GedcomLine parsed;
    size_t at = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
    if (at == 0 || (at > 1 && line[0] == '0') || at == line.size() || line[at] != ' ') {
      why = where + ": no level";
      return false;
    }
    parsed.level = std::stoi(std::string(line.substr(0, at)));
    ++at;
    if (parsed.level > previous + 1) {
      why = where + " rises by more than one level";
      return false;
    }
    previous = parsed.level;
    if (at < line.size() && line[at] == '@') {
      size_t close = line.find('@', at + 1);
      if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ' ' ||
          !xrefOk(line.substr(at + 1, close - at - 1))) {
        why = where + ": a broken cross-reference";
        return false;
      }
      parsed.xref = std::string(line.substr(at + 1, close - at - 1));
      at = close + 2;
    }
    size_t tagStart = at;
    while (at < line.size() && capitalOrDigit(line[at])) ++at;
    parsed.tag = std::string(line.substr(tagStart, at - tagStart));
    if (parsed.tag.empty() || (parsed.tag[0] >= '0' && parsed.tag[0] <= '9') ||
        (parsed.tag[0] == '_' && parsed.tag.size() == 1)) {
      why = where + ": no tag";
      return false;
    }
    if (at < line.size()) {
      if (line[at] != ' ' || at + 1 == line.size()) {
        why = where + ": no single blank before the value";
        return false;
      }
      parsed.value = std::string(line.substr(at + 1));
    }
    const std::string& v = parsed.value;
    for (unsigned char c : v) {
      if ((c < 32 && c != '\t') || c == 127) {
        why = where + ": a control character in the value";
        return false;
      }
    }
    bool pointer = v.size() > 2 && v.front() == '@' && v.back() == '@' &&
                   v.find('@', 1) == v.size() - 1 && xrefOk(v.substr(1, v.size() - 2));
    if (!v.empty() && v[0] == '@' && !pointer && v.rfind("@@", 0) != 0) {
      why = where + ": a value that begins with a single @";
      return false;
    }
    if (parsed.tag == "CONC" || parsed.tag == "CHAR" || parsed.tag == "RIN") {
      why = where + ": " + parsed.tag + ", which GEDCOM 7.0 does not have";
      return false;
    }
    if (parsed.tag == "DATE" && !Gedcom7DateValue(v)) {
      why = where + ": the date value \"" + v + "\"";
      return false;
    }
    if (parsed.tag == "PHRASE" && (lines.empty() || lines.back().tag != "DATE" ||
                                   lines.back().level + 1 != parsed.level)) {
      why = where + ": a PHRASE that is not under a DATE";
      return false;
    }
    lines.push_back(parsed);
  }
  if (lines.size() < 4 || lines[0].tag != "HEAD" || lines[0].level != 0 ||
      lines[1].tag != "GEDC" || lines[2].tag != "VERS" || lines[2].value != "7.0" ||
      lines.back().tag != "TRLR") {
    why = "not HEAD, GEDC, VERS 7.0 first and TRLR last";
    return false;
  }
  return true;
}

// What a file's records say about the family links.
struct GedcomLinkCheck {
  std::set<std::string> records;  // every xref of a record
  std::vector<std::string> dangling;  // pointers naming no record
  std::vector<std::string> oneSided;  // links written from one end only
};

// Checks the pointers of a parsed file: FAMS against HUSB/WIFE and FAMC
// against CHIL, and every pointer against the records.
inline GedcomLinkCheck CheckLinks(const std::vector<GedcomLine>& lines) {
  GedcomLinkCheck check;
  std::set<std::pair<std::string, std::string>> fromIndividual, fromFamily;  // (INDI, FAM, kind)
  std::string record, recordTag;
  std::vector<std::pair<std::string, std::string>> pointers;  // (from, to)
  for (const GedcomLine& line : lines) {
    if (line.level == 0) {
      record = line.xref;
      recordTag = line.tag;
      if (!record.empty()) check.records.insert(record);
      continue;
    }
    const std::string& v = line.value;
    if (v.size() < 3 || v.front() != '@' || v.back() != '@' || v[1] == '@') continue;
    std::string target = v.substr(1, v.size() - 2);
    pointers.push_back({record, target});
    if (recordTag == "INDI" && line.level == 1 && (line.tag == "FAMS" || line.tag == "FAMC")) {
      fromIndividual.insert({record + " " + line.tag, target});
    }
    if (recordTag == "FAM" && line.level == 1) {
      std::string kind = line.tag == "CHIL" ? "FAMC" : "FAMS";
      fromFamily.insert({target + " " + kind, record});
    }
  }
  for (const auto& [from, to] : pointers) {
    if (check.records.count(to) == 0) check.dangling.push_back(from + " -> " + to);
  }
  for (const auto& link : fromIndividual) {
    if (fromFamily.count(link) == 0) check.oneSided.push_back(link.first + " " + link.second);
  }
  for (const auto& link : fromFamily) {
    if (fromIndividual.count(link) == 0) check.oneSided.push_back(link.first + " " + link.second);
  }
  return check;
}

}  // namespace brisvane
