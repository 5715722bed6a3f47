// The lines and records of a GEDCOM text (UTF-8): "level [@key@ ]TAG
// [value]", lines ended by CR, LF or CR LF, blanks allowed before the
// level; a record is a line of level 0 and the lines below it, and the
// CONC and CONT lines of a value are joined into it when a record is read.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

// One line as written, or one value with its CONC and CONT lines joined.
struct GedcomLine {
  int level = 0;
  std::string_view key;    // the record's key without its "@", for a level 0 line
  std::string_view tag;
  std::string_view value;  // "@@" still doubled, CONT lines joined by "\n"
  int32_t number = 0;      // the line's number in the file, from 1
  size_t start = 0;        // the offset of the line in the text
  int32_t joined = -1;     // its value's index in the record's joined values, once joined
};

// A damaged line: its number and what is wrong with it.
struct GedcomDamage {
  int32_t line = 0;
  std::string text;
};

// Where the reading of a text stands.
struct GedcomCursor {
  std::string_view text;
  size_t pos = 0;
  int32_t number = 0;  // the number of the line read last
};

// The next line of the text that is not blank, into `line`; false at the
// end of the text. A line that has no level, a level above 99, no tag or a
// key but no tag is damage: it is added to `damage` and passed over.
bool NextGedcomLine(GedcomCursor& cursor, GedcomLine& line, std::vector<GedcomDamage>& damage);

// One record: its lines in order, CONC and CONT lines joined into the
// value above them (the joined values are kept in `joined`).
struct GedcomRecord {
  std::vector<GedcomLine> lines;
  std::deque<std::string> joined;
};

// Reads the record that begins at the cursor (a line of level 0) into
// `record`, up to the next line of level 0, which is left unread. A line
// more than one level below the one before it is damage and passed over,
// with the lines below it; so is a CONC or CONT with nothing to continue.
void ReadGedcomRecord(GedcomCursor& cursor, GedcomRecord& record,
                      std::vector<GedcomDamage>& damage);

// The index of the first line below line `at` (one level deeper) with tag
// `tag`, from `from` on (at + 1 when 0); 0 when there is none.
size_t FindSubline(const GedcomRecord& record, size_t at, std::string_view tag,
                   size_t from = 0);

// The end of the lines below line `at`: the index of the next line of its
// level or above.
size_t EndOfSublines(const GedcomRecord& record, size_t at);

// A value with "@@" as "@"; a pointer value ("@F1@") as its key ("F1"),
// or empty when the value is not a pointer.
std::string UndoubledAt(std::string_view value);
std::string_view PointerKey(std::string_view value);

// `text` without the blanks and tabs at either end.
std::string_view TrimBlanks(std::string_view text);

// A value with "@@" as "@": the value itself when it has none, else made
// in `room` (valid while `room` is).
std::string_view UndoubledView(std::string_view value, std::string& room);

}  // namespace brisvane
