/*
 * Exercises the console's key input, speaker record and line and number entry without a terminal.
 * A default Console is scripted, so a test queues its keys first, makes the call, and then looks
 * at the return value, the screen cells, the recorded sounds or the keys left over. Number parsing
 * is also tested directly, with no console.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace brisvane {
namespace {

TEST(Keys, PollKeyReturnsZeroAtOnceWhenNoneIsWaiting) {
  Console console;
  EXPECT_EQ(PollKey(console), kKeyNone);
  PushKey(console, kKeyF1);
  EXPECT_EQ(PollKey(console), kKeyF1);
  EXPECT_EQ(PollKey(console), kKeyNone);
}

TEST(Keys, WaitKeyOnAnEmptyScriptFailsInsteadOfHanging) {
  Console console;
  PushKeys(console, "A");
  EXPECT_EQ(WaitKey(console), 'A');
  // The first wait used up the only key, so this one finds the script empty and throws.
  EXPECT_THROW(WaitKey(console), ScriptExhausted);
}

TEST(Keys, WaitYesOrNoSkipsOtherKeysAndTakesEitherCase) {
  const struct {
    const char* keys;
    bool yes;
  } cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"n", false},
               {"x\r 1y", true}, {"qQn", false}, {"\x1bN", false}};
  // A new console for each case keeps a key left by one case from answering the next.
  for (const auto& c : cases) {
    Console console;
    PushKeys(console, c.keys);
    EXPECT_EQ(WaitYesOrNo(console), c.yes) << c.keys;
    EXPECT_EQ(PollKey(console), kKeyNone) << c.keys << ": a key after the answer was taken";
  }
  // F1 is an extended key rather than a character, so it is pushed by its code; it must be skipped
  // like the others.
  Console console;
  PushKey(console, kKeyF1);
  PushKeys(console, "y");
  EXPECT_TRUE(WaitYesOrNo(console));
}

TEST(Speaker, BeepsAndTonesAreRecorded) {
  Console console;
  Beep(console);
  Tone(console);
  EXPECT_EQ(console.sounds, (std::vector<Sound>{Sound::kBeep, Sound::kTone}));
}

TEST(LineEntry, EchoesTakesBackspaceAndEndsAtEnter) {
  Console console;
  SetColour(console.screen, 7, 1);
  Locate(console.screen, 18, 25);
  PushKeys(console, "C:\\PAX");
  // Removes the X, so the F typed later lands in its cell, column 30.
  PushKey(console, kKeyBackspace);
  PushKey(console, kKeyUp);   // extended keys are not typed
  PushKey(console, kKeyEsc);
  PushKeys(console, "F\r");
  EXPECT_EQ(ReadLine(console), "C:\\PAF");
  // Seven cells are read for six characters, to show that nothing is left behind the F.
  EXPECT_EQ(TextAt(console.screen, 18, 25, 7), "C:\\PAF ");
  EXPECT_EQ(CellAt(console.screen, 18, 25), (Cell{'C', 7, 1}));
  EXPECT_EQ(console.screen.row, 19);  // Enter ends the line
  EXPECT_EQ(console.screen.column, 1);
}

TEST(LineEntry, BackspaceAfterTheLastCellOfTheScreen) {
  Console console;
  ClearScreen(console.screen);
  // The three characters fill columns 78 to 80, so Backspace has to find the c in the screen's
  // last cell.
  Locate(console.screen, 25, 78);
  PushKeys(console, "abc");
  PushKey(console, kKeyBackspace);
  PushKeys(console, "\r");
  EXPECT_EQ(ReadLine(console), "ab");
  // Enter on the last row scrolls it up one row.
  EXPECT_EQ(TextAt(console.screen, 24, 78, 3), "ab ");
}

// The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int
// literal.
TEST(NumberEntry, ParsesWhatANumberLineMayHold) {
  struct Case {
    const char* line;
    bool ok;
    int32_t value;
  } cases[] = {
      {"", true, 0},
      {"   ", true, 0},
      {"25", true, 25},
      {"007", true, 7},
      {"999999999", true, 999999999},
      {"1000000000", true, 1000000000},
      {"  -7 ", true, -7},
      {"+12", true, 12},
      {"2.5", true, 2},            // halves to the even neighbour
      {"3.5", true, 4},
      {"1E3", true, 1000},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},    // beyond 32 bits: asked again
      {"99999999999999999999", false, 0},
      {"12a", false, 0},
      {"abc", false, 0},
      {"1 2", false, 0},
      {".", false, 0},
      {"0x10", false, 0},
      {"inf", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // No case expects -99, so a parse that reports success without storing a value fails.
    int32_t value = -99;
    EXPECT_EQ(ParseNumberLine(c.line, value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(NumberEntry, RedoFromStartUntilANumberComes) {
  Console console;
  ClearScreen(console.screen);
  Locate(console.screen, 17, 33);
  WriteText(console.screen, "Which RIN");
  // Three lines: not a number, a number beyond 32 bits, and one that is accepted.
  PushKeys(console, "x\r99999999999\r25\r");
  EXPECT_EQ(ReadNumber(console), 25);
  EXPECT_EQ(TrimRight(TextAt(console.screen, 17, 33, 20)), "Which RIN? x");
  // The message and the new prompt start at column 1, not under the question at column 33.
  EXPECT_EQ(TrimRight(RowText(console.screen, 18)), "Redo from start");
  EXPECT_EQ(TrimRight(RowText(console.screen, 19)), "? 99999999999");
  EXPECT_EQ(TrimRight(RowText(console.screen, 20)), "Redo from start");
  EXPECT_EQ(TrimRight(RowText(console.screen, 21)), "? 25");
}

}  // namespace
}  // namespace brisvane
