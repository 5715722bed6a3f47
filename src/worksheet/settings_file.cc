#include "worksheet/settings_file.h"

#include <vector>

#include "base/runerror.h"
#include "base/text.h"
#include "files/byte_stream.h"
#include "files/dos_file.h"
#include "files/replacement.h"
#include "files/write_gate.h"
#include "paf/records.h"

namespace brisvane {
namespace {

enum class LineRead { kLine, kEnd, kTooLong };

// Reads the next line (its line end, CR LF, LF or CR, is taken but not
// kept). kEnd when the text ends where a line would start: at the end of
// the stream or at a Ctrl+Z, which is left unread.
LineRead ReadLine(ByteStream& stream, std::string& line) {
  line.clear();
  int c = PeekByte(stream);
  if (c < 0 || c == 0x1A) return LineRead::kEnd;
  for (;;) {
    c = PeekByte(stream);
    if (c < 0 || c == 0x1A) return LineRead::kLine;
    NextByte(stream);
    if (c == '\n') return LineRead::kLine;
    if (c == '\r') {
      if (PeekByte(stream) == '\n') NextByte(stream);
      return LineRead::kLine;
    }
    if (line.size() == kSettingsLineLimit) return LineRead::kTooLong;
    line += static_cast<char>(c);
  }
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

// A flag line: `yes` or "N", blanks around it; any other line keeps `flag`.
void ApplyFlag(std::string_view line, char yes, bool& flag) {
  std::string_view text = TrimBlanks(line);
  if (text.size() != 1) return;
  if (text[0] == yes) flag = true;
  if (text[0] == 'N') flag = false;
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
  text += (s.compressed ? "C" : "N") + crlf;
  text += NumberValue(s.startCodeCount) + crlf;
  text += CodeListLine(s.startCodes, s.startCodeCount) + crlf;
  text += NumberValue(s.endCodeCount) + crlf;
  text += CodeListLine(s.endCodes, s.endCodeCount) + crlf;
  for (int16_t value : {s.topMargin, s.bottomMargin, s.leftMargin,
                        s.rightMargin, s.paperHeight, s.paperWidth}) {
    text += NumberValue(value) + crlf;
  }
  text += (s.printNotes ? "Y" : "N") + crlf;
  return text;
}

SettingsCheck ReadSettingsStream(ByteStream& stream, WorksheetSettings& s) {
  if (!stream.regularFile) return SettingsCheck::kForeign;
  std::vector<std::string> lines(kSettingsLineCount);
  for (std::string& line : lines) {
    switch (ReadLine(stream, line)) {
      case LineRead::kLine: break;
      case LineRead::kEnd: return SettingsCheck::kIncomplete;
      case LineRead::kTooLong: return SettingsCheck::kForeign;
    }
  }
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
  return SettingsCheck::kApplied;
}

bool ApplySettingsText(std::string_view text, WorksheetSettings& settings) {
  ByteStream stream = TextStream(text);
  return ReadSettingsStream(stream, settings) == SettingsCheck::kApplied;
}

SettingsCheck LoadSettingsFile(std::string_view databaseDir,
                               WorksheetSettings& settings) {
  ByteStream stream =
      OpenStream(SettingsPath(databaseDir), StreamOpen::kRegularOnly);
  return ReadSettingsStream(stream, settings);
}

void ReadSettingsFile(std::string_view databaseDir, std::string_view sourceFile,
                      WorksheetSettings& settings) {
  if (LoadSettingsFile(databaseDir, settings) != SettingsCheck::kIncomplete) {
    return;
  }
  // An incomplete file is deleted; on a write-protected database (a locked
  // diskette, a read-only share) it stays, and the values stay in force.
  // Only a regular file goes: a link, or a name of a database file, stays.
  try {
    RemoveRegularFile(DatabaseWriteGate(databaseDir, sourceFile), SettingsPath(databaseDir));
  } catch (const RunError&) {
  }
}

void SaveSettingsFile(std::string_view databaseDir, std::string_view sourceFile,
                      const WorksheetSettings& settings) {
  ReplaceFile(DatabaseWriteGate(databaseDir, sourceFile), SettingsPath(databaseDir),
              SettingsFileText(settings));
}

}  // namespace brisvane
