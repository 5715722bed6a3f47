// GEDCOM lines: "level [@xref@ ]TAG[ value]" ended by CR LF, at most 255
// bytes with the line end. A value is UTF-8 text; every "@" in it is
// written "@@". A value too long for one line goes on in CONC lines one
// level deeper, cut between two characters that are not blanks where that
// can be done; a text of several lines goes on in CONT lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/runerror.h"
#include "paf/dosfs.h"

namespace brisvane {

// Longest line, line end included, and the line end.
constexpr size_t kGedcomLineLimit = 255;
inline constexpr std::string_view kGedcomLineEnd = "\r\n";

// The text of a GEDCOM file as it is written. Lines are made in `piece`;
// whenever it has no room for another line, and at the end (SendRest), it
// is sent on: to `file` when one is set, so that only a piece is held at
// once, else added to `bytes`, which then holds the whole text.
struct GedcomText {
  std::string bytes;        // the text sent on, when there is no file
  DosFile* file = nullptr;  // where the text goes
  bool failed = false;      // a write failed (or the file could not be
                            // opened); the rest of the text is dropped
  RunError error;           // that failure
  std::vector<char> piece;  // the text not yet sent on: the first `used` bytes
  size_t used = 0;
};

// The size of the pieces sent on.
constexpr size_t kGedcomPiece = 1024 * 1024;

// Sends on what the piece holds. A write failure is kept in `out` rather
// than thrown, so that the export can go on to find every problem of the
// data.
void SendRest(GedcomText& out);

// The cross-reference of a record: a letter and a number, "I12" for
// ('I', 12).
struct GedcomXref {
  char letter = 'I';
  int32_t number = 0;
};

// A record's first line: "0 @xref@ TAG".
void PutRecordLine(GedcomText& out, GedcomXref xref, std::string_view tag);

// "level TAG @xref@": a pointer to a record.
void PutPointerLine(GedcomText& out, int level, std::string_view tag, GedcomXref xref);

// "level TAG value", with CONC lines when it is too long; "level TAG"
// alone for an empty value. `value` holds no line break.
void PutValueLine(GedcomText& out, int level, std::string_view tag, std::string_view value);

// "level TAG number".
void PutNumberLine(GedcomText& out, int level, std::string_view tag, int32_t number);

// Lines made before, in a GedcomText of their own, added as they are.
void PutMadeLines(GedcomText& out, std::string_view lines);

// A text of several lines (separated by "\n"): the first as the value of
// TAG, each further one in a CONT line one level deeper.
void PutTextLines(GedcomText& out, int level, std::string_view tag, std::string_view text);

// One line of such a text, `first` for its first line: PutTextLines is
// these in turn.
void PutTextLine(GedcomText& out, int level, std::string_view tag, bool first,
                 std::string_view line);

}  // namespace brisvane
