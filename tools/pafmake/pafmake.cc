/*
 * Turns a database description into the bytes of four data files and writes them to a directory.
 * The text is parsed, the family links are derived from it, and both are laid out as fixed-length
 * records placed by their number. Notes come first, because an individual's record holds the
 * number of its first note record. Forced values go in after the derived ones, so they win.
 * Building happens wholly in memory; writing is a separate step, which the temporary database
 * wraps with a directory that is deleted along with its owner.
 */
#include "pafmake/pafmake.h"

#include <stdlib.h>

#include <algorithm>
#include <map>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "pafmake/description.h"
#include "pafmake/familylinks.h"
#include "pafmake/recordbytes.h"

namespace brisvane {
namespace {

// An event takes 12 bytes: four date bytes, then four place words. The event offsets in an
// individual's record are therefore 12 apart, and the last event, at 47, ends just before byte 59.
void PutEvent(std::string& record, size_t dateOffset, const EventDesc& event) {
  for (size_t k = 0; k < 4; ++k) record[dateOffset + k] = static_cast<char>(event.date[k]);
  for (size_t k = 0; k < 4; ++k) PutWord(record, dateOffset + 4 + 2 * k, event.place[k]);
}

// Overrides go in listed order, so the later of two for the same offset wins.
void ApplyOverrides(std::string& record, const std::vector<FieldOverride>& overrides) {
  for (const FieldOverride& field : overrides) PutWord(record, field.offset, field.value);
}

std::string IndividualBytes(const IndividualDesc& person, const IndividualLinks& links,
                            uint16_t notesRef) {
  std::string record(kIndividualRecordBytes, '\0');
  PutWord(record, 0, person.surname);
  for (size_t k = 0; k < 3; ++k) PutWord(record, 2 + 2 * k, person.given[k]);
  PutWord(record, 8, person.title);
  record[10] = person.sex;
  static constexpr size_t kEventOffsets[] = {11, 23, 35, 47};
  for (size_t e = 0; e < 4; ++e) PutEvent(record, kEventOffsets[e], person.events[e]);
  // Three blanks go at each offset; the two bytes after each group (62-63, 67-68, 72-73) stay
  // zero.
  for (size_t offset : {59, 64, 69}) record.replace(offset, 3, "   ");
  PutWord(record, 74, links.nextSibling);
  PutWord(record, 76, links.marriage);
  PutWord(record, 78, links.parentsMarriage);
  std::string id = person.idText;
  // Brings the text to exactly 10 bytes, so the replace below cannot change the record's length:
  // "A12" gets seven spaces.
  id.resize(10, ' ');
  record.replace(80, 10, id);
  PutWord(record, 90, notesRef);
  // Must stay last, so that a forced word can replace any word set above, links and notes
  // reference included.
  ApplyOverrides(record, person.overrides);
  return record;
}

std::string MarriageBytes(const MarriageDesc& marriage, const MarriageLinks& links) {
  std::string record(kMarriageRecordBytes, '\0');
  PutWord(record, 0, static_cast<uint16_t>(marriage.husband));
  PutWord(record, 2, static_cast<uint16_t>(marriage.wife));
  PutWord(record, 4, links.firstChild);
  PutEvent(record, 6, marriage.married);
  record.replace(18, 3, "   ");
  PutWord(record, 23, links.husbandNext);
  PutWord(record, 25, links.wifeNext);
  record[27] = ' ';
  return record;
}

// A file of `length`-byte records: the header, `records` (numbered from 1;
// an empty string stands for a zero record) and the extra zero records.
std::string RecordFile(const std::vector<std::string>& records, size_t length,
                       const FileDesc& file) {
  // The header is not counted but the extra records are: 3 records and 2 extra ones give 5.
  size_t count = records.size() + file.extraRecords;
  std::string bytes = HeaderRecord(count, length, file.countText ? &*file.countText : nullptr);
  for (const std::string& record : records) bytes += record.empty() ? std::string(length, '\0') : record;
  bytes.append(file.extraRecords * length, '\0');
  return bytes;
}

// Moves notes record k (numbered from 1) to place[k - 1] + 1, with every
// next-record word and notes reference that names it: the order of a file
// that has been edited for years, each chain's records scattered through it.
void ScatterNotes(std::vector<std::string>& records, std::map<int, uint16_t>& notesRef,
                  uint64_t seed) {
  // 16-bit places suffice because the caller stops at 65535 records.
  std::vector<uint16_t> place(records.size());
  for (size_t k = 0; k < place.size(); ++k) place[k] = static_cast<uint16_t>(k);
  uint64_t state = seed;
  for (size_t k = place.size(); k > 1; --k) {  // Fisher-Yates, a 64-bit LCG
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Uses the upper bits of the state, since the low bits of a generator modulo a power of two
    // repeat after short periods.
    std::swap(place[k - 1], place[size_t((state >> 33) % k)]);
  }
  // Zero means no record and must stay zero. With place = {2, 0, 1}, reference 1 becomes 3 and
  // reference 2 becomes 1.
  auto moved = [&](uint16_t ref) { return uint16_t(ref == 0 ? 0 : place[ref - 1] + 1); };
  std::vector<std::string> scattered(records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    std::string& record = records[k];
    // The word is stored low byte first; the uint8_t casts keep bytes above 127 from being
    // sign-extended.
    const uint16_t next = uint16_t(uint8_t(record[0]) | uint8_t(record[1]) << 8);
    PutWord(record, 0, moved(next));
    scattered[place[k]] = std::move(record);
  }
  records = std::move(scattered);
  for (auto& [rin, ref] : notesRef) ref = moved(ref);
}

}  // namespace

DatabaseFiles BuildDatabase(std::string_view description) {
  DatabaseDesc desc = ParseDescription(description);
  DescribedLinks links = DeriveLinks(desc);

  // Notes: each individual's records in turn, in RIN order (then scattered
  // with "note-order").
  std::vector<const IndividualDesc*> byRin;
  for (const IndividualDesc& person : desc.individuals) byRin.push_back(&person);
  std::sort(byRin.begin(), byRin.end(), [](auto* a, auto* b) { return a->rin < b->rin; });
  std::vector<std::string> noteRecords;
  std::map<int, uint16_t> notesRef;
  for (const IndividualDesc* person : byRin) {
    std::vector<std::string> texts =
        NoteRecordTexts(NoteStreamBytes(person->notes), person->notes.padByte);
    // Someone without notes gets no entry here, so the lookup further down yields reference 0.
    if (texts.empty()) continue;
    if (noteRecords.size() + texts.size() > 65535) {
      throw DescriptionError{person->line, "the notes need more than 65535 records"};
    }
    notesRef[person->rin] = static_cast<uint16_t>(noteRecords.size() + 1);
    for (size_t k = 0; k < texts.size(); ++k) {
      std::string record(2, '\0');
      // The record being built will have number size + 1, so its successor is size + 2. With 3
      // records stored, a two-record note becomes 4 and 5: record 4 points to 5, and record 5
      // keeps 0 as the end of the chain.
      if (k + 1 < texts.size()) PutWord(record, 0, static_cast<uint16_t>(noteRecords.size() + 2));
      noteRecords.push_back(record + texts[k]);
    }
  }
  if (desc.noteOrder != 0) ScatterNotes(noteRecords, notesRef, desc.noteOrder);
  // Runs after the scattering, so the record numbers in these overrides mean final positions in
  // the file.
  for (const NoteLinkOverride& link : desc.noteLinks) {
    if (link.record < 1 || static_cast<size_t>(link.record) > noteRecords.size()) {
      throw DescriptionError{link.line, "there is no note record " + std::to_string(link.record) +
                                            " (the notes have " + std::to_string(noteRecords.size()) +
                                            " records)"};
    }
    PutWord(noteRecords[link.record - 1], 0, link.next);
  }

  // The sort puts the highest RIN last, which gives the size. Unused RINs keep an empty string,
  // written as a zero record: RINs 1 and 3 leave record 2 zero.
  std::vector<std::string> individuals(byRin.empty() ? 0 : byRin.back()->rin);
  for (const IndividualDesc* person : byRin) {
    individuals[person->rin - 1] =
        IndividualBytes(*person, links.individuals[person->rin], notesRef[person->rin]);
  }
  // Marriages stay in description order, so the highest number has to be searched for.
  int highestMarriage = 0;
  for (const MarriageDesc& marriage : desc.marriages) highestMarriage = std::max(highestMarriage, marriage.number);
  std::vector<std::string> marriages(highestMarriage);
  for (const MarriageDesc& marriage : desc.marriages) {
    std::string record = MarriageBytes(marriage, links.marriages[marriage.number]);
    ApplyOverrides(record, marriage.overrides);
    marriages[marriage.number - 1] = record;
  }

  DatabaseFiles files;
  files.individuals = RecordFile(individuals, kIndividualRecordBytes, desc.files[kDescIndivFile]);
  files.marriages = RecordFile(marriages, kMarriageRecordBytes, desc.files[kDescMarrFile]);
  const FileDesc& names = desc.files[kDescNameFile];
  files.names = NameFileBytes(desc.names, names.extraRecords, names.countText ? &*names.countText : nullptr);
  files.notes = RecordFile(noteRecords, kNoteRecordBytes, desc.files[kDescNotesFile]);
  return files;
}

void MakeDatabase(std::string_view description, const std::string& hostDirectory) {
  // Building comes before any disk access, so a description error leaves the directory and its
  // files untouched.
  DatabaseFiles files = BuildDatabase(description);
  std::filesystem::path dir(hostDirectory);
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) throw std::runtime_error("cannot create " + hostDirectory + ": " + error.message());
  const std::pair<const char*, const std::string*> outputs[] = {
      {"INDIV2.DAT", &files.individuals},
      {"MARR2.DAT", &files.marriages},
      {"NAME2.DAT", &files.names},
      {"NOTES2.DAT", &files.notes},
  };
  for (auto [name, bytes] : outputs) {
    std::filesystem::path path = dir / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    // Closing flushes the buffered bytes, so the check below catches late write errors as well as
    // a failed open.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

TempDatabase::TempDatabase(TempDatabase&& other) noexcept : dir(std::move(other.dir)) {
  // An empty dir means nothing is owned. Clearing it keeps the source's destructor from deleting
  // the directory that has just been handed over.
  other.dir.clear();
}

TempDatabase& TempDatabase::operator=(TempDatabase&& other) noexcept {
  if (this != &other) {
    // Takes over the directory held so far and deletes it when this block ends. Without the
    // self-assignment check, that would delete the object's own directory.
    TempDatabase old(std::move(*this));
    dir = std::move(other.dir);
    other.dir.clear();
  }
  return *this;
}

TempDatabase::~TempDatabase() {
  if (dir.empty()) return;
  // Removal errors are dropped, because a destructor must not throw.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

TempDatabase MakeTempDatabase(std::string_view description) {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/pafmake-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory " + pattern);
  }
  TempDatabase database;
  // Ownership is taken before the files are written, so if MakeDatabase throws, the destructor
  // removes the directory.
  database.dir = pattern + "/";
  MakeDatabase(description, database.dir);
  return database;
}

}  // namespace brisvane
