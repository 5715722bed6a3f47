// Everything the worksheet writer needs besides the RIN. The program flow
// keeps one of these for the whole run; the twelve printer values are the
// ones the settings file KELDOR.CFG stores.
#pragma once

#include <cstdint>
#include <string>

namespace brisvane {

// Where worksheets go.
enum OutputTarget : int16_t {
  kOutputScreen = 1,
  kOutputPrinter = 2,
  kOutputFile = 3,
};

struct WorksheetSettings {
  int32_t individualCount = 0;   // record count of INDIV2.DAT
  int32_t marriageCount = 0;     // record count of MARR2.DAT
  int16_t compressed = 0;        // -1 compressed printing on, 0 off
  int16_t outputTarget = 0;      // an OutputTarget
  int16_t printNotes = -1;       // -1 notes printed, 0 not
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
  // The output file: blank-padded to 60 characters; a longer path is kept
  // whole. (The database directory is the operation's Database's.)
  std::string outputFile = std::string(60, ' ');
  // The file destination writes UTF-8 (as Cp437TextToUtf8) in place of
  // code page 437: BRISVANE_ENCODING=utf-8. Not kept in the settings file.
  bool fileUtf8 = false;
};

}  // namespace brisvane
