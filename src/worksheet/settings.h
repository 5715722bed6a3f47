// Everything the worksheet writer needs besides the RIN. The program flow
// keeps one of these for the whole run; the twelve printer values are the
// ones the settings file KELDOR.CFG stores (settings_file.h turns them into
// its lines and back).
#pragma once

#include <cstdint>
#include <string>

namespace brisvane {

// Where worksheets go.
enum class OutputTarget { kScreen, kPrinter, kFile };

struct WorksheetSettings {
  int32_t individualCount = 0;   // record count of INDIV2.DAT
  int32_t marriageCount = 0;     // record count of MARR2.DAT
  bool compressed = false;       // compressed printing
  OutputTarget outputTarget = OutputTarget::kScreen;
  bool printNotes = true;        // the notes are written
  uint8_t startCodes[5] = {15, 255, 255, 255, 255};
  uint8_t endCodes[5] = {18, 255, 255, 255, 255};
  int16_t startCodeCount = 1;
  int16_t endCodeCount = 1;
  int16_t topMargin = 6;         // lines
  int16_t bottomMargin = 6;      // lines
  int16_t leftMargin = 0;        // spaces
  int16_t rightMargin = 0;       // spaces
  int16_t paperHeight = 66;      // lines
  int16_t paperWidth = 80;       // characters
  // The output file, whole, however long its path (in code page 437).
  // (The database directory is the operation's Database's.)
  std::string outputFile;
  // The file destination writes UTF-8 (as Cp437TextToUtf8) in place of
  // code page 437: BRISVANE_ENCODING=utf-8. Not kept in the settings file.
  bool fileUtf8 = false;
  // The date the worksheets and the PDF carry, MM-DD-YYYY (BRISVANE_TODAY,
  // checked at the start); empty: the clock's. Not kept in the settings
  // file either.
  std::string fixedToday;
};

}  // namespace brisvane
