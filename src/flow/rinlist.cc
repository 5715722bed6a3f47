/*
 * Cuts a RIN list held in memory into entries in one pass, each turn of the loop taking one token
 * and at most one separator after it.
 */
#include "flow/rinlist.h"

#include <string>

#include "console/console.h"

namespace brisvane {

std::vector<RinListEntry> ParseRinList(std::string_view text) {
  std::vector<RinListEntry> entries;
  size_t pos = 0;
  auto isEnd = [](char c) {
    return c == ' ' || c == ',' || c == '\r' || c == '\n';
  };
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    size_t start = pos;
    while (pos < text.size() && !isEnd(text[pos])) ++pos;
    std::string_view token = text.substr(start, pos - start);
    while (pos < text.size() && text[pos] == ' ') ++pos;
    // In "5 ,6" the blank is already passed and the comma goes here; in "1 2" the blank was the
    // separator and `pos` is on the 2.
    if (pos < text.size()) {
      if (text[pos] == ',') {
        ++pos;
      } else if (text[pos] == '\r') {
        ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
      } else if (text[pos] == '\n') {
        ++pos;
      }
    }
    RinListEntry entry;
    entry.empty = token.empty();
    entry.text = std::string(token);
    if (!token.empty()) entry.valid = ParseNumberLine(token, entry.rin);
    if (!entry.valid) entry.rin = 0;
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace brisvane
