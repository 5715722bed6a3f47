#include "research/check.h"

#include <utility>
#include <algorithm>

#include "base/runerror.h"
#include "paf/family_links.h"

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
  const std::string name(DatabaseFileName(file));
  int32_t count = 0;
  try {
    count = ReadRecordCount(database, file);
  } catch (const RunError& error) {
    if (file != kNotesFile || error.number != kErrInputPastEnd) throw;
    Report(problems, DamageKind::kCount, file, 0, name + ": its header is shorter than 21 bytes",
           ProblemCost::kLost);
    return;
  }
  const size_t length = kLengths[file];
  const uint64_t size = DataFileOf(database, file).size;
  const int64_t whole = std::max<int64_t>(int64_t(size / length) - 1, 0);
  if (size % length != 0 && size > length) {
    Report(problems, DamageKind::kCount, file, int32_t(whole + 1),
           name + ": its last record, " + std::to_string(whole + 1) + ", is cut short: " +
               std::to_string(size % length) + " of its " + std::to_string(length) + " bytes",
           ProblemCost::kLost);
  }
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

// The name references of the individuals and marriages.
void CheckNameReferences(const DatabaseImage& image, const FamilyLinks& links,
                         DataProblems& problems) {
  static constexpr const char* kPlaces[4] = {"the birth place", "the christening place",
                                             "the death place", "the burial place"};
  for (int32_t rin = 1; rin <= IndividualsHeld(image); ++rin) {
    if (!links.individualWritten[size_t(rin)]) continue;
    const IndividualRecord& p = image.individuals[size_t(rin)];
    const std::pair<int32_t, const char*> names[5] = {{p.given1Ref, "given name 1"},
                                                      {p.given2Ref, "given name 2"},
                                                      {p.given3Ref, "given name 3"},
                                                      {p.surnameRef, "the surname"},
                                                      {p.titleRef, "the title"}};
    for (const auto& [ref, what] : names) {
      if (!NameInFile(image, ref)) NameReachable(image, problems, kIndividualsFile, rin, what, 0, ref);
    }
    const int32_t (*places[4])[4] = {&p.birthPlace, &p.christeningPlace, &p.deathPlace,
                                     &p.burialPlace};
    for (int event = 0; event < 4; ++event) {
      for (int part = 0; part < 4; ++part) {
        const int32_t ref = (*places[event])[part];
        if (NameInFile(image, ref)) continue;
        NameReachable(image, problems, kIndividualsFile, rin, kPlaces[event], part + 1, ref);
      }
    }
  }
  for (int32_t m = 1; m <= MarriagesHeld(image); ++m) {
    if (!links.familyWritten[size_t(m)]) continue;
    for (int part = 0; part < 4; ++part) {
      NameReachable(image, problems, kMarriagesFile, m, "the place", part + 1,
                    image.marriages[size_t(m)].marriagePlace[part]);
    }
  }
}

// The notes chains of the individuals.
void CheckNotes(DatabaseImage& image, const FamilyLinks& links, DataProblems& problems) {
  for (int32_t rin = 1; rin <= IndividualsHeld(image); ++rin) {
    const int32_t notesRef = image.individuals[size_t(rin)].notesRef;
    if (!links.individualWritten[size_t(rin)] || notesRef == 0) continue;
    if (!image.haveNotes) {
      Report(problems, DamageKind::kNotes, kNotesFile, 0,
             "NOTES2.DAT is missing, but RIN " + std::to_string(rin) + " has notes",
             ProblemCost::kLost);
      return;
    }
    CheckNotesChain(image, problems, rin, notesRef);
  }
}

