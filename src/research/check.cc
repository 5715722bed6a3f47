/*
 * Checks a database in one pass over its records followed by checks in memory, and turns the
 * findings into a sorted report that can be counted, narrowed to a set of people and printed.
 * CheckDatabase has ReadForCheck fill a CheckedDatabase, which the later steps share. LinkFamilies
 * must come before the notes, date, family and set steps, since they take its links. Damage
 * gathers in DataProblems and warnings in CheckLines until Assemble merges them. Lines point into
 * one text buffer by offset, so lines may be sorted or dropped freely, but text put in front of
 * the buffer means shifting them.
 */
#include "research/check.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include "base/runerror.h"
#include "files/dos_paths.h"
#include "paf/family_links.h"
#include "base/text.h"
#include "paf/names.h"
#include "research/family_rules.h"
#include "worksheet/soundex.h"

namespace brisvane {
namespace {

// The record length of each data file and what its records are called, by
// DatabaseFile.
constexpr size_t kLengths[4] = {kIndividualRecordLength, kMarriageRecordLength,
                                kNameRecordLength, kNoteRecordLength};
constexpr const char* kRecordsCalled[4] = {"individuals", "marriages", "name nodes",
                                           "notes records"};

std::string Count(int64_t n, const char* what) { return std::to_string(n) + " " + what; }

// A data file's header count against its size: the records it holds, a
// last record cut short, the records beyond the count.
void CheckFileSize(Database& database, DataProblems& problems, DatabaseFile file) {
  // Reports under record 0 are about the file as a whole and sort before those of its records; the
  // cut-short line carries the number of the record it is about.
  const std::string name(DatabaseFileName(file));
  int32_t count = 0;
  try {
    count = ReadStoredCount(database, file);
  } catch (const RunError& error) {
    // Only the notes file may fail here with a short header and still leave a report. For the
    // other files, and for other errors, the exception goes on to the caller.
    if (file != kNotesFile || error.number != kErrInputPastEnd) throw;
    Report(problems, DamageKind::kCount, file, 0, name + ": its header is shorter than 21 bytes",
           ProblemCost::kLost);
    return;
  }
  const size_t length = kLengths[file];
  ReportBeyondFormat(database, problems, file, length, count);
  const uint64_t size = DataFileOf(database, file).size;
  // The header takes up the space of record 0, so one is taken off the quotient. With 92-byte
  // records, a file of 410 bytes gives 410 / 92 = 4, hence 3 whole records, and 410 % 92 = 42
  // bytes of record 4. A file shorter than one record would give -1, which max turns into 0.
  const int64_t whole = std::max<int64_t>(int64_t(size / length) - 1, 0);
  // A file no longer than one record holds at most its header, so an odd size there is no sign of
  // a cut record.
  if (size % length != 0 && size > length) {
    Report(problems, DamageKind::kCount, file, int32_t(whole + 1),
           name + ": its last record, " + std::to_string(whole + 1) + ", is cut short: " +
               std::to_string(size % length) + " of its " + std::to_string(length) + " bytes",
           ProblemCost::kLost);
  }
  // A cut record is not among the whole ones, so a file that lost the end of its last record gets
  // two lines: this one and the one above. Equal numbers give none.
  if (count > whole) {
    Report(problems, DamageKind::kCount, file, 0,
           name + " counts " + Count(count, kRecordsCalled[file]) + " but holds " +
               std::to_string(whole) + " whole",
           ProblemCost::kLost);
  } else if (count < whole) {
    Report(problems, DamageKind::kCount, file, 0,
           name + " holds " + Count(whole, kRecordsCalled[file]) + ", " +
               std::to_string(whole - count) + " beyond its count of " + std::to_string(count),
           ProblemCost::kLost);
  }
}

// What the check keeps of a database: the link fields and the dates of the
// records, each individual's first notes record, the next-record word of
// each notes record, and the name references that lie beyond NAME2.DAT.
struct CheckedDatabase {
  // Owned here, so the later steps can still read name and notes records after the first pass.
  Database database;
  LinkRecords records;
  DateRecords dates;
  std::vector<uint16_t> notesRefs;  // by RIN
  // Empty until CheckNotes fills it, which it does only when an individual written has notes and
  // NOTES2.DAT exists.
  std::vector<uint16_t> nextNotes;  // by notes record
  // One more than the highest record number, since slot 0 is counted: a reference is within the
  // file when it is below this. The same holds for noteRecords.
  int64_t nameRecords = 0;
  int64_t noteRecords = 0;
  bool haveNotes = false;
  // Kept apart because name references are checked during the first pass, before the problems of
  // the links are known; CheckDatabase appends them afterwards.
  DataProblems nameProblems;
  std::vector<PersonNames> names;  // by RIN
  std::vector<std::pair<int32_t, int32_t>> nameRefs;  // by RIN: given name 1, surname
};

// The text of name record `ref`, empty when it lies beyond NAME2.DAT.
std::string NameOf(CheckedDatabase& checked, int32_t ref) {
  // Reference 0 stands for no name, so it gives the empty text without a read.
  if (ref <= 0 || ref >= checked.nameRecords) return "";
  return ReadNameText(checked.database, ref);
}

// The name references of an individual written.
void CheckNameReferences(CheckedDatabase& checked, int32_t rin, const IndividualRecord& p) {
  static constexpr const char* kPlaces[4] = {"the birth place", "the christening place",
                                             "the death place", "the burial place"};
  const std::pair<int32_t, const char*> names[5] = {{p.given1Ref, "given name 1"},
                                                    {p.given2Ref, "given name 2"},
                                                    {p.given3Ref, "given name 3"},
                                                    {p.surnameRef, "the surname"},
                                                    {p.titleRef, "the title"}};
  for (const auto& [ref, what] : names) {
    // Most references are good, so NameReachable is called only for one at or past the end.
    // Reference 0, no name, passes here as well.
    if (ref < checked.nameRecords) continue;
    NameReachable(checked.nameRecords, checked.nameProblems, kIndividualsFile, rin, what, 0, ref);
  }
  // Pointers to the four arrays of the record, in the order of kPlaces, so that one loop serves
  // all the events.
  const int32_t (*places[4])[4] = {&p.birthPlace, &p.christeningPlace, &p.deathPlace,
                                   &p.burialPlace};
  for (int event = 0; event < 4; ++event) {
    for (int part = 0; part < 4; ++part) {
      if ((*places[event])[part] < checked.nameRecords) continue;
      NameReachable(checked.nameRecords, checked.nameProblems, kIndividualsFile, rin,
                    kPlaces[event], part + 1, (*places[event])[part]);
    }
  }
}

// The first given name's number and the surname's Soundex code of each
// individual written, each name record looked up once; a given name's
// number is the same for the same text.
void LookUpNames(CheckedDatabase& checked) {
  // Indexed by name record: -1 is not yet looked up, 0 is an empty text, and 1 upwards are numbers
  // given out. There is at least one slot even when no name record exists.
  std::vector<int32_t> givenNumbers(size_t(std::max<int64_t>(checked.nameRecords, 1)), -1);
  std::vector<std::array<char, 4>> codes(givenNumbers.size());
  std::vector<bool> coded(givenNumbers.size(), false);
  std::unordered_map<std::string, int32_t> numbered;
  for (size_t n = 1; n < checked.names.size(); ++n) {
    const auto [given, surname] = checked.nameRefs[n];
    // Without a usable first given name the individual keeps the initial values for both the
    // number and the code. Deleted individuals end here too, as their references were left at 0.
    if (given <= 0 || given >= checked.nameRecords) continue;
    // A reference into the vector, so the number found below is also remembered for the next
    // individual with this name record. The vector must not grow while it is held.
    int32_t& number = givenNumbers[size_t(given)];
    if (number < 0) {
      const std::string text = UpperAZ(NameOf(checked, given));
      // The size is read before emplace adds anything, so the first text gets 1 and the next new
      // one 2. If a third record repeats the first text, 3 is offered but emplace keeps the stored
      // 1, and both records compare as equal.
      number = text.empty() ? 0 : numbered.emplace(text, int32_t(numbered.size()) + 1).first->second;
    }
    checked.names[n].given = number;
    // Surname 0 is let through: NameOf gives an empty text for it, and slot 0 holds the code of
    // that text for all who have no surname.
    if (surname < 0 || surname >= checked.nameRecords) continue;
    if (!coded[size_t(surname)]) {
      const std::string name = NameOf(checked, surname);
      CopySoundexCode(name, codes[size_t(surname)].data());
      coded[size_t(surname)] = true;
    }
    checked.names[n].soundex = codes[size_t(surname)];
  }
}

// Reads the individuals and marriages once, front to back, keeping their
// link fields and dates and checking their name references on the way.
CheckedDatabase ReadForCheck(Database open) {
  // The database is moved into the result first and the reference taken from there, so the
  // callbacks below and the later checks work on the same open files.
  CheckedDatabase checked;
  checked.database = std::move(open);
  Database& database = checked.database;
  // Must be known before the records are read, because the callbacks compare each name reference
  // with it.
  checked.nameRecords = RecordsIn(database, kNamesFile, kNameRecordLength);
  ReadLinkRecords(
      database, checked.records,
      [&](int64_t people, int64_t families) {
        // One slot more than there are records, so that a RIN or marriage number is the index
        // itself; slot 0 stays unused.
        checked.dates.individuals.resize(size_t(people) + 1);
        checked.notesRefs.resize(size_t(people) + 1);
        checked.names.resize(size_t(people) + 1);
        checked.nameRefs.resize(size_t(people) + 1);
        checked.dates.marriages.resize(size_t(families) + 1);
      },
      [&](int64_t n, const IndividualRecord& person) {
        checked.dates.individuals[size_t(n)] = {person.birthDate, person.christeningDate,
                                                person.deathDate, person.burialDate};
        // Stored before the test for a deleted record, so a deleted individual can have a notes
        // reference here. CheckNotes therefore also asks individualWritten.
        checked.notesRefs[size_t(n)] = uint16_t(person.notesRef);
        // The names and places of a deleted individual are not checked, and its entries in
        // nameRefs and names keep their initial values.
        if (person.sex == 'D') return;
        CheckNameReferences(checked, int32_t(n), person);
        checked.nameRefs[size_t(n)] = {person.given1Ref, person.surnameRef};
        std::copy(person.birthPlace, person.birthPlace + 4, checked.names[size_t(n)].birthPlace);
      },
      [&](int64_t n, const MarriageRecord& marriage) {
        checked.dates.marriages[size_t(n)] = marriage.marriageDate;
        // A marriage with neither husband nor wife keeps its date, but its place references are
        // not checked.
        if (marriage.husbandRef == 0 && marriage.wifeRef == 0) return;
        for (int part = 0; part < 4; ++part) {
          NameReachable(checked.nameRecords, checked.nameProblems, kMarriagesFile, int32_t(n),
                        "the place", part + 1, marriage.marriagePlace[part]);
        }
      });
  // Waits until all individuals are read, since it works from the nameRefs collected above, and
  // runs once for the whole file so that each name record is read once however many people share
  // it.
  LookUpNames(checked);
  if (HasDataFile(database, kNotesFile)) {
    checked.noteRecords = RecordsIn(database, kNotesFile, kNoteRecordLength);
    checked.haveNotes = true;
  }
  return checked;
}

// The notes chains of the individuals written, NOTES2.DAT read once for
// them.
void CheckNotes(CheckedDatabase& checked, const FamilyLinks& links, DataProblems& problems) {
  const int32_t people = IndividualsHeld(checked.records);
  // Looks for one individual with notes first: without any, NOTES2.DAT is neither read nor
  // reported as missing.
  bool any = false;
  for (int32_t rin = 1; rin <= people && !any; ++rin) {
    any = links.individualWritten[size_t(rin)] && checked.notesRefs[size_t(rin)] != 0;
  }
  if (!any) return;
  if (checked.haveNotes) {
    std::vector<uint8_t> block;
    // Sized by record number, with slot 0 unused. Holding all the next-record words in memory lets
    // chains jump about without reading the file again.
    checked.nextNotes.resize(size_t(checked.noteRecords));
    VisitRecords(checked.database, kNotesFile, kNoteRecordLength, 1, checked.noteRecords - 1,
                 block, [&](int64_t n, const uint8_t* bytes) {
                   checked.nextNotes[size_t(n)] = uint16_t(DecodeReference(bytes));
                 });
  }
  for (int32_t rin = 1; rin <= people; ++rin) {
    const int32_t notesRef = checked.notesRefs[size_t(rin)];
    if (!links.individualWritten[size_t(rin)] || notesRef == 0) continue;
    if (!checked.haveNotes) {
      Report(problems, DamageKind::kNotes, kNotesFile, 0,
             "NOTES2.DAT is missing, but RIN " + std::to_string(rin) + " has notes",
             ProblemCost::kLost);
      // One line for the first RIN with notes says it all; going on would repeat it for each of
      // the others.
      return;
    }
    // The lambda has no range check of its own, so it may be asked only for records below
    // noteRecords, which is why that bound is passed along. With record 1 leading to 2 and 2 back
    // to 1, the chain is reported as looping back to record 1.
    CheckNotesChain(checked.noteRecords, problems, rin, notesRef,
                    [&](int32_t ref) { return int32_t(checked.nextNotes[size_t(ref)]); });
  }
}

// The name tree from node 1: each node reached once, each child within the
// file.
void CheckNameTree(CheckedDatabase& checked, DataProblems& problems) {
  // Slot 0 is the header, so fewer than two records means there is no node 1 to start from.
  if (checked.nameRecords < 2) return;
  FileImage& names = DataFileOf(checked.database, kNamesFile);
  RefSet met;
  // The root counts as met from the start; otherwise a branch back to node 1 would be followed
  // once more before it was noticed.
  InsertRef(met, 1);
  // A list of nodes to visit in place of recursion: a tree that has degenerated into one long
  // branch would otherwise nest as deep as the file has nodes.
  std::vector<int32_t> pending = {1};
  while (!pending.empty()) {
    const int32_t node = pending.back();
    pending.pop_back();
    uint8_t bytes[kNameRecordLength];
    ReadImageRecord(names, node, kNameRecordLength, bytes);
    const std::string head = "NAME2.DAT: node " + std::to_string(node) + ": its ";
    // The two branch words are the first and the last two bytes of the 21-byte record. Node 1
    // starts at byte 21 of the file, so its right branch lies at byte 21 + 19 = 40.
    for (const auto& [side, at] : {std::pair{"left", 0}, std::pair{"right", 19}}) {
      const int32_t child = DecodeReference(bytes + at);
      if (child == 0) continue;
      if (child < 0 || child >= checked.nameRecords) {
        Report(problems, DamageKind::kReference, kNamesFile, node,
               head + side + " branch refers to node " + std::to_string(child) +
                   ", beyond the end of the file",
               ProblemCost::kLost);
      } else if (!InsertRef(met, child)) {
        // InsertRef fails for a node met before, be it an ancestor or one that another branch
        // already reached. It is not visited again, so the walk ends even on a looping tree.
        Report(problems, DamageKind::kLoop, kNamesFile, node,
               head + side + " branch leads back to node " + std::to_string(child) +
                   ", already in the tree",
               ProblemCost::kLost);
      } else {
        // Only a child just added to the set gets here, so no node is pending twice and the reads
        // cannot exceed the nodes in the file.
        pending.push_back(child);
      }
    }
  }
}

// Joins damage and warnings into one report. The damage is appended behind the warnings already in
// the buffer; the sort then puts the lines in order while the text stays where it is.
CheckReport Assemble(const DataProblems& problems, CheckLines found) {
  for (const DataProblem& problem : problems.list) {
    AddLine(found, false, int(problem.kind), problem.file, problem.record, problem.text);
  }
  CheckReport report;
  report.text = std::move(found.text);
  report.lines = std::move(found.lines);
  // Stable, so lines equal in file, record and severity keep the order in which the checks
  // reported them. A warning on INDIV2.DAT record 3 comes before damage on MARR2.DAT record 1,
  // because severity decides only within one record.
  std::stable_sort(report.lines.begin(), report.lines.end(),
                   [](const CheckLine& a, const CheckLine& b) {
                     if (a.file != b.file) return a.file < b.file;
                     if (a.record != b.record) return a.record < b.record;
                     return a.warning < b.warning;  // damage first
                   });
  Recount(report);
  return report;
}

// Keeps the lines of the people of `set` and of the marriages of which
// one of them is husband or wife, and those about a file as a whole.
void KeepSet(CheckReport& report, const FamilyLinks& links, const PeopleSet& set) {
  // Name nodes and notes records belong to no one person here, so their lines stay whatever the
  // set. A marriage number past the link tables has no known husband or wife, and its line is
  // dropped.
  auto kept = [&](const CheckLine& line) {
    if (line.record <= 0) return true;
    if (line.file == kIndividualsFile) return InSet(set, line.record);
    if (line.file == kMarriagesFile) {
      if (size_t(line.record) >= links.husband.size()) return false;
      return InSet(set, links.husband[size_t(line.record)]) ||
             InSet(set, links.wife[size_t(line.record)]);
    }
    return true;
  };
  // Only the lines go. Their texts remain in the buffer, so the offsets of the lines kept still
  // hold, but the counts must be made anew.
  std::erase_if(report.lines, [&](const CheckLine& line) { return !kept(line); });
  Recount(report);
}

}  // namespace

void Recount(CheckReport& report) {
  report.counts = {};
  report.damage = 0;
  report.warnings = 0;
  for (const CheckLine& line : report.lines) {
    // Damage kinds and date rules share this one array, the rules following the kinds of damage.
    ++report.counts[size_t(line.kind)];
    ++(line.warning ? report.warnings : report.damage);
  }
}

// Ties the list of names below to kLine being the last kind: a kind added after it, with
// kDamageKinds raised to match, stops the build here instead of leaving a null name.
static_assert(int(DamageKind::kLine) + 1 == kDamageKinds, "one name for each kind of damage");

const char* CheckKindName(int kind) {
  static const char* const kNames[kDamageKinds] = {"size", "reference", "deleted", "link",
                                                   "loop", "name",      "notes", "line"};
  if (kind < kDamageKinds) return kNames[kind];
  // Kinds from kDamageKinds on are date rules, counted from 0 again: kind kDamageKinds is rule 0.
  return DateRuleName(DateRule(kind - kDamageKinds));
}

// The files among INDIV2.DAT, MARR2.DAT and NAME2.DAT whose header is cut
// short, each a line: a database that cannot be read any further.
CheckReport ShortHeaders(Database& database) {
  DataProblems problems;
  // Each header is read under its own try, so one that is cut short does not keep the others from
  // being reported.
  for (DatabaseFile file : {kIndividualsFile, kMarriagesFile, kNamesFile}) {
    try {
      ReadRecordCount(database, file);
    } catch (const RunError& error) {
      if (error.number != kErrInputPastEnd) throw;
      Report(problems, DamageKind::kCount, file, 0,
             std::string(DatabaseFileName(file)) + ": its header is shorter than 21 bytes",
             ProblemCost::kLost);
    }
  }
  return Assemble(problems, {});
}

CheckReport CheckDatabase(Database database) {
  // Only needed to fill the parameter: with no sets asked for, nothing is put into it.
  std::vector<int32_t> refused;
  return CheckDatabase(std::move(database), {}, refused);
}

CheckReport CheckDatabase(Database database, const CheckOptions& options,
                          std::vector<int32_t>& refused) {
  CheckedDatabase checked;
  // Taken before the move below, after which `database` can no longer be used. It serves to open
  // the files afresh if the reading fails halfway.
  const Database reopen = ReopenDatabase(database);
  try {
    checked = ReadForCheck(std::move(database));
  } catch (const RunError& error) {
    if (error.number != kErrInputPastEnd) throw;
    // Nothing past the headers can be read: each of them is looked at
    // again, on its own.
    Database again = ReopenDatabase(reopen);
    return ShortHeaders(again);
  }
  DataProblems problems;
  for (DatabaseFile file : {kIndividualsFile, kMarriagesFile, kNamesFile, kNotesFile}) {
    if (file != kNotesFile || checked.haveNotes) CheckFileSize(checked.database, problems, file);
  }
  const FamilyLinks links = LinkFamilies(checked.records, problems);
  // Appended after the problems of the links, so for the same record the link damage is listed
  // before the name damage.
  for (const DataProblem& problem : checked.nameProblems.list) {
    Report(problems, problem.kind, problem.file, problem.record, problem.text, problem.cost);
  }
  CheckNotes(checked, links, problems);
  CheckNameTree(checked, problems);
  CheckLines warnings;
  CheckDates(checked.records, checked.dates, links, warnings);
  CheckFamilies(checked.records, checked.dates, checked.names, links, warnings);
  CheckReport report = Assemble(problems, std::move(warnings));
  // The set is applied to the finished report, not to the checks: links lead to people outside the
  // set, and a person's lines come out the same as in a full report.
  if (!options.sets.empty()) KeepSet(report, links, ChoosePeople(links, options.sets, refused));
  return report;
}

int CheckStatus(const CheckReport& report) {
  // Damage outranks warnings: a report with one of each gives 3.
  if (report.damage > 0) return 3;
  return report.warnings > 0 ? 1 : 0;
}

std::string SummaryLine(const CheckReport& report) {
  std::string text = "Summary: damage " + std::to_string(report.damage);
  // Lists the kinds from `from` up to but not including `to` that occur, in parentheses, and gives
  // nothing at all when none does, so "damage 0" stands without empty brackets.
  auto kinds = [&](int from, int to) {
    std::string list;
    for (int kind = from; kind < to; ++kind) {
      if (report.counts[size_t(kind)] == 0) continue;
      if (!list.empty()) list += ", ";
      list += std::string(CheckKindName(kind)) + " " + std::to_string(report.counts[size_t(kind)]);
    }
    return list.empty() ? list : " (" + list + ")";
  };
  text += kinds(0, kDamageKinds);
  text += ", warnings " + std::to_string(report.warnings);
  text += kinds(kDamageKinds, kCheckKinds);
  // Asks whether a list was applied, not whether it matched, so "accepted 0, stale 0" is still
  // printed for a list without effect.
  if (report.acceptedFile) {
    text += ", accepted " + std::to_string(report.accepted) + ", stale " +
            std::to_string(report.stale.size());
  }
  return text;
}

void AddGedcomReading(CheckReport& report, const GedcomReading& reading, std::string_view name) {
  // Indexed by the value of reading.charset, so the order must follow that enumeration.
  static constexpr std::string_view kCharsets[] = {"UTF-8",    "UTF-16 (little-endian)",
                                                   "UTF-16 (big-endian)", "ANSEL",
                                                   "ASCII",    "ANSI (Windows-1252)",
                                                   "IBM PC (code page 437)"};
  std::string head = std::string(name) + ": GEDCOM " +
                     (reading.version.empty() ? std::string("of no stated version") : reading.version) +
                     ", " + std::string(kCharsets[size_t(reading.charset)]) + ", " +
                     std::to_string(reading.individuals) + " individuals, " +
                     std::to_string(reading.families) + " families";
  report.preface.push_back(head);
  report.preface.push_back(reading.rinsFromFile
                               ? "RINs: each individual's own RIN"
                               : "RINs: in file order (not every individual has a RIN of its "
                                 "own, each once and in 1..32767)");
  // Each part puts a comma before itself only if something precedes it; when nothing was passed
  // over, the line is left out altogether.
  std::string passed;
  for (const auto& [tag, count] : reading.otherRecords) {
    passed += (passed.empty() ? "" : ", ") + std::to_string(count) + " " + tag;
  }
  if (reading.customTags > 0) {
    passed += (passed.empty() ? "" : ", ") + std::to_string(reading.customTags) +
              " lines of custom tags";
  }
  if (reading.otherLines > 0) {
    passed += (passed.empty() ? "" : ", ") + std::to_string(reading.otherLines) +
              " other lines of individuals and families";
  }
  if (!passed.empty()) report.preface.push_back("Passed over: " + passed);
  // A buffer of its own, so the offsets of the GEDCOM lines count from 0 and are right once its
  // text stands at the front.
  CheckLines gedcom;
  for (const GedcomDamage& damage : reading.damage) {
    // A line needs some DatabaseFile, so kIndividualsFile is filled in; TsvRow goes by the kind
    // and prints "GEDCOM". The record is the line number in the GEDCOM file.
    AddLine(gedcom, false, int(DamageKind::kLine), kIndividualsFile, damage.line,
            (damage.line > 0 ? "line " + std::to_string(damage.line) + ": " : std::string()) +
                damage.text);
  }
  const uint32_t shift = uint32_t(gedcom.text.size());
  // The text inserted in front moves the rest back: with 40 characters of GEDCOM text, a line that
  // began at 0 now begins at 40. This must precede the insertion of the GEDCOM lines, whose
  // offsets are right already.
  for (CheckLine& line : report.lines) line.start += shift;
  report.text.insert(0, gedcom.text);
  report.lines.insert(report.lines.begin(), gedcom.lines.begin(), gedcom.lines.end());
  report.counts[size_t(DamageKind::kLine)] += int(gedcom.lines.size());
  report.damage += int(gedcom.lines.size());
}

// The columns must stay in the order in which TsvRow writes them.
std::string TsvHeader() { return "severity\tkind\tfile\trecord\tproblem"; }

std::string TsvRow(const CheckReport& report, const CheckLine& line) {
  std::string text(LineText(report, line));
  // A tab inside the text would start a sixth column, so it becomes a space in this copy; the
  // report keeps its own text.
  std::replace(text.begin(), text.end(), '\t', ' ');
  const bool gedcom = line.kind == int(DamageKind::kLine);
  return std::string(line.warning ? "warning" : "damage") + "\t" + CheckKindName(line.kind) +
         "\t" + std::string(gedcom ? "GEDCOM" : DatabaseFileName(line.file)) + "\t" +
         std::to_string(line.record) +
         "\t" + text;
}

}  // namespace brisvane
