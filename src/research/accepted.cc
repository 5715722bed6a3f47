/*
 * Matches the lines of an accepted-warnings text against the lines of a check's report.
 * ApplyAccepted reads the whole text into entries first, then holds each report line against them,
 * marking the entries that match and erasing the warnings they name. The entries left unmarked
 * become the stale messages, so that step has to come last.
 */
#include "research/accepted.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "base/text.h"

namespace brisvane {
namespace {

// One accepted line: its kind, its record, the file when the line names it.
struct Accepted {
  int kind = -1;
  int32_t record = -1;
  std::string file;  // empty: either file
  bool used = false;
};

// A tab anywhere makes tabs the separator, and empty fields are kept so that later columns hold
// their places. Without one, a run of blanks separates once: " 2  unlinked" gives "2" and
// "unlinked".
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  const bool tabs = line.find('\t') != std::string_view::npos;
  const char separator = tabs ? '\t' : ' ';
  size_t at = 0;
  // At `at == line.size()` one more turn runs, which gives a line ending in a tab its last, empty
  // field.
  while (at <= line.size()) {
    size_t end = line.find(separator, at);
    if (end == std::string_view::npos) end = line.size();
    if (tabs || end > at) fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return fields;
}

// The search begins at kDamageKinds, so the name of a damage kind gives -1 like an unknown one.
int KindNamed(std::string_view name) {
  for (int kind = kDamageKinds; kind < kCheckKinds; ++kind) {
    if (name == CheckKindName(kind)) return kind;
  }
  return -1;
}

// The whole text must be the number: "12x", an empty field or a value too large for int32_t fails.
bool Number(std::string_view text, int32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The line read; false for one that names no warning at all.
bool Read(std::string_view line, Accepted& accepted) {
  const std::vector<std::string_view> fields = Fields(line);
  // Fields after the record are ignored, so a row still matches when its message is worded
  // differently.
  if (fields.size() >= 4 && fields[0] == "warning") {
    accepted.kind = KindNamed(fields[1]);
    accepted.file = std::string(fields[2]);
    return accepted.kind >= 0 && Number(fields[3], accepted.record);
  }
  if (fields.size() == 2) {
    accepted.kind = KindNamed(fields[1]);
    return accepted.kind >= 0 && Number(fields[0], accepted.record);
  }
  return false;
}

}  // namespace

void ApplyAccepted(CheckReport& report, std::string_view accepted, const std::string& name) {
  report.acceptedFile = true;
  std::vector<Accepted> lines;
  std::vector<std::string> texts;
  std::vector<int> numbers;
  int number = 0;
  while (!accepted.empty()) {
    size_t end = accepted.find('\n');
    std::string_view line = accepted.substr(0, end);
    accepted.remove_prefix(end == std::string_view::npos ? accepted.size() : end + 1);
    // Counted before blank and "#" lines are skipped, so messages give the line's place in the
    // file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    Accepted read;
    // Read may have set the kind before the record failed, as for "x unlinked"; the entry is kept,
    // to be listed as stale.
    if (!Read(line, read)) read.kind = -1;
    lines.push_back(read);
    texts.emplace_back(line);
    numbers.push_back(number);
  }
  auto accept = [&](const CheckLine& line) {
    if (!line.warning) return false;
    bool met = false;
    // No stop at the first match: a warning named twice marks both entries, and neither is stale.
    for (Accepted& a : lines) {
      if (a.kind == line.kind && a.record == line.record &&
          (a.file.empty() || a.file == DatabaseFileName(line.file))) {
        a.used = true;
        met = true;
      }
    }
    return met;
  };
  const size_t before = report.lines.size();
  std::erase_if(report.lines, accept);
  // Counts the report lines erased, not the entries: two entries for one warning add 1.
  report.accepted = int(before - report.lines.size());
  Recount(report);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].used) continue;
    std::string shown = texts[i];
    std::replace(shown.begin(), shown.end(), '\t', ' ');
    report.stale.push_back(name + " line " + std::to_string(numbers[i]) + ": \"" +
                           PrintableText(shown) + "\" names no current warning");
  }
}

}  // namespace brisvane
