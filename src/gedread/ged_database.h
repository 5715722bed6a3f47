// A GEDCOM file opened as a database: its individuals and families made
// into the four data files of a PAF 2 database, in memory (see
// paf/database.h, MemoryFiles), so that every reader of a database reads
// it as it reads a directory's. The file itself is only read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gedread/ged_lines.h"
#include "gedread/ged_text.h"
#include "paf/database.h"

namespace brisvane {

// The most individuals a database holds (its RINs are 1 to this), and the
// most families (marriage numbers are 16-bit words).
constexpr int32_t kMostIndividuals = 32767;
constexpr int32_t kMostFamilies = 65535;

// Why a file gives no database.
enum class GedcomRefusal {
  kNone,
  kNotGedcom,   // its first record is no HEAD
  kTooMany,     // more individuals (or families) than a database holds
};

// What the reading of a GEDCOM file found, for the database check.
struct GedcomReading {
  GedcomCharset charset = GedcomCharset::kUtf8;
  std::string declaredCharset;  // HEAD.CHAR as written
  std::string version;          // HEAD.GEDC.VERS
  bool rinsFromFile = false;    // the RINs are the file's RIN numbers
  bool numbersFromFile = false; // the marriage numbers are the file's
  int32_t individuals = 0;
  int32_t families = 0;
  int64_t customTags = 0;       // lines of tags beginning with "_", passed over
  int64_t otherLines = 0;       // other lines of individuals and families passed over
  std::vector<std::pair<std::string, int64_t>> otherRecords;  // records passed over, by tag
  std::vector<GedcomDamage> damage;  // in the order of the lines
};

// A GEDCOM file made into a database.
struct GedcomDatabase {
  GedcomRefusal refusal = GedcomRefusal::kNone;
  std::string refusalText;  // for kTooMany: the count and the limit
  std::shared_ptr<MemoryFiles> files;
  GedcomReading reading;
};

// Makes the database of a GEDCOM file's bytes; `name` is the file's name
// for messages. `holder`, when given, owns `bytes` and is let go as soon
// as they are no longer read, so that the bytes and the files made are
// not all held at once. Never fails: a file that is no GEDCOM is refused,
// and damage is passed over and listed.
GedcomDatabase ReadGedcomDatabase(std::string_view bytes, std::string name,
                                  std::shared_ptr<const uint8_t[]> holder = nullptr);

}  // namespace brisvane
