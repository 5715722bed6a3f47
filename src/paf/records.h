// The record files of a PAF 2 database: fixed-length records addressed by
// number, record 0 a header whose bytes 2-11 hold the record count as
// decimal text; record references as 16-bit little-endian words, 0 = none.
// INDIV2.DAT holds 92-byte individual records, MARR2.DAT 28-byte marriage
// records. The readers take the operation's open Database (paf/database.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "files/write_gate.h"
#include "paf/database.h"

namespace brisvane {

constexpr size_t kIndividualRecordLength = 92;
constexpr size_t kMarriageRecordLength = 28;
constexpr size_t kNameRecordLength = 21;
constexpr size_t kNoteRecordLength = 256;

// A packed date: four bytes as stored (see paf/dates.h).
using PackedDate = std::array<uint8_t, 4>;

// A 16-bit little-endian word at `bytes`, read as an unsigned record
// reference (0 to 65535), so databases of more than 32767 records work.
int32_t DecodeReference(const uint8_t* bytes);

// A code group carried in the records and read by nothing.
struct CodeGroup {
  std::array<char, 3> groupCode{};
  int32_t groupWord = 0;
};

// One INDIV2.DAT record as unpacked. Character fields keep the stored bytes.
struct IndividualRecord {
  int32_t surnameRef = 0;
  int32_t given1Ref = 0;
  int32_t given2Ref = 0;
  int32_t given3Ref = 0;
  int32_t titleRef = 0;
  char sex = ' ';          // "M" male, "D" deleted, anything else not male
  PackedDate birthDate{};
  int32_t birthPlace[4] = {};
  PackedDate christeningDate{};
  int32_t christeningPlace[4] = {};
  PackedDate deathDate{};
  int32_t deathPlace[4] = {};
  PackedDate burialDate{};
  int32_t burialPlace[4] = {};
  CodeGroup codeGroup[3];
  int32_t nextSiblingRef = 0;      // next child of the parents' marriage
  int32_t marriageRef = 0;         // first marriage
  int32_t parentsMarriageRef = 0;  // marriage of which this is a child
  std::array<char, 10> idText{};
  int32_t notesRef = 0;            // first NOTES2.DAT record
};

// One MARR2.DAT record as unpacked.
struct MarriageRecord {
  int32_t husbandRef = 0;
  int32_t wifeRef = 0;
  int32_t firstChildRef = 0;
  PackedDate marriageDate{};
  int32_t marriagePlace[4] = {};
  CodeGroup codeGroup;
  int32_t husbandNextMarriageRef = 0;
  int32_t wifeNextMarriageRef = 0;
  char statusChar = ' ';
};

// The references met along one chain, to stop a chain that leads back: a
// short list looked through in order, then a hash set once it grows long (a
// damaged chain may run through every record).
struct RefSet {
  static constexpr size_t kFew = 32;
  std::array<int32_t, kFew> few;   // the first `count` in use (not cleared
                                   // beforehand: a set is made for every chain)
  size_t count = 0;
  std::unordered_set<int32_t> many;  // every entry, once `few` is full
};

// Adds `ref`; false when it was there already.
bool InsertRef(RefSet& set, int32_t ref);

// Whether `ref` is there.
bool HasRef(const RefSet& set, int32_t ref);

// Every reference there, in no particular order.
std::vector<int32_t> RefsIn(const RefSet& set);

// Unpacks 92 and 28 stored bytes.
void UnpackIndividual(const uint8_t* bytes, IndividualRecord& record);
void UnpackMarriage(const uint8_t* bytes, MarriageRecord& record);

// The record count in bytes 2-11 of a header: the decimal number they spell,
// blanks ignored, reading stopping at the first character that cannot
// continue it, 0 when there are no digits.
int32_t ParseRecordCount(const uint8_t* header21);

// The record count of a data file of the open database as its header has
// it: its first 21 bytes (opening the file on first use). A missing file or
// one shorter than 21 bytes throws RunError (53 or 62), a missing directory
// 76.
int32_t ReadStoredCount(Database& database, DatabaseFile file);

// The header count as far as the database can use it: at most
// kHighestRecord (a count past what a reference can name is damage, which
// the database check reports).
int32_t ReadRecordCount(Database& database, DatabaseFile file);

// The write gate that guards the four data files of the database in
// `databaseDir` (files/write_gate.h): every writer of the program asks it,
// so that none of them is ever written, replaced or removed, nor made where
// it is missing. Never throws.
WriteGate DatabaseWriteGate(const DriveMap& drives, std::string_view databaseDir);

// The same gate for a database made from the GEDCOM file `sourceFile` (see
// SourceFileOf): it guards that file, with kGedcomFileReason; for an empty
// `sourceFile` DatabaseWriteGate(databaseDir).
WriteGate DatabaseWriteGate(const DriveMap& drives, std::string_view databaseDir,
                            std::string_view sourceFile);
inline WriteGate DatabaseWriteGate(const Database& database) {
  return DatabaseWriteGate(database.drives, database.dir, SourceFileOf(database));
}

// The reason a writer is refused the GEDCOM file of a database.
constexpr const char* kGedcomFileReason =
    "is the GEDCOM file of the database, which is never written";

// The reason a writer is refused a data file.
constexpr const char* kDatabaseFileReason = "is a file of the PAF database, which is never written";

// Whether `path` names one of the four data files of the database in
// `databaseDir` (or one of their names there). Never throws.
bool IsDatabaseFile(const DriveMap& drives, std::string_view databaseDir,
                    std::string_view path);

// Reads individual `rin` of the database's INDIV2.DAT into `record`. A
// record past the end of the file reads as zero bytes; a negative number
// throws RunError 63; failures to open the file are as DataFileOf's.
void ReadIndividual(Database& database, int32_t rin, IndividualRecord& record);

// Reads marriage `number` of MARR2.DAT into `record`, as ReadIndividual.
void ReadMarriage(Database& database, int32_t number, MarriageRecord& record);

}  // namespace brisvane
