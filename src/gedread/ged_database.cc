/*
 * Makes a database from GEDCOM text in one pass over the records, followed by numbering, linking
 * and packing. ReadRecords gathers people, families, keys and the places of notes in a GedcomRead;
 * NumberRecords then settles the RINs and marriage numbers, LinkFamilies works on tables indexed
 * by those numbers, and the Pack functions turn the tables into the four files. The text has to
 * stay alive until the linking is done, since notes are kept only as cursors into it. A refused
 * file returns early, with its reading filled in so far and no files.
 */
#include "gedread/ged_database.h"

#include <algorithm>
#include <unordered_map>

#include "base/text.h"
#include "gedread/ged_link.h"
#include "gedread/ged_pack.h"

namespace brisvane {
namespace {

void Damage(GedcomReading& reading, int32_t line, std::string text) {
  reading.damage.push_back({line, std::move(text)});
}

std::string KeyText(std::string_view key) { return "@" + std::string(key) + "@"; }

// The value of HEAD.GEDC.VERS.
std::string VersionOf(const GedcomRecord& head) {
  // FindSubline's 0 means "not found": index 0 is the HEAD line itself, which is no subline. The
  // search for VERS starts from GEDC, so a VERS under another line of the header is not taken.
  if (const size_t gedc = FindSubline(head, 0, "GEDC")) {
    if (const size_t vers = FindSubline(head, gedc, "VERS")) {
      return std::string(head.lines[vers].value);
    }
  }
  return "";
}

// Reads every record: individuals and families into `read`, the places
// of the notes records, counts of the rest.
void ReadRecords(GedcomCursor& cursor, GedcomRead& read, GedcomReading& reading) {
  GedcomRecord record;
  std::unordered_map<std::string, int64_t> others;
  while (cursor.pos < cursor.text.size()) {
    // Copied before the record is read, so that a note can be kept as the place where it starts
    // instead of as its text.
    const GedcomCursor start = cursor;
    ReadGedcomRecord(cursor, record, reading.damage);
    // Nothing more could be read; without this, lines[0] below would be taken from an empty
    // record.
    if (record.lines.empty()) break;
    const GedcomLine& first = record.lines[0];
    if (first.level != 0) {
      Damage(reading, first.number, "a record that does not begin at level 0");
      continue;
    }
    if (first.tag == "TRLR") break;
    // Records that are passed over enter their keys too, as kOther, so a key they share with a
    // later record is still noticed.
    KeyEntry entry{KeyKind::kOther, 0, first.number};
    if (first.tag == "INDI") {
      // The index is taken before the person is added, so it is that of the new element. ownRins
      // gets one entry per person and stays in step with `people`.
      entry = {KeyKind::kPerson, uint32_t(read.people.size()), first.number};
      read.people.emplace_back();
      ReadPerson(record, read.names, read.counts, read.people.back());
      read.ownRins.push_back(read.people.back().rin);
    } else if (first.tag == "FAM") {
      entry = {KeyKind::kFamily, uint32_t(read.families.size()), first.number};
      read.families.emplace_back();
      ReadFamily(record, read.names, read.counts, read.families.back());
      read.ownNumbers.push_back(read.families.back().number);
    } else if ((first.tag == "NOTE" || first.tag == "SNOTE") && !first.key.empty()) {
      entry = {KeyKind::kNote, uint32_t(read.notes.size()), first.number};
      read.notes.push_back(start);
    } else {
      // A NOTE without a key ends up here as well, since no pointer could lead to it.
      ++others[std::string(first.tag)];
    }
    if (first.key.empty()) continue;
    const KeyEntry* stored = nullptr;
    // The first record keeps the key. The later one stays among the people or families and still
    // gets a number.
    if (!AddKey(read.counts.keys, first.key, entry, stored)) {
      Damage(reading, first.number,
             "the key " + KeyText(first.key) + " is used again (first at line " +
                 std::to_string(stored->line) + "); nothing can point to this record");
    }
  }
  reading.otherRecords.assign(others.begin(), others.end());
  // The map has no order of its own; sorting by tag gives the same list on each run.
  std::sort(reading.otherRecords.begin(), reading.otherRecords.end());
}

// Numbers for records that give themselves `own` (0 for none): these when
// every record has one, each once and in 1..`most`; else 1, 2, 3... in
// file order.
bool NumberRecords(const std::vector<int32_t>& own, int32_t most, std::vector<int32_t>& numbers) {
  std::vector<bool> taken(size_t(most) + 1, false);
  bool fromFile = !own.empty();
  for (const int32_t n : own) {
    // The range is tested first, because `n` is the index into `taken`.
    if (n < 1 || n > most || taken[size_t(n)]) {
      fromFile = false;
      break;
    }
    taken[size_t(n)] = true;
  }
  numbers.resize(own.size());
  // All or none: with own numbers {2, 0}, filling only the gap would give the second record 2 as
  // well, so both are renumbered to 1 and 2.
  for (size_t i = 0; i < own.size(); ++i) numbers[i] = fromFile ? own[i] : int32_t(i + 1);
  return fromFile;
}

}  // namespace

// `holder` is taken by value, so resetting it drops this function's share only; the bytes are
// freed early only when the caller keeps no share.
GedcomDatabase ReadGedcomDatabase(std::string_view bytes, std::string name,
                                  std::shared_ptr<const uint8_t[]> holder) {
  GedcomDatabase result;
  GedcomReading& reading = result.reading;
  const GedcomText8 text = GedcomTextAsUtf8(bytes);
  if (!text.owned.empty()) holder.reset();  // the text is a copy: the bytes go
  reading.charset = text.charset;
  reading.declaredCharset = text.declared;
  GedcomCursor cursor{text.text};
  GedcomRecord head;
  {
    // The test runs on a copy with its own damage list: `cursor` stays at the start for the header
    // to be read whole, and a refused file lists no damage from it.
    GedcomCursor probe = cursor;
    GedcomLine line;
    std::vector<GedcomDamage> none;
    if (!NextGedcomLine(probe, line, none) || line.level != 0 || line.tag != "HEAD") {
      result.refusal = GedcomRefusal::kNotGedcom;
      return result;
    }
  }
  ReadGedcomRecord(cursor, head, reading.damage);
  reading.version = VersionOf(head);
  GedcomRead read;
  // About one record in 300 bytes of a real file: the tables sized once.
  ReserveKeys(read.counts.keys, text.text.size() / 300 + 16, text.text.size() / 50);
  ReadRecords(cursor, read, reading);
  // Set before the limits are tested, so a refused file still reports its counts.
  reading.individuals = int32_t(std::min<size_t>(read.people.size(), INT32_MAX));
  reading.families = int32_t(std::min<size_t>(read.families.size(), INT32_MAX));
  reading.customTags = read.counts.customTags;
  reading.otherLines = read.counts.otherLines;
  // Tested before numbering: up to the limit, numbers given in file order also fit in 1 to 32767.
  if (read.people.size() > size_t(kMostIndividuals)) {
    result.refusal = GedcomRefusal::kTooMany;
    result.refusalText = "it holds " + std::to_string(read.people.size()) +
                         " individuals; a database holds at most " +
                         std::to_string(kMostIndividuals);
    return result;
  }
  if (read.families.size() > size_t(kMostFamilies)) {
    result.refusal = GedcomRefusal::kTooMany;
    result.refusalText = "it holds " + std::to_string(read.families.size()) +
                         " families; a database holds at most " +
                         std::to_string(kMostFamilies);
    return result;
  }
  std::vector<int32_t> rinOf, numberOf;
  reading.rinsFromFile = NumberRecords(read.ownRins, kMostIndividuals, rinOf);
  reading.numbersFromFile = NumberRecords(read.ownNumbers, kMostFamilies, numberOf);
  // Gaps between the file's RINs and marriage numbers are deleted records.
  const int32_t highestRin = rinOf.empty() ? 0 : *std::max_element(rinOf.begin(), rinOf.end());
  const int32_t highestNumber =
      numberOf.empty() ? 0 : *std::max_element(numberOf.begin(), numberOf.end());
  IndividualRecord deleted;
  deleted.sex = 'D';
  // Indexed by RIN, with slot 0 unused. Each slot starts at the one shared deleted record: RINs 7
  // and 3 make eight slots, of which 1, 2, 4, 5 and 6 are gaps.
  std::vector<IndividualRecord*> individuals(size_t(highestRin) + 1, &deleted);
  std::vector<MarriageRecord> marriages(size_t(highestNumber) + 1);
  std::vector<std::string> noteTexts(individuals.size());
  LinkFamilies(read, reading, rinOf, numberOf, individuals, marriages, noteTexts);
  // Linking reports damage on lines read long before; the stable sort keeps the order of several
  // reports on one line.
  std::stable_sort(reading.damage.begin(), reading.damage.end(),
                   [](const GedcomDamage& a, const GedcomDamage& b) { return a.line < b.line; });
  // The file's text is not read any more, nor the keys and families.
  read.counts.keys = {};
  read.counts.spouseIn = {};
  read.counts.childIn = {};
  read.counts.notes = {};
  read.counts.children = {};
  read.families = {};
  read.notes = {};
  holder.reset();
  // The texts as the tree's nodes.
  std::vector<int32_t> nodeOf;
  // Packed before the individuals and marriages, though third among the files, because both need
  // the nodeOf filled here.
  FileBytes names = PackNameTree(read.names.texts, nodeOf);
  std::vector<int32_t> notesOf;
  std::vector<size_t> dropped;
  FileBytes notes = PackNotes(noteTexts, notesOf, dropped);
  for (size_t rin : dropped) {
    Damage(reading, 0, "RIN " + std::to_string(rin) +
                           ": its notes do not fit in a notes file of 65535 records");
  }
  // Must come before PackIndividuals, which writes the records out. These are pointers, so the
  // records behind them have to outlive the packing.
  for (size_t rin = 1; rin < individuals.size(); ++rin) individuals[rin]->notesRef = notesOf[rin];
  // The order here is the index order of the MemoryFiles arrays filled below.
  FileBytes files[4] = {PackIndividuals(individuals, nodeOf), PackMarriages(marriages, nodeOf),
                        std::move(names), std::move(notes)};
  read.people = {};
  result.files = std::make_shared<MemoryFiles>();
  result.files->name = std::move(name);
  for (size_t f = 0; f < 4; ++f) {
    result.files->sizes[f] = files[f].size;
    result.files->bytes[f] = std::move(files[f].bytes);
  }
  return result;
}

}  // namespace brisvane
