// GEDCOM lines: "level [@xref@ ]TAG[ value]" ended by CR LF. A value is
// UTF-8 text; a text of several lines goes on in CONT lines. In 5.5.1 a
// line holds at most 255 bytes with the line end, every "@" in a value is
// written "@@", and a value too long for one line goes on in CONC lines one
// level deeper, cut between two characters that are not blanks where that
// can be done. In 7.0 a line is as long as its value, and only an "@" that
// begins a value is doubled.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/runerror.h"
#include "files/dos_file.h"

namespace brisvane {

// The two forms of GEDCOM written.
enum class GedcomVersion { k551, k70 };

// Longest line of 5.5.1, line end included (7.0 has no limit; its lines up
// to this length are made the same way), and the line end.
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
  GedcomVersion version = GedcomVersion::k551;  // the rules of the lines
  std::string today;  // the header's date, MM-DD-YYYY; empty: the clock's
};

// The size of the pieces sent on.
constexpr size_t kGedcomPiece = 1024 * 1024;

// Sends on what the piece holds. A write failure is kept in `out` rather
// than thrown, so that the export can go on to find every problem of the
// data.
void SendRest(GedcomText& out);

// The cross-reference of a record: letters and a number, "I12" for
// ("I", 12), "X1" for ("X", 1).
struct GedcomXref {
  std::string_view letters = "I";
  int32_t number = 0;
};

// A record's first line: "0 @xref@ TAG".
inline void PutRecordLine(GedcomText& out, GedcomXref xref, std::string_view tag);

// "level TAG @xref@": a pointer to a record.
inline void PutPointerLine(GedcomText& out, int level, std::string_view tag, GedcomXref xref);

// "level TAG value", with CONC lines when it is too long; "level TAG"
// alone for an empty value. `value` holds no line break.
inline void PutValueLine(GedcomText& out, int level, std::string_view tag,
                         std::string_view value);

// "level TAG number".
inline void PutNumberLine(GedcomText& out, int level, std::string_view tag, int32_t number);

// Lines made before, in a GedcomText of their own, added as they are.
inline void PutMadeLines(GedcomText& out, std::string_view lines);

// A text of several lines (separated by "\n"): the first as the value of
// TAG, each further one in a CONT line one level deeper.
void PutTextLines(GedcomText& out, int level, std::string_view tag, std::string_view text);

// One line of such a text, `first` for its first line: PutTextLines is
// these in turn.
void PutTextLine(GedcomText& out, int level, std::string_view tag, bool first,
                 std::string_view line);

// The making of single lines. The writers of the short lines are here, to
// be compiled where they are used, so that their tags, which are
// constants, are copied as constants: every line of the export passes
// through them.
namespace gedcom_line {

// Where the next line goes, when the piece has no room for it: sends the
// piece on first (and makes it, the first time).
char* RoomElsewhere(GedcomText& out);

// PutMadeLines when the piece has no room for the lines.
void PutLinesElsewhere(GedcomText& out, std::string_view lines);

// Where the next line goes, the piece sent on first when it has no room
// for one more line. The line is made with the Put functions and ended
// with End.
inline char* Room(GedcomText& out) {
  if (out.piece.size() - out.used >= kGedcomLineLimit) return out.piece.data() + out.used;
  return RoomElsewhere(out);
}

inline char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

inline char* PutNumber(char* at, int32_t number) {
  return std::to_chars(at, at + 11, number).ptr;
}

inline char* PutLevel(char* at, int level) {
  if (level >= 10) return PutNumber(at, level);
  *at = char('0' + level);
  return at + 1;
}

inline char* PutXref(char* at, GedcomXref xref) {
  *at++ = '@';
  at = Put(at, xref.letters);
  at = PutNumber(at, xref.number);
  *at++ = '@';
  return at;
}

// A line begun: "level TAG"; where the rest goes.
inline char* Start(GedcomText& out, int level, std::string_view tag) {
  char* at = PutLevel(Room(out), level);
  *at++ = ' ';
  return Put(at, tag);
}

inline void End(GedcomText& out, char* at) {
  at = Put(at, kGedcomLineEnd);
  out.used = size_t(at - out.piece.data());
}

// "level TAG value" for the values that need more than the common line
// (a long value, an "@" to escape, a level of two digits): in 5.5.1 the
// rest of a long value in CONC lines at `concLevel`, in 7.0 one line.
void PutLongValue(GedcomText& out, int level, std::string_view tag, std::string_view value,
                  int concLevel);

// "level TAG value", made here when it is the common line: short, nothing
// to escape.
inline void PutValue(GedcomText& out, int level, std::string_view tag, std::string_view value,
                     int concLevel) {
  const bool escape = out.version == GedcomVersion::k551
                          ? value.find('@') != std::string_view::npos
                          : !value.empty() && value.front() == '@';
  if (level >= 10 || value.size() + tag.size() + 6 > kGedcomLineLimit || escape) {
    PutLongValue(out, level, tag, value, concLevel);
    return;
  }
  char* at = Start(out, level, tag);
  if (!value.empty()) {
    *at++ = ' ';
    at = Put(at, value);
  }
  End(out, at);
}

}  // namespace gedcom_line

inline void PutMadeLines(GedcomText& out, std::string_view lines) {
  if (lines.empty()) return;
  if (out.piece.size() - out.used >= lines.size()) {
    std::memcpy(out.piece.data() + out.used, lines.data(), lines.size());
    out.used += lines.size();
  } else {
    gedcom_line::PutLinesElsewhere(out, lines);
  }
}

inline void PutRecordLine(GedcomText& out, GedcomXref xref, std::string_view tag) {
  using namespace gedcom_line;
  char* at = PutXref(Start(out, 0, ""), xref);
  *at++ = ' ';
  End(out, Put(at, tag));
}

inline void PutPointerLine(GedcomText& out, int level, std::string_view tag, GedcomXref xref) {
  using namespace gedcom_line;
  char* at = Start(out, level, tag);
  *at++ = ' ';
  End(out, PutXref(at, xref));
}

inline void PutNumberLine(GedcomText& out, int level, std::string_view tag, int32_t number) {
  using namespace gedcom_line;
  char* at = Start(out, level, tag);
  *at++ = ' ';
  End(out, PutNumber(at, number));
}

inline void PutValueLine(GedcomText& out, int level, std::string_view tag,
                         std::string_view value) {
  gedcom_line::PutValue(out, level, tag, value, level + 1);
}

}  // namespace brisvane
