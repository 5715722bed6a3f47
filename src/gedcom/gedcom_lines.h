// GEDCOM lines: "level [@xref@ ]TAG[ value]" ended by CR LF, at most 255
// bytes with the line end. A value is UTF-8 text; every "@" in it is
// written "@@". A value too long for one line goes on in CONC lines one
// level deeper, cut between two characters that are not blanks where that
// can be done; a text of several lines goes on in CONT lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brisvane {

// Longest line, line end included, and the line end.
constexpr size_t kGedcomLineLimit = 255;
inline constexpr std::string_view kGedcomLineEnd = "\r\n";

// The text of a GEDCOM file as it is written.
struct GedcomText {
  std::string bytes;
};

// A record's first line: "0 @xref@ TAG".
void PutRecordLine(GedcomText& out, std::string_view xref, std::string_view tag);

// "level TAG @xref@": a pointer to a record.
void PutPointerLine(GedcomText& out, int level, std::string_view tag, std::string_view xref);

// "level TAG value", with CONC lines when it is too long; "level TAG"
// alone for an empty value. `value` holds no line break.
void PutValueLine(GedcomText& out, int level, std::string_view tag, std::string_view value);

// A text of several lines (separated by "\n"): the first as the value of
// TAG, each further one in a CONT line one level deeper.
void PutTextLines(GedcomText& out, int level, std::string_view tag, std::string_view text);

}  // namespace brisvane
