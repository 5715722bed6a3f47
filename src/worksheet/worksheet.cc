#include "worksheet/worksheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/text.h"
#include "paf/dates.h"
#include "paf/names.h"
#include "paf/notes.h"
#include "worksheet/names_events.h"
#include "worksheet/soundex.h"

namespace brisvane {
namespace {

// Stands for an unknown father, mother or spouse: 27 underscores.
constexpr std::string_view kUnknownPerson = "___________________________";
static_assert(kUnknownPerson.size() == 27);

// The head lines up to the individual's last event line, on the printer.
constexpr int kHeadLines = 12;

// Everything one call needs besides the output.
struct WorksheetRun {
  const WorksheetSettings& settings;
  Database& database;            // the operation's open database
  IndividualRecord& individual;  // shared read buffers
  MarriageRecord& marriage;
  WorksheetScratch& scratch;     // room kept from worksheet to worksheet
};

// " (" + the RIN's digits + ")" at `at`; returns its end.
char* CopyRin(char* at, int32_t rin) {
  *at++ = ' ';
  *at++ = '(';
  at = std::to_chars(at, at + 12, rin).ptr;
  *at++ = ')';
  return at;
}

// Each line below is written in the room of one line (kLineRoom), which
// the longest of them leaves room to spare in.
static_assert(24 + kFullNameRoom + 16 <= kLineRoom);
static_assert(18 + kEventLineRoom <= kLineRoom);

// A line of `prefix`, then `person` named, and its RIN.
void PutPersonLine(LineOutput& out, Database& database, std::string_view prefix,
                   const IndividualRecord& person, int32_t rin) {
  char* at = CopyText(LineRoom(out), prefix);
  at = CopyFullName(at, database, person);
  LineDone(out, CopyRin(at, rin));
}

// A child's or grandchild's line: `label`, the sex in brackets, the person.
void PutChildLine(LineOutput& out, Database& database, std::string_view label,
                  const IndividualRecord& child, int32_t rin) {
  char* at = CopyText(LineRoom(out), label);
  *at++ = child.sex;
  at = CopyText(at, ") ");
  at = CopyFullName(at, database, child);
  LineDone(out, CopyRin(at, rin));
}

// A line of a parent or spouse after `label`: read and named as
// PutPersonLine names them, or kUnknownPerson for RIN 0.
void PutKnownPersonLine(LineOutput& out, WorksheetRun& run, std::string_view label,
                        int32_t rin) {
  if (rin == 0) {
    LineDone(out, CopyText(CopyText(LineRoom(out), label), kUnknownPerson));
    return;
  }
  ReadIndividual(run.database, rin, run.individual);
  PutPersonLine(out, run.database, label, run.individual, rin);
}

// A line of `indent` and the line of event `event` of `individual`.
void PutIndentedEvent(LineOutput& out, Database& database, std::string_view indent,
                      const IndividualRecord& individual, int event) {
  LineDone(out, CopyEventLine(CopyText(LineRoom(out), indent), database, individual, event));
}

// An empty line.
void PutEmptyLine(LineOutput& out) { LineDone(out, LineRoom(out)); }

// `label`, the date and " at " and the place of a marriage at `at`
// (kLineRoom); returns its end.
char* CopyMarriageDate(char* at, Database& database, std::string_view label,
                       const MarriageRecord& marriage) {
  at = CopyText(at, label);
  at = CopyDecodedDate(at, marriage.marriageDate);
  at = CopyText(at, " at ");
  return CopyPlaceText(at, database, marriage.marriagePlace);
}

// The RINs of a chain from `first` through `next` (which reads the record
// of a RIN and returns its successor), stopping at 0 or at a record that is
// already in the chain.
template <typename Next>
void FollowChain(int32_t first, Next next) {
  RefSet seen;
  for (int32_t at = first; at != 0 && InsertRef(seen, at); at = next(at)) {
  }
}

// "Father: " or "Mother: " and the parent, after an empty line.
void WriteParent(LineOutput& out, WorksheetRun& run, std::string_view label,
                 int32_t parent) {
  PutLine(out, "");
  PutKnownPersonLine(out, run, label, parent);
}

// The identification line, with its tabs to fixed columns.
void WriteIdentification(LineOutput& out, int32_t rin, char sex, std::string_view soundex,
                         std::string_view id, std::string_view today) {
  MarginTab(out);
  // The fields' texts put together in `text`: "RIN: " and the number (a
  // sign position, the digits and a blank), then each field, and the
  // column the tab after it goes to (0: none).
  char text[kLineRoom];
  static_assert(8 + 20 + 6 + 9 + 4 + 4 + 10 + 24 <= kLineRoom);
  struct Field {
    size_t end;
    int tab;
  };
  char* at = CopyText(text, "RIN:  ");
  at = std::to_chars(at, at + 12, rin).ptr;
  *at++ = ' ';
  const Field rinField{size_t(at - text), 20};
  at = CopyText(at, "Sex: ");
  *at++ = sex;
  const Field sexField{size_t(at - text), 30};
  at = CopyText(CopyText(at, "Soundex: "), soundex);
  const Field soundexField{size_t(at - text), 50};
  at = CopyText(CopyText(at, "ID: "), id);
  const Field idField{size_t(at - text), 69};
  at = CopyText(at, today.substr(0, size_t(text + sizeof text - at)));
  const Field fields[] = {rinField, sexField, soundexField, idField, {size_t(at - text), 0}};
  const std::string_view whole(text, size_t(at - text));
  // Text without control codes takes a column a byte on every destination:
  // the tabs are blanks put in place, and the line goes out in one piece,
  // unless a field runs past its tab (which takes a line end there).
  if (FirstControlCode(whole, 0, whole.size()) == whole.size()) {
    char line[kLineRoom];
    char* to = line;
    int column = OutputColumn(out);
    size_t from = 0;
    bool fits = true;
    for (const Field& field : fields) {
      to = CopyText(to, whole.substr(from, field.end - from));
      column += static_cast<int>(field.end - from);
      from = field.end;
      if (field.tab == 0) break;
      if (column > field.tab || field.tab - column > line + sizeof line - to - 64) {
        fits = false;
        break;
      }
      to = std::fill_n(to, field.tab - column, ' ');
      column = field.tab;
    }
    if (fits) {
      PutText(out, std::string_view(line, size_t(to - line)));
      EndLine(out);
      return;
    }
  }
  size_t from = 0;
  for (const Field& field : fields) {
    PutText(out, whole.substr(from, field.end - from));
    from = field.end;
    if (field.tab != 0) TabTo(out, field.tab);
  }
  EndLine(out);
}

// The next entry of a list of children whose first `used` entries are in
// use. The entries stay from worksheet to worksheet, so none is made anew:
// reading its record writes every field.
WorksheetChild& NextEntry(std::vector<WorksheetChild>& list, size_t& used) {
  if (used == list.size()) list.emplace_back();
  return list[used++];
}

// The grandchildren of one of a child's marriages, last in the chain first.
void WriteGrandchildren(LineOutput& out, WorksheetRun& run, int32_t firstChild) {
  std::vector<WorksheetChild>& grandchildren = run.scratch.grandchildren;
  size_t used = 0;
  FollowChain(firstChild, [&](int32_t rin) {
    WorksheetChild& grandchild = NextEntry(grandchildren, used);
    grandchild.rin = rin;
    ReadIndividual(run.database, rin, grandchild.record);
    return grandchild.record.nextSiblingRef;
  });
  for (size_t i = used; i-- > 0;) {
    const IndividualRecord& grandchild = grandchildren[i].record;
    BeginBlock(out);
    PutChildLine(out, run.database, "        Grandchild: (", grandchild, grandchildren[i].rin);
    PutIndentedEvent(out, run.database, "          ", grandchild, 1);
    EndBlock(out);
  }
}

// A child's marriages, each with the spouse and the grandchildren.
void WriteChildMarriages(LineOutput& out, WorksheetRun& run, const WorksheetChild& child) {
  const bool male = child.record.sex == 'M';
  RefSet seen;
  for (int32_t number = child.firstMarriage; number != 0 && InsertRef(seen, number);) {
    ReadMarriage(run.database, number, run.marriage);
    const MarriageRecord marriage = run.marriage;
    const int32_t spouse = male ? marriage.wifeRef : marriage.husbandRef;
    BeginBlock(out);
    LineDone(out, CopyMarriageDate(LineRoom(out), run.database, "    Marriage date:", marriage));
    PutKnownPersonLine(out, run, "    Spouse: ", spouse);
    EndBlock(out);
    WriteGrandchildren(out, run, marriage.firstChildRef);
    number = male ? marriage.husbandNextMarriageRef : marriage.wifeNextMarriageRef;
  }
}

// The children of one marriage, last in the chain first.
void WriteChildren(LineOutput& out, WorksheetRun& run, int32_t firstChild) {
  std::vector<WorksheetChild>& children = run.scratch.children;
  size_t used = 0;
  FollowChain(firstChild, [&](int32_t rin) {
    WorksheetChild& child = NextEntry(children, used);
    child.rin = rin;
    ReadIndividual(run.database, rin, child.record);
    const int32_t first = child.record.marriageRef;
    child.firstMarriage = first > run.settings.marriageCount ? 0 : first;
    return child.record.nextSiblingRef;
  });
  const std::string_view indent = ChildEventIndent(out);
  for (size_t i = used; i-- > 0;) {
    const WorksheetChild& entry = children[i];
    const IndividualRecord& child = entry.record;
    BeginBlock(out);
    PutEmptyLine(out);
    PutChildLine(out, run.database, "  Child: (", child, entry.rin);
    for (int event = 1; event <= 4; ++event) {
      PutIndentedEvent(out, run.database, indent, child, event);
    }
    EndBlock(out);
    if (entry.firstMarriage == 0) {
      PutBlock(out, {"    No marriage"});
    } else {
      WriteChildMarriages(out, run, entry);
    }
  }
}

// Every marriage of the individual with its spouse block and children.
void WriteMarriages(LineOutput& out, WorksheetRun& run, int32_t firstMarriage, bool male) {
  std::vector<WorksheetMarriage>& slots = run.scratch.marriages;
  size_t used = 0;  // the slots of this chain; their texts' room is kept
  FollowChain(firstMarriage, [&](int32_t number) {
    ReadMarriage(run.database, number, run.marriage);
    const MarriageRecord& m = run.marriage;
    if (used == slots.size()) slots.emplace_back();
    WorksheetMarriage& slot = slots[used++];
    slot.spouse = male ? m.wifeRef : m.husbandRef;
    slot.firstChild = m.firstChildRef;
    char line[kLineRoom];
    const char* end = CopyMarriageDate(line, run.database, "Marriage date:", m);
    slot.dateLine.assign(line, size_t(end - line));
    return male ? m.husbandNextMarriageRef : m.wifeNextMarriageRef;
  });
  for (size_t i = 0; i < used; ++i) {
    const WorksheetMarriage& slot = slots[i];
    if (slot.spouse == 0 && slot.firstChild == 0) continue;
    if (slot.spouse != 0) {
      ReadIndividual(run.database, slot.spouse, run.individual);
      BeginBlock(out);
      PutEmptyLine(out);
      LineDone(out, CopyText(LineRoom(out), slot.dateLine));
      PutPersonLine(out, run.database, "Spouse: ", run.individual, slot.spouse);
      for (int event = 1; event <= 4; ++event) {
        PutIndentedEvent(out, run.database, "  ", run.individual, event);
      }
      EndBlock(out);
    }
    if (slot.firstChild != 0) WriteChildren(out, run, slot.firstChild);
  }
}

// Everything of the worksheet after the checks, to the open output.
void WriteSheet(LineOutput& out, WorksheetRun& run, int32_t rin,
                const IndividualRecord& self) {
  const WorksheetSettings& settings = run.settings;
  MarriageRecord& marriage = run.marriage;
  WorksheetScratch& scratch = run.scratch;

  // The title, centred: it is put after room for the most blanks, which
  // go before it once its length is known.
  constexpr size_t kMostBlanks = 40;
  static_assert(kMostBlanks + 14 + kFullNameRoom <= kLineRoom);
  char titleRoom[kLineRoom];
  char* const titleStart = titleRoom + kMostBlanks;
  const char* titleEnd = CopyFullName(CopyText(titleStart, "Worksheet for "), run.database, self);
  const std::string_view title(titleStart, size_t(titleEnd - titleStart));
  const size_t blanks = size_t(std::max(0, (80 - static_cast<int>(title.size())) / 2));
  std::memset(titleStart - blanks, ' ', blanks);
  const std::string_view titleLine(titleStart - blanks, blanks + title.size());
  // The sound code of each surname, once per operation.
  std::vector<std::array<char, 4>>& codes = scratch.soundexCodes;
  const size_t surnameRef = size_t(self.surnameRef);
  if (codes.size() <= surnameRef) codes.resize(surnameRef + 1);  // zeros: not made yet
  std::array<char, 4>& code = codes[surnameRef];
  if (code[0] == 0) {
    const NameField& surname = ReadNameField(run.database, self.surnameRef);
    CopySoundexCode(std::string_view(surname.bytes, surname.length), code.data());
  }
  // Only the code of a surname without letters, "000", begins with a digit.
  const std::string_view soundex(code.data(), code[0] == '0' ? 3 : 4);
  int32_t father = 0;
  int32_t mother = 0;
  if (self.parentsMarriageRef != 0) {
    ReadMarriage(run.database, self.parentsMarriageRef, marriage);
    auto known = [&](int32_t ref) { return ref <= settings.individualCount ? ref : 0; };
    father = known(marriage.husbandRef);
    mother = known(marriage.wifeRef);
  }
  std::array<ShortText, 4>& events = scratch.events;
  for (int event = 1; event <= 4; ++event) {
    ShortText& line = events[size_t(event - 1)];
    line.size = 0;
    PutEventLine(line, run.database, self, event);
  }
  const std::string_view id =
      WithoutTrailingBlanks(std::string_view(self.idText.data(), self.idText.size()));

  // The head.
  BeginWorksheet(out, titleLine, title);
  if (scratch.today.empty()) scratch.today = TodayText(settings.fixedToday);
  WriteIdentification(out, rin, self.sex, soundex, id, scratch.today);
  WriteParent(out, run, "Father: ", father);
  WriteParent(out, run, "Mother: ", mother);
  PutLine(out, "");
  for (const ShortText& line : events) PutLine(out, TextOf(line));
  EndHead(out, kHeadLines);

  if (self.marriageRef != 0 && self.marriageRef <= settings.marriageCount) {
    WriteMarriages(out, run, self.marriageRef, self.sex == 'M');
  } else {
    PutBlock(out, {"  No marriage"});
  }
  if (settings.printNotes) WriteNotes(out, run.database, self.notesRef, scratch.noteLine);
  EndWorksheet(out);
}

}  // namespace

void WriteNotesHeading(LineOutput& out) {
  PutLine(out, "");
  PutLine(out, "NOTES:");
  CountLines(out, 2);
}

void WriteNotes(LineOutput& out, Database& database, int32_t notesRef, std::string& room) {
  WriteNotesHeading(out);
  if (notesRef == 0) return;
  NoteReader reader;
  OpenNotes(reader, database, notesRef);
  std::string_view line;
  while (NextNoteView(reader, room, line)) {
    PutLine(out, line);
    CountLines(out, 1);
  }
}

SheetOutcome WriteWorksheet(Database& database, const WorksheetSettings& settings,
                            const SheetDestination& destination, int32_t rin,
                            WorksheetScratch& scratch) {
  if (rin == 0) return {SheetResult::kNothing, std::nullopt};
  if (rin < 0 || rin > settings.individualCount) {
    return {SheetResult::kNotInDatabase, std::nullopt};
  }
  WorksheetRun run{settings, database, scratch.individual, scratch.marriage, scratch};
  try {
    ReadIndividual(run.database, rin, scratch.individual);
  } catch (const RunError& error) {
    return {SheetResult::kFailed, error};
  }
  if (scratch.individual.sex == 'D') return {SheetResult::kDeleted, std::nullopt};
  const IndividualRecord self = scratch.individual;

  return WriteToDestination(database, settings, destination,
                            [&](LineOutput& out) { WriteSheet(out, run, rin, self); });
}

}  // namespace brisvane
