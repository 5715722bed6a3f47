// The search form: its labels, the field editor and the field loop.
#include "search/form.h"

#include <string>

#include "console/keys.h"
#include "base/text.h"
#include "paf/dates.h"
#include "paf/names.h"

namespace brisvane {
namespace {

// The fixed part of one row of the field table.
struct FieldLayout {
  // `label` does not put text on the screen here; DrawSearchForm writes its own strings.
  const char* label;
  FieldKind kind;
  // `row` and `column` must agree with the lines DrawSearchForm writes. "Surname:" fills columns 1
  // to 8 of row 3, so its field starts at column 10 after one blank.
  int row;
  int column;
  int16_t maxLength;
  // `up` and `down` are 1-based positions in kFieldTable, from which NextField subtracts one.
  // Inserting or moving a row means renumbering these links throughout the table.
  int up;
  int down;
};

// The order of the rows is the order of Enter and Tab and has to match SearchFieldIndex, because
// EmptyCriteria copies row i to field i. Up and Down wrap around too: Surname's `up` of 25 is
// Burial Place3, whose `down` of 1 is Surname.
constexpr FieldLayout kFieldTable[kSearchFieldCount] = {
    {"Surname", FieldKind::kName, 3, 10, 17, 25, 4},
    {"Given1", FieldKind::kName, 3, 36, 17, 26, 5},
    {"Sex", FieldKind::kSex, 3, 59, 1, 26, 6},
    {"Given2", FieldKind::kName, 4, 9, 17, 1, 7},
    {"Given3", FieldKind::kName, 4, 36, 17, 2, 7},
    {"Title", FieldKind::kName, 4, 61, 17, 3, 7},
    {"Birth date", FieldKind::kDate, 6, 13, 17, 4, 8},
    {"Birth Place1", FieldKind::kPlace, 7, 9, 17, 7, 10},
    {"Birth Place2", FieldKind::kPlace, 7, 44, 17, 7, 11},
    {"Birth Place3", FieldKind::kPlace, 8, 9, 17, 8, 12},
    {"Birth Place4", FieldKind::kPlace, 8, 44, 17, 9, 12},
    {"Christening date", FieldKind::kDate, 10, 19, 17, 10, 13},
    {"Christening Place1", FieldKind::kPlace, 11, 9, 17, 12, 15},
    {"Christening Place2", FieldKind::kPlace, 11, 44, 17, 12, 16},
    {"Christening Place3", FieldKind::kPlace, 12, 9, 17, 13, 17},
    {"Christening Place4", FieldKind::kPlace, 12, 44, 17, 14, 17},
    {"Death date", FieldKind::kDate, 14, 13, 17, 15, 18},
    {"Death Place1", FieldKind::kPlace, 15, 9, 17, 17, 20},
    {"Death Place2", FieldKind::kPlace, 15, 44, 17, 17, 21},
    {"Death Place3", FieldKind::kPlace, 16, 9, 17, 18, 22},
    {"Death Place4", FieldKind::kPlace, 16, 44, 17, 19, 22},
    {"Burial date", FieldKind::kDate, 18, 14, 17, 20, 23},
    {"Burial Place1", FieldKind::kPlace, 19, 9, 17, 22, 25},
    {"Burial Place2", FieldKind::kPlace, 19, 44, 17, 22, 26},
    {"Burial Place3", FieldKind::kPlace, 20, 9, 17, 23, 1},
    {"Burial Place4", FieldKind::kPlace, 20, 44, 17, 24, 1},
};

// Both rows lie below the form's 21 lines, so messages and their blanking leave labels and fields
// intact.
constexpr int kMessageRow = 23;
constexpr int kKeyLineRow = 25;

// Cursor shapes in scan lines: a thin line in insert mode, a block in
// overwrite mode.
constexpr int kThinStart = 6;
constexpr int kBlockStart = 1;
constexpr int kCursorStop = 7;

// The date line of one event and the two place lines under it.
void WriteEventLines(Screen& screen, const char* dateLabel) {
  WriteLine(screen, dateLabel);
  WriteLine(screen, "Place1:                            Place2:");
  WriteLine(screen, "Place3:                            Place4:");
}

// The message for a name or place that is not in NAME2.DAT: a key, then the
// message blanked again.
void NameNotFound(Console& console) {
  Locate(console.screen, 23, 1);
  WriteText(console.screen, "Name not found in NAME2.DAT.  Hit <Enter>");
  WaitKey(console);
  Locate(console.screen, 23, 1);
  // The message is 41 characters long, so 60 blanks cover it.
  WriteText(console.screen, std::string(60, ' '));
}

// Works out the criterion of `field` from its text as the field is left.
// False when the text is refused and the field is to be edited again.
bool WorkOutCriterion(Console& console, Database& database, SearchField& field) {
  switch (field.kind) {
    case FieldKind::kName:
    case FieldKind::kPlace:
      // An emptied field counts as no criterion, not as a failed lookup. Setting `node` to 0 drops
      // a number found on an earlier visit.
      if (field.text.empty()) {
        field.node = 0;
        return true;
      }
      field.node = FindNameRecord(database, field.text);
      // Node 0 means not found, so the message and the false result go together, and RunSearchForm
      // then stays in the field.
      if (field.node == 0) NameNotFound(console);
      return field.node != 0;
    case FieldKind::kSex: {
      field.text = UpperAZ(field.text);
      bool letter = field.text.size() == 1 && field.text[0] >= 'A' && field.text[0] <= 'Z';
      // Only a single letter other than M and F is refused: "x" becomes "X" and fails, while "1",
      // "?" and an empty text pass and are stored as they are.
      if (letter && field.text != "M" && field.text != "F") return false;
      field.sex = field.text;
      return true;
    }
    case FieldKind::kDate:
      // An empty text gives the zeroed date that stands for no criterion; other text goes to
      // EncodeDate, and the field is left whatever comes back.
      field.date = field.text.empty() ? PackedDate{} : EncodeDate(field.text);
      return true;
  }
  return true;
}

// "Are you sure? (Y/N)" until Y or N. True for Y; for N the question is
// blanked.
bool ConfirmQuit(Console& console) {
  Screen& screen = console.screen;
  for (;;) {
    // The question is written again at the same place after a key other than Y or N, since WaitKey
    // is called anew on each pass.
    Locate(screen, kMessageRow, 1);
    WriteText(screen, "Are you sure? (Y/N)");
    KeyCode key = WaitKey(console);
    if (key == 'Y' || key == 'y') return true;
    if (key == 'N' || key == 'n') {
      Locate(screen, kMessageRow, 1);
      WriteText(screen, std::string(60, ' '));
      return false;
    }
  }
}

// The field that an exit key leads to from field `current` (0-based).
int NextField(const SearchField& field, int current, EditExit exit) {
  switch (exit) {
    case kExitPrevious:
      // Adding the field count first keeps the left operand of % from going negative: from field 0
      // it is 25 % 26 = 25, the last field.
      return (current + kSearchFieldCount - 1) % kSearchFieldCount;
    case kExitUp:
      return field.up - 1;
    case kExitDown:
      return field.down - 1;
    // Takes kExitNext; from the last field, 26 % 26 = 0 leads back to Surname. RunSearchForm
    // handles search and quit before it calls this.
    default:
      return (current + 1) % kSearchFieldCount;
  }
}

// The exit that a key gives, if it is an exit key.
bool ExitOfKey(KeyCode key, EditExit& exit) {
  switch (key) {
    case kKeyEnter:
    case kKeyTab:
      exit = kExitNext;
      return true;
    case kKeyShiftTab:
      exit = kExitPrevious;
      return true;
    case kKeyUp:
      exit = kExitUp;
      return true;
    case kKeyDown:
      exit = kExitDown;
      return true;
    case kKeyF1:
      exit = kExitSearch;
      return true;
    case kKeyF2:
      exit = kExitQuit;
      return true;
    // `exit` is left unchanged here, so EditField can pass the caller's variable on each key.
    default:
      return false;
  }
}

}  // namespace

void DrawSearchForm(Console& console) {
  Screen& screen = console.screen;
  const std::string doubleRule(79, '=');
  const std::string singleRule(79, '-');
  // Clearing comes first because the row of each label follows from the number of lines written
  // before it; an added or removed line shifts the rows that kFieldTable relies on.
  ClearScreen(screen);
  WriteLine(screen, std::string(30, ' ') + "Individual Search");
  WriteLine(screen, doubleRule);
  WriteLine(screen, "Surname:                   Given1:                   Sex:");
  WriteLine(screen, "Given2:                    Given3:                   Title:");
  WriteLine(screen, singleRule);
  WriteEventLines(screen, "Birth date:");
  WriteLine(screen, singleRule);
  WriteEventLines(screen, "Christening date:");
  WriteLine(screen, singleRule);
  WriteEventLines(screen, "Death date:");
  WriteLine(screen, singleRule);
  WriteEventLines(screen, "Burial date:");
  WriteLine(screen, doubleRule);
}

void EditField(Console& console, std::string& text, EditExit& exit, int16_t maxLength) {
  Screen& screen = console.screen;
  // The start position is saved because writing the text and placing the cursor move the screen
  // position, and each redraw has to begin at the same cell.
  const int row = screen.row;
  const int column = screen.column;
  const std::string entryText = text;
  const int max = maxLength;
  // `length` is kept equal to text.size() and counts blanks left by Backspace. `cursor` stays
  // within 0 to `length`, and reaches `length` only by typing.
  int length = static_cast<int>(text.size());
  int cursor = 0;
  bool insert = true;
  for (;;) {
    ShowCursor(screen, false);
    Locate(screen, row, column);
    WriteText(screen, text);
    Locate(screen, row, column + cursor);
    SetCursorShape(screen, insert ? kThinStart : kBlockStart, kCursorStop);
    ShowCursor(screen, true);
    KeyCode key = WaitKey(console);
    if (ExitOfKey(key, exit)) {
      text = TrimRight(text);
      return;
    }
    switch (key) {
      case kKeyIns:
        insert = !insert;
        break;
      case kKeyBackspace:
        if (cursor > 0) {
          // The characters after the cursor close up and a blank is added at the end, so the
          // length stays the same and the redraw covers the old last character. With the cursor at
          // 2, "Berg" becomes "Brg ".
          text.erase(static_cast<size_t>(cursor - 1), 1);
          text += ' ';
          --cursor;
        }
        break;
      case kKeyLeft:
        if (cursor > 0) --cursor;
        break;
      case kKeyRight:
        if (cursor < length - 1) ++cursor;
        break;
      case kKeyHome:
        cursor = 0;
        break;
      case kKeyEnd:
        cursor = length > 0 ? length - 1 : 0;
        break;
      case kKeyEsc:
        // The text of entry may be shorter than the one shown: blank the
        // rest of what is shown, as it no longer belongs to the field.
        Locate(screen, row, column);
        WriteText(screen, std::string(text.size(), ' '));
        text = entryText;
        length = static_cast<int>(text.size());
        cursor = 0;
        insert = true;
        break;
      default:
        if (key < 32 || key > 255) {
          Tone(console);
          break;
        }
        if (insert) {
          // The character goes in before the limit is checked, and the cut then drops the last
          // one. In a full field of 17 with the cursor at 1, the text grows to 18 and is cut back
          // to 17, losing its old last character.
          text.insert(static_cast<size_t>(cursor), 1, static_cast<char>(key));
          if (length + 1 > max) {
            text.resize(static_cast<size_t>(max));
            length = max;
          } else {
            ++length;
          }
        } else if (cursor < length) {
          text[static_cast<size_t>(cursor)] = static_cast<char>(key);
        }
        // Tells whether the key took effect. At the end of a full field, the inserted character
        // was the one cut off, so `cursor` still equals `length` and the tone sounds; overwriting
        // past the end arrives here likewise.
        if (cursor < length) {
          ++cursor;
        } else {
          Tone(console);
        }
        break;
    }
  }
}

// The result refers into `individual` and must not be used after that record is gone.
EventFields EventOf(const IndividualRecord& individual, int event) {
  switch (event) {
    case 0:
      return {individual.birthDate, individual.birthPlace};
    case 1:
      return {individual.christeningDate, individual.christeningPlace};
    case 2:
      return {individual.deathDate, individual.deathPlace};
    default:
      return {individual.burialDate, individual.burialPlace};
  }
}

SearchCriteria EmptyCriteria() {
  SearchCriteria criteria;
  for (int i = 0; i < kSearchFieldCount; ++i) {
    const FieldLayout& layout = kFieldTable[i];
    SearchField& field = criteria.fields[static_cast<size_t>(i)];
    field.label = layout.label;
    field.kind = layout.kind;
    field.row = layout.row;
    field.column = layout.column;
    field.maxLength = layout.maxLength;
    field.up = layout.up;
    field.down = layout.down;
  }
  // Text, node, date and sex keep the defaults of SearchField, which mean no criterion.
  return criteria;
}

EditExit RunSearchForm(Console& console, Database& database, ColourPair normal,
                       ColourPair message, SearchCriteria& criteria) {
  Screen& screen = console.screen;
  criteria = EmptyCriteria();
  // The colours are set before drawing, as the clearing and the labels use the current ones. The
  // key line has to follow the drawing, or the clear would wipe it.
  SetColour(screen, normal);
  DrawSearchForm(console);
  SetColour(screen, message);
  Locate(screen, kKeyLineRow, 1);
  WriteText(screen, "F1 - Search");
  Locate(screen, kKeyLineRow, 15);
  WriteText(screen, "F2 - Quit");
  SetColour(screen, normal);
  int current = 0;
  for (;;) {
    SearchField& field = criteria.fields[static_cast<size_t>(current)];
    // EditField takes its starting cell from the cursor, so this has to come right before it.
    Locate(screen, field.row, field.column);
    EditExit exit = kExitNext;
    EditField(console, field.text, exit, field.maxLength);
    // Quit is tested before the criterion is worked out, so a name that cannot be found does not
    // stop the user from leaving.
    if (exit == kExitQuit) {
      if (ConfirmQuit(console)) return kExitQuit;
      current = 0;
      continue;
    }
    // A refused text leaves `current` as it is, so the same field is edited again with its text
    // kept. This comes before the search test, so F1 does not start a search from a refused field.
    if (!WorkOutCriterion(console, database, field)) continue;
    if (exit == kExitSearch) return kExitSearch;
    current = NextField(field, current, exit);
  }
}

}  // namespace brisvane
