#include "flow/settings_file.h"

#include <vector>

#include "console/runerror.h"
#include "console/text.h"
#include "paf/dosfs.h"

namespace brisvane {
namespace {

// The text split into lines at CR LF, LF or CR; a final line without a line
// end counts, an empty remainder after the last line end does not.
std::vector<std::string_view> SplitLines(std::string_view text) {
  size_t eof = text.find('\x1A');
  if (eof != std::string_view::npos) text = text.substr(0, eof);
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
      ++start;
    }
  }
  return lines;
}

std::string_view TrimBlanks(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(' ');
  return text.substr(begin, end - begin + 1);
}

// A number line: blanks, an optional sign, decimal digits, blanks. False
// for anything else or a value outside -32768 to 32767.
bool ParseNumberLine16(std::string_view line, int16_t& value) {
  std::string_view text = TrimBlanks(line);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
    if (number > 32768) return false;
  }
  if (negative) number = -number;
  if (number < -32768 || number > 32767) return false;
  value = static_cast<int16_t>(number);
  return true;
}

// Code k of a code list line: the three characters after the k-th group's
// backslash, leading blanks skipped, digits up to the first other character,
// 0 when there are none. False when the line does not reach the group or
// the code is above 255.
bool ParseCode(std::string_view line, int k, uint8_t& code) {
  const size_t from = static_cast<size_t>(4 * k - 3);
  if (line.size() <= from + 2) return false;
  std::string_view field = line.substr(from, 3);
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  int number = 0;
  while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
    number = number * 10 + (field[i] - '0');
    ++i;
  }
  if (number > 255) return false;
  code = static_cast<uint8_t>(number);
  return true;
}

void ApplyFlag(std::string_view line, char yes, int16_t& flag) {
  std::string_view text = TrimBlanks(line);
  if (text.size() != 1) return;
  if (text[0] == yes) flag = -1;
  if (text[0] == 'N') flag = 0;
}

void ApplyCount(std::string_view line, int16_t& count) {
  int16_t value = 0;
  if (ParseNumberLine16(line, value) && value >= 0 && value <= 5) {
    count = value;
  }
}

void ApplyCodes(std::string_view line, uint8_t codes[5]) {
  for (int k = 1; k <= 5; ++k) ParseCode(line, k, codes[k - 1]);
}

void ApplyNumber(std::string_view line, int16_t& value) {
  ParseNumberLine16(line, value);
}

std::string SettingsPath(std::string_view databaseDir) {
  return std::string(databaseDir) + kSettingsFileName;
}

}  // namespace

std::string CodeListLine(const uint8_t codes[5], int count) {
  std::string line;
  for (int k = 1; k <= 5; ++k) {
    line += '\\';
    if (k <= count) {
      std::string digits = std::to_string(codes[k - 1]);
      line += std::string(3 - digits.size(), '0') + digits;
    } else {
      line += "   ";
    }
  }
  return line;
}

std::string SettingsFileText(const WorksheetSettings& s) {
  const std::string crlf = "\r\n";
  std::string text;
  text += (s.compressed != 0 ? "C" : "N") + crlf;
  text += NumberValue(s.startCodeCount) + crlf;
  text += CodeListLine(s.startCodes, s.startCodeCount) + crlf;
  text += NumberValue(s.endCodeCount) + crlf;
  text += CodeListLine(s.endCodes, s.endCodeCount) + crlf;
  for (int16_t value : {s.topMargin, s.bottomMargin, s.leftMargin,
                        s.rightMargin, s.paperHeight, s.paperWidth}) {
    text += NumberValue(value) + crlf;
  }
  text += (s.printNotes != 0 ? "Y" : "N") + crlf;
  return text;
}

bool ApplySettingsText(std::string_view text, WorksheetSettings& s) {
  std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() < static_cast<size_t>(kSettingsLineCount)) return false;
  ApplyFlag(lines[0], 'C', s.compressed);
  ApplyCount(lines[1], s.startCodeCount);
  ApplyCodes(lines[2], s.startCodes);
  ApplyCount(lines[3], s.endCodeCount);
  ApplyCodes(lines[4], s.endCodes);
  ApplyNumber(lines[5], s.topMargin);
  ApplyNumber(lines[6], s.bottomMargin);
  ApplyNumber(lines[7], s.leftMargin);
  ApplyNumber(lines[8], s.rightMargin);
  ApplyNumber(lines[9], s.paperHeight);
  ApplyNumber(lines[10], s.paperWidth);
  ApplyFlag(lines[11], 'Y', s.printNotes);
  return true;
}

void ReadSettingsFile(std::string_view databaseDir,
                      WorksheetSettings& settings) {
  const std::string path = SettingsPath(databaseDir);
  if (ApplySettingsText(ReadWholeFile(path), settings)) return;
  // An incomplete file is deleted; on a write-protected database (a locked
  // diskette, a read-only share) it stays, and the values stay in force.
  try {
    DeleteFile(path);
  } catch (const RunError&) {
  }
}

void SaveSettingsFile(std::string_view databaseDir,
                      const WorksheetSettings& settings) {
  ReplaceFile(SettingsPath(databaseDir), SettingsFileText(settings));
}

}  // namespace brisvane
