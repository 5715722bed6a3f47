#include "search/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paf/dates.h"
#include "paf/names.h"

#include "testsupport/search_fixture.h"

namespace brisvane {
namespace {

using FormTest = SearchFixture;

TEST_F(FormTest, TheFormHasItsTwentyOneLines) {
  DrawSearchForm(console);
  const std::string doubleRule(79, '='), singleRule(79, '-');
  const std::string place12 = "Place1:                            Place2:";
  const std::string place34 = "Place3:                            Place4:";
  const std::string rows[21] = {
      std::string(30, ' ') + "Individual Search",
      doubleRule,
      "Surname:                   Given1:                   Sex:",
      "Given2:                    Given3:                   Title:",
      singleRule, "Birth date:", place12, place34,
      singleRule, "Christening date:", place12, place34,
      singleRule, "Death date:", place12, place34,
      singleRule, "Burial date:", place12, place34,
      doubleRule};
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(TextFrom(row, 1), rows[row - 1]) << "row " << row;
  for (int row = 22; row <= 25; ++row) EXPECT_EQ(TextFrom(row, 1), "") << "row " << row;
  // The line feed after the last line leaves the cursor on row 22.
  EXPECT_EQ(console.screen.row, 22);
  EXPECT_EQ(console.screen.column, 1);
}

TEST_F(FormTest, TheFormIsDrawnInTheCurrentColours) {
  SetColour(console.screen, 2, 3);
  DrawSearchForm(console);
  EXPECT_EQ(CellAt(console.screen, 3, 1), (Cell{'S', 2, 3}));
  EXPECT_EQ(CellAt(console.screen, 25, 80), (Cell{' ', 2, 3}));
}

TEST_F(FormTest, EveryFieldStartsTwoColumnsAfterItsLabel) {
  DrawSearchForm(console);
  const SearchCriteria criteria = EmptyCriteria();
  for (const SearchField& field : criteria.fields) {
    // The label ends in ":" two columns before the field, a blank between.
    EXPECT_EQ(TextAt(console.screen, field.row, field.column - 2, 2), ": ") << field.label;
    // A full field ends before the next label on its line.
    int end = field.column + field.maxLength;
    if (end <= kScreenColumns) {
      EXPECT_EQ(TextAt(console.screen, field.row, field.column, field.maxLength),
                std::string(static_cast<size_t>(field.maxLength), ' '))
          << field.label;
    }
    EXPECT_TRUE(field.text.empty());
    EXPECT_EQ(field.node, 0);
    EXPECT_EQ(field.date, PackedDate{});
    EXPECT_TRUE(field.sex.empty());
  }
}

// --- The field editor --------------------------------------------------

// One editor case: the text on entry and the field's maximum length, the
// keys, then what the field shows at the last wait for a key (the keys run
// out while the editor waits) or the text and exit it returns with.
struct EditCase {
  const char* name;
  const char* entry;
  int16_t maxLength;
  std::vector<KeyStep> keys;
  bool returns;        // the keys end with an exit key
  std::string result;  // returned text, or the field as shown
  int cursor;          // offset of the cursor at the last wait
  bool thinCursor;     // insert mode at the last wait
  size_t tones;
};

const std::string kFull = "ABCDEFGHIJKLMNOPQ";  // 17 characters

const EditCase kEditCases[] = {
    {"TypingFillsAnEmptyField", "", 17, {"Berg"}, false, "Berg", 4, true, 0},
    {"AnEighteenthCharacterSoundsTheToneAndIsLost", "", 17, {"ABCDEFGHIJKLMNOPQR"}, false,
     kFull, 17, true, 1},
    {"InsertAtAFullFieldLosesTheLastCharacter", kFull.c_str(), 17, {kKeyRight, "x", kKeyEnter},
     true, "AxBCDEFGHIJKLMNOP", 2, true, 0},
    {"OverwriteOnAnEmptyFieldOnlySoundsTheTone", "", 17, {kKeyIns, "ab"}, false, "", 0, false, 2},
    {"OverwriteReplacesWithoutGrowing", "Berg", 17, {kKeyIns, "Ha", kKeyEnter}, true, "Harg", 2,
     false, 0},
    {"OverwritePastTheEndSoundsTheTone", "Bo", 17, {kKeyIns, kKeyEnd, "xy"}, false, "Bx", 2, false,
     1},
    {"InsertTwiceIsInsertAgain", "Berg", 17, {kKeyIns, kKeyIns, "x"}, false, "xBerg", 1, true, 0},
    {"BackspaceAtTheStartDoesNothing", "Berg", 17, {kKeyBackspace}, false, "Berg", 0, true, 0},
    {"BackspaceAfterTheLastCharacterLeavesABlank", "", 17, {"Berg", kKeyBackspace}, false, "Ber ",
     3, true, 0},
    {"TheBlankLeftByBackspaceGoesAtTheExit", "", 17, {"Berg", kKeyBackspace, kKeyEnter}, true,
     "Ber", 3, true, 0},
    {"BackspaceInsideCloses", "Berg", 17, {kKeyRight, kKeyRight, kKeyBackspace}, false, "Brg ", 1,
     true, 0},
    {"RightStopsOnTheLastCharacter", "Berg", 17,
     {kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight}, false, "Berg", 3, true, 0},
    {"RightOnAnEmptyFieldStays", "", 17, {kKeyRight}, false, "", 0, true, 0},
    {"LeftStopsAtTheStart", "Berg", 17, {kKeyRight, kKeyLeft, kKeyLeft}, false, "Berg", 0, true, 0},
    {"EndGoesToTheLastCharacter", "Berg", 17, {kKeyEnd}, false, "Berg", 3, true, 0},
    {"EndOnAnEmptyFieldStaysAtTheStart", "", 17, {kKeyEnd}, false, "", 0, true, 0},
    {"HomeGoesToTheStart", "Berg", 17, {kKeyEnd, kKeyHome, "x"}, false, "xBerg", 1, true, 0},
    {"EscBringsBackTheEntryTextInInsertMode", "Berg", 17, {kKeyIns, "Lu", kKeyEsc}, false, "Berg",
     0, true, 0},
    {"EscBlanksWhatLayBeyondTheEntryText", "Bo", 17, {"Lindqvist", kKeyEsc}, false,
     "Bo" + std::string(9, ' '), 0, true, 0},
    {"EditingGoesOnAfterEsc", "Berg", 17, {"Lu", kKeyEsc, "x", kKeyTab}, true, "xBerg", 1, true, 0},
    {"KeysThatMeanNothingSoundTheTone", "Berg", 17,
     {kKeyDel, kKeyF3, KeyCode{1}, kKeyPageUp, KeyCode{127 + 256}}, false, "Berg", 0, true, 5},
    {"EveryCharacterFrom32To255IsTyped", "", 17, {" ~", KeyCode{0x8E}, KeyCode{255}}, false,
     " ~\x8E\xFF", 4, true, 0},
    {"TrailingBlanksGoLeadingBlanksStay", "", 17, {" Berg  ", kKeyEnter}, true, " Berg", 7, true,
     0},
    {"AOneCharacterFieldTakesOne", "", 1, {"mf"}, false, "m", 1, true, 1},
};

struct EditorTest : SearchFixture, ::testing::WithParamInterface<EditCase> {};

TEST_P(EditorTest, Keys) {
  const EditCase& c = GetParam();
  std::string text = c.entry;
  EditExit exit = kExitQuit;
  Locate(console.screen, 4, 36);
  bool returned = RunOn(c.keys, [&] { EditField(console, text, exit, c.maxLength); });
  ASSERT_EQ(returned, c.returns);
  if (returned) {
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(exit, kExitNext);
  } else {
    EXPECT_EQ(TextAt(console.screen, 4, 36, static_cast<int>(c.result.size()) + 1), c.result + " ");
  }
  EXPECT_EQ(console.screen.row, 4);
  EXPECT_EQ(console.screen.column, 36 + c.cursor);
  EXPECT_TRUE(console.screen.cursorVisible);
  EXPECT_EQ(console.screen.cursorStart, c.thinCursor ? 6 : 1);
  EXPECT_EQ(console.screen.cursorStop, 7);
  EXPECT_EQ(Tones(), c.tones);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, EveryExitKeyLeavesTheEditor) {
  const std::pair<KeyCode, EditExit> exits[] = {
      {kKeyEnter, kExitNext}, {kKeyTab, kExitNext},     {kKeyShiftTab, kExitPrevious},
      {kKeyUp, kExitUp},      {kKeyDown, kExitDown},    {kKeyF1, kExitSearch},
      {kKeyF2, kExitQuit}};
  for (const auto& [key, expected] : exits) {
    std::string text = "Berg";
    EditExit exit = kExitNext;
    Locate(console.screen, 3, 10);
    ASSERT_TRUE(RunOn({key}, [&] { EditField(console, text, exit, 17); })) << key;
    EXPECT_EQ(exit, expected) << key;
    EXPECT_EQ(text, "Berg");
  }
  EXPECT_EQ(Tones(), 0u);
}

// --- The field loop -----------------------------------------------------

const char kNotFound[] = "Name not found in NAME2.DAT.  Hit <Enter>";

struct FormLoopTest : SearchFixture {
  SearchCriteria criteria;
  EditExit result = kExitNext;

