// A database description read into plain records: the individuals and
// marriages as described, every name and place already entered in the name
// tree (so node numbers follow the order of first appearance), and the raw
// overrides that build damaged databases for tests. The links between the
// records are derived later (see pafmake.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pafmake/datepack.h"
#include "pafmake/descriptionerror.h"
#include "pafmake/nametree.h"
#include "pafmake/notestream.h"

namespace brisvane {

// A date and a place of up to four parts (node numbers, 0 = missing part).
struct EventDesc {
  DateBytes date{};
  std::array<uint16_t, 4> place{};
};

// A stored 16-bit word forced to a value after the links are derived:
// `offset` is the word's byte offset in its record.
struct FieldOverride {
  size_t offset = 0;
  uint16_t value = 0;
};

// The events of an individual, in stored order.
enum EventIndex : size_t { kDescBirth = 0, kDescChristening = 1, kDescDeath = 2, kDescBurial = 3 };

// One described individual.
struct IndividualDesc {
  int rin = 0;
  int line = 0;                         // the "individual" line
  uint16_t surname = 0;
  std::array<uint16_t, 3> given{};
  uint16_t title = 0;
  char sex = ' ';
  std::array<EventDesc, 4> events{};    // by EventIndex
  std::string idText;                   // up to 10 bytes
  NoteDesc notes;
  std::vector<FieldOverride> overrides;
};

// One described marriage. `children` holds (RIN, line) in chain order.
struct MarriageDesc {
  int number = 0;
  int line = 0;                         // the "marriage" line
  int husband = 0;
  int wife = 0;
  int husbandLine = 0;
  int wifeLine = 0;
  EventDesc married;
  std::vector<std::pair<int, int>> children;
  std::vector<FieldOverride> overrides;
};

// The four files, in this order wherever a file is chosen by index.
enum DataFile : size_t { kDescIndivFile = 0, kDescMarrFile = 1, kDescNameFile = 2, kDescNotesFile = 3 };

// Header and size overrides of one file.
struct FileDesc {
  std::optional<std::string> countText;  // bytes 2-11 of the header record
  size_t extraRecords = 0;               // zero records after the last
};

// A forced next-record word of one note record.
struct NoteLinkOverride {
  int record = 0;
  uint16_t next = 0;
  int line = 0;
};

// A whole description.
struct DatabaseDesc {
  std::vector<IndividualDesc> individuals;  // in description order
  std::vector<MarriageDesc> marriages;      // in description order
  NameTree names;
  std::array<FileDesc, 4> files{};          // by DataFile
  std::vector<NoteLinkOverride> noteLinks;
  // "note-order SEED": the notes records shuffled through NOTES2.DAT by a
  // generator seeded with SEED, as years of editing leave them; 0: in RIN
  // order, each chain's records one after another.
  uint64_t noteOrder = 0;
};

// Reads a description (UTF-8 text; texts are stored in code page 437).
// Throws DescriptionError for the first line that is wrong.
DatabaseDesc ParseDescription(std::string_view description);

}  // namespace brisvane
