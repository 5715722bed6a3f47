// Test support for the search tests: a small database made with pafmake,
// a scripted console in the normal colours, and key scripts written as
// lists of texts and keys.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"
#include "pafmake/pafmake.h"
#include "paf/records.h"

namespace brisvane {

// Four people whose fields tell the criteria apart: two Lindqvists and two
// Bergs; "Dayton" as the first birth place of 1 and the second of 2; a
// birth on 5 Jan 1890 about (1, 4) and before (2); sex F, M, the deletion
// mark D, and a small m.
inline constexpr char kSearchFamily[] = R"(
individual 1
  given Anna Maria
  surname Lindqvist
  sex F
  birth ABT 5 Jan 1890 @ Dayton, Montgomery, Ohio, USA
individual 2
  given Karl
  surname Berg
  title Jr
  sex M
  birth BEF 5 Jan 1890 @ , Dayton
  christening 12 Jan 1890 @ Dayton
individual 3
  given Nils Erik Johan
  surname Lindqvist
  sex D
  death 1 Feb 1950 @ Springfield, , Ohio
  burial 4 Feb 1950 @ Woodland, Dayton, Montgomery, Ohio
individual 4
  surname Berg
  sex m
  birth ABT 5 Jan 1890 @ Springfield
)";

inline constexpr ColourPair kNormal{7, 1};
inline constexpr ColourPair kMessage{14, 4};

// One step of a key script: a text typed key by key, or one key.
using KeyStep = std::variant<const char*, KeyCode>;

inline void Script(Console& console, const std::vector<KeyStep>& steps) {
  for (const KeyStep& step : steps) {
    if (const char* const* text = std::get_if<const char*>(&step)) {
      PushKeys(console, *text);
    } else {
      PushKey(console, std::get<KeyCode>(step));
    }
  }
}

struct SearchFixture : ::testing::Test {
  Console console;
  TempDatabase database = MakeTempDatabase(kSearchFamily);
  std::string dir = database.dir;
  IndividualRecord individual;

  SearchFixture() {
    SetColour(console.screen, kNormal);
    ClearScreen(console.screen);
  }

  // Uses another database for this test.
  void UseDescription(const std::string& description) {
    database = MakeTempDatabase(description);
    dir = database.dir;
  }

  // Runs `action` on the scripted keys: true when it returned, false when
  // it was still waiting for a key when they ran out (the screen then shows
  // that moment).
  template <typename Action>
  bool RunOn(const std::vector<KeyStep>& keys, Action action) {
    Script(console, keys);
    try {
      action();
    } catch (const ScriptExhausted&) {
      return false;
    }
    EXPECT_TRUE(console.script.empty()) << console.script.size() << " keys left over";
    return true;
  }

  size_t Tones() const {
    size_t tones = 0;
    for (Sound sound : console.sounds) tones += sound == Sound::kTone;
    return tones;
  }

  // The text at a row and column up to the end of the row, trailing
  // blanks removed.
  std::string TextFrom(int row, int column) const {
    std::string text = TextAt(console.screen, row, column, kScreenColumns + 1 - column);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

}  // namespace brisvane
