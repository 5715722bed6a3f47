// Unpacking and reading the fixed-length records of INDIV2.DAT and MARR2.DAT
// and the record counts of their headers.
#include "paf/records.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/runerror.h"
#include "files/dos_file.h"
#include "files/dos_paths.h"
#include "files/file_image.h"

namespace brisvane {
namespace {

// The shortest file ReadStoredCount accepts. The count text lies at indexes 1 to 10, so the last
// ten header bytes must be present but are not parsed.
constexpr size_t kHeaderLength = 21;

PackedDate DateAt(const uint8_t* bytes) {
  PackedDate date;
  std::memcpy(date.data(), bytes, date.size());
  return date;
}

// Four words make eight bytes: a place at offset 15 covers 15 to 22, and the next field starts at
// 23.
void PlaceAt(const uint8_t* bytes, int32_t (&place)[4]) {
  for (int part = 0; part < 4; ++part) place[part] = DecodeReference(bytes + 2 * part);
}

// N is deduced from the destination, so the width declared in the record sets how many bytes are
// taken: 3 for groupCode, 10 for idText. No terminating zero is added, so readers must pass the
// length.
template <size_t N>
void CharsAt(const uint8_t* bytes, std::array<char, N>& text) {
  for (size_t i = 0; i < N; ++i) text[i] = char(bytes[i]);
}

// A code group: three characters followed by a reference-style word
// (unpacked in place: a group made aside and copied costs more than the
// rest of the record).
void CodeGroupAt(const uint8_t* bytes, CodeGroup& group) {
  CharsAt(bytes, group.groupCode);
  group.groupWord = DecodeReference(bytes + 3);
}

}  // namespace

int32_t DecodeReference(const uint8_t* bytes) {
  // Each byte is widened before the shift, so a set high bit stays positive: 00 80 gives 32768,
  // not -32768. Working byte by byte also allows the odd offsets found in both record layouts.
  return int32_t(bytes[0]) | (int32_t(bytes[1]) << 8);
}

bool HasRef(const RefSet& set, int32_t ref) {
  // One store answers for the whole set: below kFew every entry is in `few`, and from kFew on
  // every entry is in `many`. Slots of `few` from `count` on are uninitialized and must not be
  // read.
  if (set.count < RefSet::kFew) {
    return std::find(set.few.begin(), set.few.begin() + long(set.count), ref) !=
           set.few.begin() + long(set.count);
  }
  return set.many.count(ref) != 0;
}

bool InsertRef(RefSet& set, int32_t ref) {
  // Duplicates are turned away before `count` moves, so `count` is the number of distinct entries
  // while the list is short.
  if (HasRef(set, ref)) return false;
  if (set.count < RefSet::kFew) {
    set.few[set.count++] = ref;
    // The 32nd new entry takes `count` from 31 to 32 and copies the full list across. Without the
    // copy HasRef, which now looks only in `many`, would lose the first 32. `count` then stays at
    // 32, so it is not the size of a larger set.
    if (set.count == RefSet::kFew) set.many.insert(set.few.begin(), set.few.end());
  } else {
    set.many.insert(ref);
  }
  return true;
}

std::vector<int32_t> RefsIn(const RefSet& set) {
  if (set.count < RefSet::kFew) return {set.few.begin(), set.few.begin() + long(set.count)};
  return {set.many.begin(), set.many.end()};
}

// The fields cover offsets 0 to 91 without a gap. Changing the width of one moves every offset
// after it.
void UnpackIndividual(const uint8_t* stored, IndividualRecord& record) {
  // Read from a copy of its own, which the record cannot overlap: the
  // compiler then unpacks without checking for that at every field.
  uint8_t bytes[kIndividualRecordLength];
  std::memcpy(bytes, stored, sizeof bytes);
  record.surnameRef = DecodeReference(bytes + 0);
  record.given1Ref = DecodeReference(bytes + 2);
  record.given2Ref = DecodeReference(bytes + 4);
  record.given3Ref = DecodeReference(bytes + 6);
  record.titleRef = DecodeReference(bytes + 8);
  record.sex = char(bytes[10]);
  record.birthDate = DateAt(bytes + 11);
  PlaceAt(bytes + 15, record.birthPlace);
  record.christeningDate = DateAt(bytes + 23);
  PlaceAt(bytes + 27, record.christeningPlace);
  record.deathDate = DateAt(bytes + 35);
  PlaceAt(bytes + 39, record.deathPlace);
  record.burialDate = DateAt(bytes + 47);
  PlaceAt(bytes + 51, record.burialPlace);
  CodeGroupAt(bytes + 59, record.codeGroup[0]);
  CodeGroupAt(bytes + 64, record.codeGroup[1]);
  CodeGroupAt(bytes + 69, record.codeGroup[2]);
  record.nextSiblingRef = DecodeReference(bytes + 74);
  record.marriageRef = DecodeReference(bytes + 76);
  record.parentsMarriageRef = DecodeReference(bytes + 78);
  CharsAt(bytes + 80, record.idText);
  record.notesRef = DecodeReference(bytes + 90);
}

// Offsets 0 to 27 are covered in full. The code group at 18 takes five bytes, which puts the words
// after it at the odd offsets 23 and 25.
void UnpackMarriage(const uint8_t* stored, MarriageRecord& record) {
  uint8_t bytes[kMarriageRecordLength];  // as UnpackIndividual's copy
  std::memcpy(bytes, stored, sizeof bytes);
  record.husbandRef = DecodeReference(bytes + 0);
  record.wifeRef = DecodeReference(bytes + 2);
  record.firstChildRef = DecodeReference(bytes + 4);
  record.marriageDate = DateAt(bytes + 6);
  PlaceAt(bytes + 10, record.marriagePlace);
  CodeGroupAt(bytes + 18, record.codeGroup);
  record.husbandNextMarriageRef = DecodeReference(bytes + 23);
  record.wifeNextMarriageRef = DecodeReference(bytes + 25);
  record.statusChar = char(bytes[27]);
}

int32_t ParseRecordCount(const uint8_t* header21) {
  // Bytes 2-11 of the header, read the way a decimal number is read from
  // text: blanks skipped anywhere, an optional sign before the first digit.
  int64_t value = 0;
  bool negative = false, started = false;
  for (size_t i = 1; i <= 10; ++i) {
    uint8_t c = header21[i];
    if (c == ' ') continue;
    // Only one sign is accepted, and only before the first digit. In "7-3" the minus reaches the
    // digit test below and ends the number at 7; "+-5" ends with no digits and gives 0.
    if (!started && (c == '+' || c == '-')) {
      negative = c == '-';
      started = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    started = true;
    value = value * 10 + (c - '0');  // ten digits at most: no overflow
  }
  if (negative) value = -value;
  // Ten digits can spell 9999999999, which fits in 64 bits but not in the result, so it is held at
  // the nearest limit.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return int32_t(value);
}

int32_t ReadRecordCount(Database& database, DatabaseFile file) {
  // Only the upper side is capped: a header that spells -5 still yields -5, so callers must allow
  // for a negative count.
  return std::min(ReadStoredCount(database, file), kHighestRecord);
}

int32_t ReadStoredCount(Database& database, DatabaseFile file) {
  FileImage& image = DataFileOf(database, file);
  // Checked before the read, so a short file is reported as an error instead of being parsed from
  // incomplete bytes.
  if (image.size < kHeaderLength) {
    throw RunError{kErrInputPastEnd, image.file.path + ": header shorter than 21 bytes"};
  }
  uint8_t header[kHeaderLength];
  ReadImage(image, 0, kHeaderLength, header);
  return ParseRecordCount(header);
}

// Unpacks record `number` of a data file, from the image where it holds the
// record, else from a copy.
template <size_t Length, typename Record>
void ReadDataRecord(Database& database, DatabaseFile file, int64_t number, Record& record,
                    void (*unpack)(const uint8_t*, Record&)) {
  // The image pointer is handed straight to `unpack`, which saves a copy of the record. Length
  // must equal the number of bytes `unpack` reads, since it sizes both the lookup and the fallback
  // buffer.
  FileImage& image = DataFileOf(database, file);
  if (const uint8_t* bytes = ImageRecord(image, number, Length)) {
    unpack(bytes, record);
    return;
  }
  uint8_t bytes[Length];
  ReadImageRecord(image, number, Length, bytes);
  unpack(bytes, record);
}

void ReadIndividual(Database& database, int32_t rin, IndividualRecord& record) {
  ReadDataRecord<kIndividualRecordLength>(database, kIndividualsFile, rin, record,
                                          UnpackIndividual);
}

void ReadMarriage(Database& database, int32_t number, MarriageRecord& record) {
  ReadDataRecord<kMarriageRecordLength>(database, kMarriagesFile, number, record,
                                        UnpackMarriage);
}

// The gate is built from the directory and the four file names alone; no file is opened here.
WriteGate DatabaseWriteGate(std::string_view databaseDir) {
  std::vector<std::string_view> names;
  for (DatabaseFile file : {kIndividualsFile, kMarriagesFile, kNamesFile, kNotesFile}) {
    names.push_back(DatabaseFileName(file));
  }
  return GateGuarding(databaseDir, names, kDatabaseFileReason);
}

WriteGate DatabaseWriteGate(std::string_view databaseDir, std::string_view sourceFile) {
  if (sourceFile.empty()) return DatabaseWriteGate(databaseDir);
  // Splits after the last separator, which stays with the directory: "C:\GED\FAM.GED" gives
  // "C:\GED\" and "FAM.GED", and "C:FAM.GED" gives "C:" and "FAM.GED". A bare name has an empty
  // directory.
  const size_t cut = sourceFile.find_last_of("\\/:");
  const std::string_view dir = cut == std::string_view::npos ? "" : sourceFile.substr(0, cut + 1);
  const std::string_view name = cut == std::string_view::npos ? sourceFile : sourceFile.substr(cut + 1);
  return GateGuarding(dir, {name}, kGedcomFileReason);
}

// Asks the gate the writers use, so this answer and their refusals come from the same list of
// names.
bool IsDatabaseFile(std::string_view databaseDir, std::string_view path) {
  return IsGuarded(DatabaseWriteGate(databaseDir), path);
}

}  // namespace brisvane
