// The search: the form, then one pass over INDIV2.DAT offering each
// individual who meets the criteria.
#include "search/scan.h"

#include <string>

#include "console/keys.h"
#include "base/text.h"
#include "paf/database.h"
#include "files/file_image.h"
#include "search/display.h"

namespace brisvane {
namespace {

constexpr int kQuestionRow = 23;

// What the user made of one candidate.
enum class Answer { kAccepted, kGoOn, kQuit };

// Writes `text` at row 23, column 1 in `colours`, then sets `normal`.
void Question(Screen& screen, std::string_view text, ColourPair colours, ColourPair normal) {
  Locate(screen, kQuestionRow, 1);
  SetColour(screen, colours);
  WriteText(screen, text);
  SetColour(screen, normal);
}

// Shows candidate `rin` on the form and asks whether it is the one.
Answer Offer(Console& console, Database& database, int32_t rin, ColourPair normal,
             ColourPair message, const IndividualRecord& individual) {
  Screen& screen = console.screen;
  SetColour(screen, normal);
  DrawSearchForm(console);
  ShowIndividual(console, database, normal, individual);
  Question(screen, "RIN =" + NumberValue(rin) + " Is this the match? (Y/N)", message, normal);
  if (WaitYesOrNo(console)) return Answer::kAccepted;
  Question(screen, std::string(46, ' '), normal, normal);
  Question(screen, "Continue with the search? (Y/N)", message, normal);
  if (!WaitYesOrNo(console)) return Answer::kQuit;
  WriteText(screen, " Y");
  return Answer::kGoOn;
}

// INDIV2.DAT as the pass reads it, through the database's image of it: the
// records that one piece of the image holds wholly, in place, found in the
// image once per piece (each piece read in one read), so that each record
// costs a step of a pointer. A record across two pieces, or past the end, is
// read into `spare`.
struct IndividualPass {
  FileImage& image;
  const uint8_t* block = nullptr;  // records `first` to `end` - 1
  int64_t first = 0;
  int64_t end = 0;
  uint8_t spare[kIndividualRecordLength] = {};
};

// The bytes of record `number` (0 or more), valid until the next call or
// the next read of the image.
const uint8_t* RecordAt(IndividualPass& pass, int64_t number) {
  if (number >= pass.first && number < pass.end) {
    return pass.block + size_t(number - pass.first) * kIndividualRecordLength;
  }
  const uint64_t offset = uint64_t(number) * kIndividualRecordLength;
  size_t held = 0;
  const uint8_t* bytes = ImageRun(pass.image, offset, FileImage::kImagePiece, held);
  if (held >= kIndividualRecordLength) {
    pass.block = bytes;
    pass.first = number;
    pass.end = number + int64_t(held / kIndividualRecordLength);
    return bytes;
  }
  ReadImageRecord(pass.image, number, kIndividualRecordLength, pass.spare);
  return pass.spare;
}

// Forgets the records held in place, after other reads of the image may
// have given their piece to another.
void Forget(IndividualPass& pass) { pass.first = pass.end = 0; }

// Whether record `number` lies wholly past the end of the file as it was
// when it was opened (it and every later record read as zero bytes).
bool PastEnd(const FileImage& file, int64_t number) {
  return uint64_t(number) >= (file.size + kIndividualRecordLength - 1) / kIndividualRecordLength;
}

// Where a field's criterion lies in a stored individual record.
struct StoredField {
  uint8_t offset;
  uint8_t length;
};

// The names and the sex in the order of the form: Surname, Given1, Sex,
// Given2, Given3, Title.
constexpr StoredField kPersonFields[kFieldFirstEvent] = {{0, 2}, {2, 2}, {10, 1},
                                                         {4, 2}, {6, 2}, {8, 2}};

StoredField StoredFieldOf(int field) {
  if (field < kFieldFirstEvent) return kPersonFields[field];
  // Each event takes 12 bytes from offset 11: its date, then four places.
  const int event = (field - kFieldFirstEvent) / kFieldsPerEvent;
  const int part = (field - kFieldFirstEvent) % kFieldsPerEvent;
  const int start = 11 + 12 * event;
  if (part == 0) return {uint8_t(start), 4};
  return {uint8_t(start + 2 + 2 * part), 2};
}

}  // namespace

StoredCriteria StoreCriteria(const SearchCriteria& criteria) {
  StoredCriteria stored;
  for (int index = 0; index < kSearchFieldCount; ++index) {
    const SearchField& field = criteria.fields[static_cast<size_t>(index)];
    StoredCriterion check;
    const StoredField at = StoredFieldOf(index);
    check.offset = at.offset;
    check.length = at.length;
    switch (field.kind) {
      case FieldKind::kName:
      case FieldKind::kPlace:
        if (field.node == 0) continue;
        if (field.node < 0 || field.node > 0xFFFF) stored.unmeetable = true;
        check.bytes = {uint8_t(field.node & 0xFF), uint8_t((field.node >> 8) & 0xFF), 0, 0};
        break;
      case FieldKind::kSex:
        if (field.sex.empty()) continue;
        check.bytes[0] = static_cast<uint8_t>(field.sex[0]);
        break;
      case FieldKind::kDate:
        if (field.date == PackedDate{}) continue;
        check.bytes = field.date;
        break;
    }
    stored.checks.push_back(check);
  }
  return stored;
}

bool StoredRecordMeets(const StoredCriteria& criteria, const uint8_t* record) {
  if (criteria.unmeetable) return false;
  for (const StoredCriterion& check : criteria.checks) {
    const uint8_t* bytes = record + check.offset;
    for (uint8_t i = 0; i < check.length; ++i) {
      if (bytes[i] != check.bytes[i]) return false;
    }
  }
  return true;
}


void SearchIndividual(Console& console, Database& database, int32_t& rin,
                      ColourPair normal, ColourPair message, IndividualRecord& individual) {
  SearchCriteria criteria;
  if (RunSearchForm(console, database, normal, message, criteria) == kExitQuit) {
    rin = -1;
    return;
  }
  Screen& screen = console.screen;
  Locate(screen, kQuestionRow, 1);
  WriteText(screen, "Searching ...");
  Refresh(console);  // on view while the pass runs
  // The pass reads INDIV2.DAT front to back through the database's image of
  // it, the records in place where the image holds them.
  FileImage& file = DataFileOf(database, kIndividualsFile);
  IndividualPass pass{file};
  const int32_t count = ParseRecordCount(RecordAt(pass, 0));
  const StoredCriteria stored = StoreCriteria(criteria);
  for (int64_t number = 1; number <= count; ++number) {
    const uint8_t* record = RecordAt(pass, number);
    if (!StoredRecordMeets(stored, record)) {
      // Past the end of the file every record reads as zero bytes, which
      // meet no criterion: a header that counts more individuals than the
      // file holds ends the pass here instead of running on through them.
      if (!stored.checks.empty() && PastEnd(file, number)) break;
      continue;
    }
    UnpackIndividual(record, individual);
    const Answer answer =
        Offer(console, database, static_cast<int32_t>(number), normal, message, individual);
    Forget(pass);
    switch (answer) {
      case Answer::kAccepted:
        rin = static_cast<int32_t>(number);
        return;
      case Answer::kQuit:
        rin = -1;
        return;
      case Answer::kGoOn:
        break;
    }
  }
  // The work record holds the last individual read, as if each had been
  // unpacked.
  if (count >= 1) UnpackIndividual(RecordAt(pass, count), individual);
}

}  // namespace brisvane
