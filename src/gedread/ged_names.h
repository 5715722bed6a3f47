// A person's name as a GEDCOM file gives it: the NAME line ("Ann Mary
// /Smith/ Jr") and the parts below it (NPFX, NSFX, GIVN, SURN, SPFX), made
// into the five texts an individual's record names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "gedread/ged_lines.h"

namespace brisvane {

// The texts of one name, in code page 437, blanks at either end removed.
// They view the record's lines or the name's own rooms: valid while both
// are, and until the name is read again.
struct GedcomName {
  // The surname, the first and second given names, the rest of the given
  // names joined by blanks, and the title (NPFX and NSFX together).
  std::string_view texts[5];
  std::string rooms[17];  // where the texts made while reading are kept
};

// Reads the name of line `at` of `record` (a NAME line) into `name`: the
// given names before the first "/", the surname between the two, a title
// after the second; GIVN and SURN (with SPFX before it) in place of those
// parts where they are given, NPFX and NSFX as the title, the prefix
// taken off the given names' front and a suffix off their end where the
// NAME line repeats them. U+2215 inside a part is "/"; "@@" is "@".
void ReadNameParts(const GedcomRecord& record, size_t at, GedcomName& name);

}  // namespace brisvane
