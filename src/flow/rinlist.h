// The RIN list: a text file of decimal RINs separated by line ends, blanks
// or commas.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

// One entry of a RIN list.
struct RinListEntry {
  int32_t rin = 0;     // the number; 0 for an empty line or field
  bool valid = true;   // false for a word that is not a number (rin is 0)
  bool empty = false;  // an empty line, or an empty field between commas
  std::string text;    // the entry as it stands in the file
};

// The entries of a RIN list in file order. A number ends at a blank, a
// comma or a line end (CR, LF, or CR LF); blanks around it are passed over;
// an empty or blank line, and an empty field between two commas, is one
// entry 0; the end of the text is tested before each entry, so a last
// number without a line end counts and a single final line end adds
// nothing. Fractions are rounded to the nearest whole number.
std::vector<RinListEntry> ParseRinList(std::string_view text);

}  // namespace brisvane
