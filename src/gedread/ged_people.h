// The individuals and families of a GEDCOM file as read, before they are
// made into database records: what the worksheet shows of them, the keys
// of the records they point to, and the lines of their notes.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gedread/ged_keys.h"
#include "gedread/ged_lines.h"
#include "paf/records.h"

namespace brisvane {

// A place as its event's fields hold it: the numbers of its four parts,
// and whether each part fitted.
struct PlaceRefs {
  int32_t parts[4] = {};
  bool fits = true;
};

// The texts of the names and places, each once, by number from 1 (code
// page 437, at most 17 bytes: what NAME2.DAT holds); and the places read
// so far, by their values as the file has them (most places come again
// and again), each with the index of its PlaceRefs.
struct NameTexts {
  std::vector<std::string> texts;  // by number; element 0 unused
  KeyTable numbers;                // a text's number in its entry's index
  KeyTable places;
  std::vector<PlaceRefs> placeRefs;
};

// A pointer of a record: the key it names and its line. The key views
// the file's text, or, for a value joined from CONC lines (which lives
// only while its record is read), a copy in GedcomCounts::joinedKeys.
// `code` is the key's code in the table of the records' keys, so that the
// linking need not read the key's bytes again.
struct GedcomPointer {
  std::string_view key;
  int32_t line = 0;
  KeyCode code;
};

// A record's pointers of one kind: `count` of them from `first` on, in a
// vector of GedcomCounts that holds all records' pointers of that kind.
struct PointerRun {
  uint32_t first = 0;
  uint32_t count = 0;
};

// One INDI record. The name and place references of `record` are numbers
// of the NameTexts; its links are set when the families are.
struct GedcomPerson {
  IndividualRecord record;
  PointerRun spouseIn;  // FAMS, in order (in GedcomCounts::spouseIn)
  PointerRun childIn;   // FAMC, in order (GedcomCounts::childIn)
  PointerRun notes;     // NOTE and SNOTE records pointed to (GedcomCounts::notes)
  std::string noteText;   // its notes: lines ended by "\n", code page 437
  std::string factLines;  // the lines for the facts after the notes
  int32_t rin = 0;        // the RIN the file gives it, 0 for none
  int32_t line = 0;       // the line of "0 @key@ INDI"
  std::string_view key;
};

// One FAM record, its places numbers of the NameTexts.
struct GedcomFamily {
  GedcomPointer husband, wife;
  PointerRun children;  // CHIL, in order (GedcomCounts::children)
  PackedDate marriageDate{};
  int32_t marriagePlace[4] = {};
  std::string factLines;  // its facts, for the notes of both spouses
  int32_t number = 0;     // the marriage number the file gives it, 0 for none
  int32_t line = 0;
  std::string_view key;
};

// What the reading of the records counts, and what it keeps for the
// linking: the records' pointers, by kind, and the keys they name.
struct GedcomCounts {
  int64_t customTags = 0;        // lines whose tag begins with "_"
  int64_t otherLines = 0;        // other lines of INDI and FAM records not used
  std::unordered_map<std::string, int64_t> otherRecords;  // by tag
  std::deque<std::string> joinedKeys;  // pointer keys of joined values, never moved
  std::vector<GedcomPointer> spouseIn, childIn, notes, children;
  KeyTable keys;  // the records' keys
};

// The pointers of a run of `all`.
inline std::span<const GedcomPointer> PointersOf(const std::vector<GedcomPointer>& all,
                                                 PointerRun run) {
  return {all.data() + run.first, run.count};
}

// Text of the file (UTF-8) as code page 437, combining marks composed
// first: a character code page 437 lacks becomes "?".
std::string Cp437Of(std::string_view utf8);

// The number of a text in `names`, added when new; a text longer than 17
// bytes is cut to 17 (the caller keeps the whole of it elsewhere). 0 for
// an empty text.
int32_t NameNumber(NameTexts& names, std::string_view cp437);

// Reads an INDI record (its lines from `record`) into `person`.
void ReadPerson(const GedcomRecord& record, NameTexts& names, GedcomCounts& counts,
                GedcomPerson& person);

// Reads a FAM record into `family`.
void ReadFamily(const GedcomRecord& record, NameTexts& names, GedcomCounts& counts,
                GedcomFamily& family);

// The text of a NOTE or SNOTE record: its value and its CONC and CONT
// lines, lines ended by "\n", code page 437.
std::string NoteRecordText(const GedcomRecord& record);

}  // namespace brisvane