  // Runs the form on the keys: true when it ended (with `result`).
  bool Run(const std::vector<KeyStep>& keys) {
    return RunOn(keys, [&] {
      Database database = OpenDatabase(DriveMap{}, dir);
      result = RunSearchForm(console, database, kNormal, kMessage, criteria);
    });
  }
  const SearchField& Field(int index) const { return criteria.fields[static_cast<size_t>(index)]; }
  // Whether the editor waits in field `index`.
  void ExpectCursorIn(int index) const {
    EXPECT_EQ(console.screen.row, Field(index).row) << "field " << Field(index).label;
    EXPECT_EQ(console.screen.column, Field(index).column) << "field " << Field(index).label;
  }
  int32_t Node(const char* text) {
    Database database = OpenDatabase(DriveMap{}, dir);
    return FindNameRecord(database, text);
  }
};

TEST_F(FormLoopTest, OpensEmptyInSurnameWithTheFunctionKeysOnRow25) {
  ClearScreen(console.screen);
  ASSERT_FALSE(Run({}));
  ExpectCursorIn(kFieldSurname);
  EXPECT_EQ(TextFrom(1, 1), std::string(30, ' ') + "Individual Search");
  EXPECT_EQ(TextFrom(25, 1), "F1 - Search   F2 - Quit");
  for (int column = 1; column <= 80; ++column) {
    bool key = column <= 11 || (column >= 15 && column <= 23);
    const Cell& cell = CellAt(console.screen, 25, column);
    EXPECT_EQ(cell.fg, key ? 14 : 7) << column;
    EXPECT_EQ(cell.bg, key ? 4 : 1) << column;
  }
  EXPECT_EQ(console.screen.fg, 7);  // the normal colours for the fields
  EXPECT_EQ(console.screen.bg, 1);
}

TEST_F(FormLoopTest, F1AtOnceSearchesWithNoCriteria) {
  criteria.fields[0].text = "left over";
  criteria.fields[0].node = 3;
  ASSERT_TRUE(Run({kKeyF1}));
  EXPECT_EQ(result, kExitSearch);
  for (const SearchField& field : criteria.fields) {
    EXPECT_EQ(field.text, "") << field.label;
    EXPECT_EQ(field.node, 0) << field.label;
    EXPECT_EQ(field.date, PackedDate{}) << field.label;
    EXPECT_EQ(field.sex, "") << field.label;
  }
}

// Moves between fields: the keys, then the field where the editor waits.
struct NavigationCase {
  const char* name;
  std::vector<KeyStep> keys;
  int field;  // 0-based
};

const NavigationCase kNavigationCases[] = {
    {"EnterGoesToTheNextField", {kKeyEnter}, kFieldGiven1},
    {"TabGoesToTheNextField", {kKeyTab, kKeyTab}, kFieldSex},
    {"UpFromSurnameReachesBurialPlace3", {kKeyUp}, 24},
    {"UpFromGiven1ReachesBurialPlace4", {kKeyTab, kKeyUp}, 25},
    {"UpFromSexReachesBurialPlace4", {kKeyTab, kKeyTab, kKeyUp}, 25},
    {"ShiftTabFromSurnameReachesBurialPlace4", {kKeyShiftTab}, 25},
    {"EnterFromBurialPlace4ReachesSurname", {kKeyShiftTab, kKeyEnter}, kFieldSurname},
    {"DownFromBurialPlace3ReachesSurname", {kKeyUp, kKeyDown}, kFieldSurname},
    {"DownFromBurialPlace4ReachesSurname", {kKeyShiftTab, kKeyDown}, kFieldSurname},
    {"DownFromSurnameReachesGiven2", {kKeyDown}, kFieldGiven2},
    {"DownFromTitleReachesBirthDate", {kKeyDown, kKeyTab, kKeyTab, kKeyDown}, kFieldFirstEvent},
    {"UpFromBirthPlace2ReachesBirthDate", {kKeyDown, kKeyDown, kKeyDown, kKeyTab, kKeyUp},
     kFieldFirstEvent},
    {"DownFromBirthPlace2ReachesBirthPlace4", {kKeyDown, kKeyDown, kKeyDown, kKeyTab, kKeyDown},
     10},
    {"ShiftTabGoesBackOneField", {kKeyTab, kKeyTab, kKeyShiftTab}, kFieldGiven1},
};

struct NavigationTest : FormLoopTest, ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, Keys) {
  ASSERT_FALSE(Run(GetParam().keys));
  ExpectCursorIn(GetParam().field);
  EXPECT_EQ(Tones(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigationTest, ::testing::ValuesIn(kNavigationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormLoopTest, ANameNotInTheNameFileGetsTheMessageAndTheFieldAgain) {
  ASSERT_FALSE(Run({"Nobody", kKeyEnter}));
  EXPECT_EQ(TextFrom(23, 1), kNotFound);
  // After a key the message goes and the cursor is back in Surname, the
  // text still in it; F1 does not start the search either.
  ASSERT_FALSE(Run({"Nobody", kKeyEnter, kKeyEnter}));
  EXPECT_EQ(TextFrom(23, 1), "");
  ExpectCursorIn(kFieldSurname);
  EXPECT_EQ(TextAt(console.screen, 3, 10, 7), "Nobody ");
  ASSERT_FALSE(Run({"Nobody", kKeyF1, kKeyEnter}));
  ExpectCursorIn(kFieldSurname);
  EXPECT_EQ(Field(kFieldSurname).text, "Nobody");
  EXPECT_EQ(Field(kFieldSurname).node, 0);
}

// The message is the form's: in its colours, at row 23, waiting for one
// key, which only dismisses it; 60 columns are blanked after it. Each text
// not found takes one key, a text found none.
TEST_F(FormLoopTest, TheNotFoundMessageTakesOneKeyAndIsBlankedAgain) {
  ASSERT_FALSE(Run({"Nobody", kKeyEnter}));
  const std::string shown = kNotFound;
  for (int column = 1; column <= int(shown.size()); ++column) {
    EXPECT_EQ(CellAt(console.screen, 23, column).fg, 7) << column;
    EXPECT_EQ(CellAt(console.screen, 23, column).bg, 1) << column;
  }
  EXPECT_EQ(console.screen.row, 23);
  EXPECT_EQ(console.screen.column, int(shown.size()) + 1);

  ASSERT_FALSE(Run({"Nobody", kKeyEnter, "q"}));
  EXPECT_EQ(TextAt(console.screen, 23, 1, 60), std::string(60, ' '));
  for (int column = 1; column <= 60; ++column) {
    EXPECT_EQ(CellAt(console.screen, 23, column).bg, 1) << column;
  }
  EXPECT_EQ(TextAt(console.screen, 3, 10, 7), "Nobody ");  // the key was not typed
  ExpectCursorIn(kFieldSurname);
  EXPECT_TRUE(console.sounds.empty());

  for (const char* text : {"Smit", "Bergen", "A", "Lindqvis"}) {
    ASSERT_TRUE(Run({text, kKeyEnter, "q", kKeyF2, "Y"})) << text;
    EXPECT_EQ(Field(kFieldSurname).text, text);
  }
  ASSERT_TRUE(Run({"Berg", kKeyEnter, "Karl", kKeyF1}));
  EXPECT_EQ(TextFrom(23, 1), "");
}

TEST_F(FormLoopTest, NamesAndPlacesBecomeNodeNumbers) {
  ASSERT_TRUE(Run({"lindqvist", kKeyEnter, "KARL", kKeyDown, kKeyTab, "jr", kKeyDown, kKeyDown,
                   kKeyTab, "Dayton", kKeyF1}));
  EXPECT_EQ(result, kExitSearch);
  EXPECT_EQ(Field(kFieldSurname).node, Node("Lindqvist"));
  EXPECT_EQ(Field(kFieldGiven1).node, Node("Karl"));
  EXPECT_EQ(Field(kFieldTitle).node, Node("Jr"));
  EXPECT_EQ(Field(kFieldFirstEvent + 2).node, Node("Dayton"));  // Birth Place2
  EXPECT_EQ(Field(kFieldFirstEvent + 1).node, 0);
  EXPECT_NE(Node("Dayton"), 0);
  EXPECT_EQ(Field(kFieldSurname).text, "lindqvist");  // the text as typed
}

TEST_F(FormLoopTest, ALeadingBlankIsLookedUpWithTheText) {
  ASSERT_FALSE(Run({" Berg", kKeyF1}));
  EXPECT_EQ(TextFrom(23, 1), kNotFound);
}

// The sex field: the letter typed, then whether the form goes on (F1 in
// Given2 then searches) and the criterion.
struct SexCase {
  const char* typed;
  bool accepted;
  const char* value;
};

TEST_F(FormLoopTest, TheSexIsUpperCasedAndOtherLettersThanMAndFAreRefused) {
  const SexCase cases[] = {{"m", true, "M"}, {"f", true, "F"},  {"M", true, "M"},
                           {"1", true, "1"}, {"?", true, "?"},  {"x", false, ""},
                           {"D", false, ""}, {"", true, ""}};
  for (const SexCase& c : cases) {
    console.sounds.clear();
    bool ended = Run({kKeyTab, kKeyTab, c.typed, kKeyEnter, kKeyF1});
    EXPECT_EQ(ended, c.accepted) << c.typed;
    if (!c.accepted) {
      ExpectCursorIn(kFieldSex);  // silently back in Sex
      EXPECT_EQ(TextFrom(23, 1), "") << c.typed;
      EXPECT_TRUE(console.sounds.empty()) << c.typed;
      console.script.clear();
      continue;
    }
    EXPECT_EQ(Field(kFieldSex).sex, c.value) << c.typed;
    EXPECT_EQ(Field(kFieldSex).text, c.value) << c.typed;
  }
}

TEST_F(FormLoopTest, DatesAreEncodedAndNeverRefused) {
  // Birth date by Down and Down, the Death date ten fields further on.
  std::vector<KeyStep> keys = {kKeyDown, kKeyDown, "abt 5 jan 1890"};
  keys.insert(keys.end(), 2 * kFieldsPerEvent, kKeyTab);
  keys.insert(keys.end(), {"not a date", kKeyF1});
  ASSERT_TRUE(Run(keys));
  EXPECT_EQ(Field(kFieldFirstEvent).date, EncodeDate("abt 5 jan 1890"));
  EXPECT_NE(Field(kFieldFirstEvent).date, PackedDate{});
  EXPECT_EQ(Field(kFieldFirstEvent + 2 * kFieldsPerEvent).date, EncodeDate("not a date"));
  EXPECT_EQ(Field(kFieldFirstEvent + kFieldsPerEvent).date, PackedDate{});
}

TEST_F(FormLoopTest, AFieldEmptiedWithBackspaceHasNoCriterionAgain) {
  // Berg is found, then on the second visit overwritten with a blank at
  // its end and rubbed out; an empty text is not looked up (that would
  // bring the message).
  ASSERT_TRUE(Run({"Berg", kKeyEnter, kKeyShiftTab, kKeyIns, kKeyEnd, " ", kKeyBackspace,
                   kKeyBackspace, kKeyBackspace, kKeyBackspace, kKeyF1}));
  EXPECT_EQ(Field(kFieldSurname).text, "");
  EXPECT_EQ(Field(kFieldSurname).node, 0);
  ASSERT_TRUE(Run({"Nobody", kKeyBackspace, kKeyBackspace, kKeyBackspace, kKeyBackspace,
                   kKeyBackspace, kKeyBackspace, kKeyEnter, kKeyF1}));
  EXPECT_EQ(Field(kFieldSurname).node, 0);
  EXPECT_EQ(TextFrom(23, 1), "");
}

TEST_F(FormLoopTest, EscOnASecondVisitBringsBackTheTextOfThatVisit) {
  ASSERT_FALSE(Run({"Berg", kKeyEnter, kKeyShiftTab, "Lindqvist", kKeyEsc}));
  EXPECT_EQ(TextAt(console.screen, 3, 10, 14), "Berg          ");
  ASSERT_TRUE(Run({"Berg", kKeyEnter, kKeyShiftTab, "Lindqvist", kKeyEsc, kKeyF1}));
  EXPECT_EQ(Field(kFieldSurname).text, "Berg");
  EXPECT_EQ(Field(kFieldSurname).node, Node("Berg"));
}

TEST_F(FormLoopTest, F2AndYQuits) {
  ASSERT_FALSE(Run({kKeyTab, "x", kKeyF2}));
  EXPECT_EQ(TextFrom(23, 1), "Are you sure? (Y/N)");
  EXPECT_EQ(CellAt(console.screen, 23, 1).fg, 7);
  EXPECT_EQ(CellAt(console.screen, 23, 1).bg, 1);
  // F2 does not work out the field: the unknown name brings no message.
  ASSERT_TRUE(Run({"Nobody", kKeyF2, "y"}));
  EXPECT_EQ(result, kExitQuit);
  ASSERT_TRUE(Run({kKeyF2, "q", kKeyF1, "Y"}));
  EXPECT_EQ(result, kExitQuit);
}

TEST_F(FormLoopTest, F2AndNGoesBackToSurname) {
  ASSERT_FALSE(Run({kKeyDown, kKeyDown, kKeyF2, "n"}));
  EXPECT_EQ(TextFrom(23, 1), "");
  ExpectCursorIn(kFieldSurname);
  // The text typed before F2 stays; it is worked out when the field is
  // next left.
  ASSERT_TRUE(Run({"Berg", kKeyF2, "N", kKeyF1}));
  EXPECT_EQ(result, kExitSearch);
  EXPECT_EQ(Field(kFieldSurname).node, Node("Berg"));
  // A value worked out earlier stays when the text is changed and left
  // with F2.
  ASSERT_FALSE(Run({"Berg", kKeyTab, kKeyShiftTab, kKeyIns, "Lu", kKeyF2, "n"}));
  EXPECT_EQ(Field(kFieldSurname).text, "Lurg");
  EXPECT_EQ(Field(kFieldSurname).node, Node("Berg"));
}

}  // namespace
}  // namespace brisvane
