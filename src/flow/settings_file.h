// The settings file KELDOR.CFG in the database directory: the twelve printer
// values of WorksheetSettings as twelve text lines, each ended by CR LF.
//
//   1  compressed     "C" or "N"
//   2  startCodeCount number line: sign position, digits, one blank (" 1 ")
//   3  startCodes     code list line: five groups of "\" and three digits,
//                     groups beyond the count "\" and three blanks
//   4  endCodeCount   number line
//   5  endCodes       code list line
//   6-11 topMargin, bottomMargin, leftMargin, rightMargin, paperHeight,
//                     paperWidth: number lines
//   12 printNotes     "Y" or "N"
#pragma once

#include <string>
#include <string_view>

#include "worksheet/settings.h"

namespace brisvane {

constexpr const char* kSettingsFileName = "KELDOR.CFG";

// The number of lines a settings file must have to be read.
constexpr int kSettingsLineCount = 12;

// The file's whole content for the printer values of `settings`.
std::string SettingsFileText(const WorksheetSettings& settings);

// A code list line: "\015\   \   \   \   " for one code 15. A count above 5
// is taken as 5, one below 1 as none.
std::string CodeListLine(const uint8_t codes[5], int count);

// Takes the printer values from the text of a settings file. A text of
// fewer than twelve lines changes nothing and answers false. Otherwise each
// line sets its value; a line the program never writes (line 1 or 12 other
// than its two letters, a count outside 0-5, a code above 255, a number line
// that is not a decimal whole number in the 16-bit range) keeps the value in
// force. Lines end at CR LF, LF or CR; a Ctrl+Z ends the text.
bool ApplySettingsText(std::string_view text, WorksheetSettings& settings);

// Reads databaseDir + KELDOR.CFG into the printer values. A file of fewer
// than twelve lines is deleted, silently, and changes nothing. `databaseDir`
// ends with a backslash (or slash). Read and delete failures are thrown as
// RunError.
void ReadSettingsFile(std::string_view databaseDir, WorksheetSettings& settings);

// Writes the printer values to databaseDir + KELDOR.CFG. The new file is
// written beside the old one and renamed over it only when complete, so a
// failure (thrown as RunError) leaves the old file as it was.
void SaveSettingsFile(std::string_view databaseDir,
                      const WorksheetSettings& settings);

}  // namespace brisvane
