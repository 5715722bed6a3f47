// Test support for the GEDCOM tests: the line grammar of a GEDCOM file and
// the checks that every pointer names a record of the file and that each
// family link is written from both ends.
#pragma once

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
