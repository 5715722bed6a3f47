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

#include "files/byte_stream.h"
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

// The longest line of a settings file that the program reads; it writes
// none longer than 20 characters.
constexpr size_t kSettingsLineLimit = 255;

// What the first twelve lines of a settings file turned out to be.
enum class SettingsCheck {
  kApplied,     // all twelve were there and have been read
  kIncomplete,  // the text ended before its twelfth line
  kForeign,     // not a file of this program: a line longer than
                // kSettingsLineLimit, or not a regular file
};

// Reads the first twelve lines of a settings file from `stream` (reading
// stops with the twelfth line, so the rest of a file is never read) and,
// when all twelve are there and none is too long, sets the printer values
// from them; otherwise changes nothing. A line the program never writes
// (line 1 or 12 other than its two letters, a count outside 0-5, a code
// above 255, a number line that is not a decimal whole number in the 16-bit
// range) keeps the value in force. Lines end at CR LF, LF or CR; a Ctrl+Z
// ends the text. Read failures are thrown as RunError.
SettingsCheck ReadSettingsStream(ByteStream& stream, WorksheetSettings& settings);

// ReadSettingsStream over a text in memory; true when it was applied.
bool ApplySettingsText(std::string_view text, WorksheetSettings& settings);

// Reads databaseDir + KELDOR.CFG into the printer values as
// ReadSettingsStream does, without changing the file. A file that is not a
// regular file (a device, a FIFO) is not read at all. `databaseDir` ends
// with a backslash (or slash). Open and read failures are RunError.
SettingsCheck LoadSettingsFile(std::string_view databaseDir,
                               WorksheetSettings& settings);

// LoadSettingsFile, then an incomplete file is deleted, silently (where the
// disk allows it, and only a regular file that is no link and no file of
// the database). A foreign file is left in place; the values in force stay.
// `sourceFile` is the GEDCOM file the database was read from ("" for a
// PAF directory): it is guarded as the database's own files are.
void ReadSettingsFile(std::string_view databaseDir, std::string_view sourceFile,
                      WorksheetSettings& settings);

// Writes the printer values to databaseDir + KELDOR.CFG, through the
// database's write gate: the new file is written beside the old one and
// renamed over it only when complete (through a link, which stays), so a
// failure (thrown as RunError) leaves the old file as it was; a FIFO or a
// device is written into; a directory (75) and a file of the database (70)
// are failures of writing; so is the GEDCOM file `sourceFile`, when the
// database was read from one.
void SaveSettingsFile(std::string_view databaseDir, std::string_view sourceFile,
                      const WorksheetSettings& settings);

}  // namespace brisvane
