// The Individual Search form: its layout, the one-line field editor and the
// field loop that turns each field's text into a search criterion.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen.h"
#include "paf/database.h"
#include "paf/records.h"

namespace brisvane {

// Clears the screen in the current colours and writes the form's 21 lines
// of labels and rules from row 1. Also frames the individual display.
void DrawSearchForm(Console& console);

// How the field editor was left.
enum EditExit : int16_t {
  kExitNext = 0,        // Enter, Tab
  kExitPrevious = -2,   // Shift+Tab
  kExitUp = 1,          // Up arrow
  kExitDown = -1,       // Down arrow
  kExitSearch = 100,    // F1
  kExitQuit = -100,     // F2
};

// Edits `text` in place on one line that starts at the cursor, with at most
// `maxLength` characters, until an exit key; `exit` tells which. Starts in
// insert mode with the cursor on the first character. Keys that mean
// nothing, and typing at a full field or past the end in overwrite mode,
// sound the tone. Esc brings back the text of entry (blanking what lay
// beyond it) and insert mode. On return the text ends in no blank.
void EditField(Console& console, std::string& text, EditExit& exit, int16_t maxLength);

// What a field's text stands for.
enum class FieldKind { kName, kSex, kDate, kPlace };

// One field of the form: fixed properties from the field table (numbers of
// other fields are 1-based, as in the table), then the text as edited and
// the criterion worked out from it when the field was last left with a key
// other than F2.
struct SearchField {
  const char* label = "";
  FieldKind kind = FieldKind::kName;
  int row = 0;
  int column = 0;
  int16_t maxLength = 17;
  int up = 0;    // the field the Up arrow reaches
  int down = 0;  // the field the Down arrow reaches
  std::string text;
  int32_t node = 0;   // name or place: NAME2.DAT node number, 0 = none
  PackedDate date{};  // date: four NUL bytes = none
  std::string sex;    // sex: the upper-cased text, empty = none
};

constexpr int kSearchFieldCount = 26;

// Positions of the fields in SearchCriteria::fields (0-based): the five
// names and the sex, then per event (birth, christening, death, burial) the
// date and its four places.
enum SearchFieldIndex : int {
  kFieldSurname = 0,
  kFieldGiven1 = 1,
  kFieldSex = 2,
  kFieldGiven2 = 3,
  kFieldGiven3 = 4,
  kFieldTitle = 5,
  kFieldFirstEvent = 6,  // birth date; event e's date is 6 + 5e
};
constexpr int kFieldsPerEvent = 5;
constexpr int kEventCount = 4;

// The date and the four places of one event of an individual.
struct EventFields {
  const PackedDate& date;
  const int32_t* places;
};

// Event `event` of an individual: 0 birth, 1 christening, 2 death,
// 3 burial, the order of the form.
EventFields EventOf(const IndividualRecord& individual, int event);

// The 26 fields of one search, in the order of Enter and Tab.
struct SearchCriteria {
  std::array<SearchField, kSearchFieldCount> fields;
};

// Every field as at the start of a search: texts empty, no criteria.
SearchCriteria EmptyCriteria();

// Runs the form on `criteria` (reset first) in the normal colours, the
// function key line in the message colours, until F1 (kExitSearch, every
// field's criterion set from its text as the user left it) or F2 confirmed
// with Y (kExitQuit). Names and places are looked up in NAME2.DAT of the
// search's open database. A text not found there gets "Name not found in
// NAME2.DAT.  Hit <Enter>" at row 23 in the current colours, a key, 60
// blanks over the message, and the same field again.
EditExit RunSearchForm(Console& console, Database& database, ColourPair normal,
                       ColourPair message, SearchCriteria& criteria);

}  // namespace brisvane