// The name tree from node 1: each node reached once, each child within the
// file.
void CheckNameTree(DatabaseImage& image, DataProblems& problems) {
  if (image.nameRecords < 2) return;
  FileImage& names = DataFileOf(image.database, kNamesFile);
  RefSet met;
  InsertRef(met, 1);
  std::vector<int32_t> pending = {1};
  while (!pending.empty()) {
    const int32_t node = pending.back();
    pending.pop_back();
    uint8_t bytes[kNameRecordLength];
    ReadImageRecord(names, node, kNameRecordLength, bytes);
    const std::string head = "NAME2.DAT: node " + std::to_string(node) + ": its ";
    for (const auto& [side, at] : {std::pair{"left", 0}, std::pair{"right", 19}}) {
      const int32_t child = DecodeReference(bytes + at);
      if (child == 0) continue;
      if (!NameInFile(image, child)) {
        Report(problems, DamageKind::kReference, kNamesFile, node,
               head + side + " branch refers to node " + std::to_string(child) +
                   ", beyond the end of the file",
               ProblemCost::kLost);
      } else if (!InsertRef(met, child)) {
        Report(problems, DamageKind::kLoop, kNamesFile, node,
               head + side + " branch leads back to node " + std::to_string(child) +
                   ", already in the tree",
               ProblemCost::kLost);
      } else {
        pending.push_back(child);
      }
    }
  }
}

CheckReport Assemble(const DataProblems& problems, std::vector<CheckLine> warnings) {
  CheckReport report;
  report.lines = std::move(warnings);
  for (const DataProblem& problem : problems.list) {
    report.lines.push_back({false, int(problem.kind), problem.file, problem.record, problem.text});
  }
  std::stable_sort(report.lines.begin(), report.lines.end(),
                   [](const CheckLine& a, const CheckLine& b) {
                     if (a.file != b.file) return a.file < b.file;
                     if (a.record != b.record) return a.record < b.record;
                     return a.warning < b.warning;  // damage first
                   });
  for (const CheckLine& line : report.lines) {
    ++report.counts[size_t(line.kind)];
    ++(line.warning ? report.warnings : report.damage);
  }
  return report;
}

}  // namespace

static_assert(int(DamageKind::kNotes) + 1 == kDamageKinds, "one name for each kind of damage");

const char* CheckKindName(int kind) {
  static const char* const kNames[kDamageKinds] = {"size", "reference", "deleted", "link",
                                                   "loop", "name",      "notes"};
  if (kind < kDamageKinds) return kNames[kind];
  return DateRuleName(DateRule(kind - kDamageKinds));
}

// The files among INDIV2.DAT, MARR2.DAT and NAME2.DAT whose header is cut
// short, each a line: a database that cannot be read any further.
CheckReport ShortHeaders(Database& database) {
  DataProblems problems;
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
  DataProblems problems;
  DatabaseImage image;
  const std::string dir = database.dir;
  try {
    image = ReadDatabaseImage(std::move(database), problems);
  } catch (const RunError& error) {
    if (error.number != kErrInputPastEnd) throw;
    // Nothing past the headers can be read: each of them is looked at
    // again, on its own.
    Database again = OpenDatabase(dir);
    return ShortHeaders(again);
  }
  // The reader's own count lines are replaced by the fuller ones here.
  problems = {};
  for (DatabaseFile file : {kIndividualsFile, kMarriagesFile, kNamesFile, kNotesFile}) {
    if (file != kNotesFile || image.haveNotes) CheckFileSize(image.database, problems, file);
  }
  const FamilyLinks links = LinkFamilies(image, problems);
  CheckNameReferences(image, links, problems);
  CheckNotes(image, links, problems);
  CheckNameTree(image, problems);
  return Assemble(problems, CheckDates(image, links));
}

int CheckStatus(const CheckReport& report) {
  if (report.damage > 0) return 3;
  return report.warnings > 0 ? 1 : 0;
}

std::string SummaryLine(const CheckReport& report) {
  std::string text = "Summary: damage " + std::to_string(report.damage);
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
  return text;
}

std::string TsvHeader() { return "severity\tkind\tfile\trecord\tproblem"; }

std::string TsvRow(const CheckLine& line) {
  std::string text = line.text;
  std::replace(text.begin(), text.end(), '\t', ' ');
  return std::string(line.warning ? "warning" : "damage") + "\t" + CheckKindName(line.kind) +
         "\t" + std::string(DatabaseFileName(line.file)) + "\t" + std::to_string(line.record) +
         "\t" + text;
}

}  // namespace brisvane
