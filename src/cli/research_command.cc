#include "cli/research_command.h"

#include <optional>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "console/console.h"
#include "base/runerror.h"
#include "base/text.h"
#include "files/dos_file.h"
#include "paf/dates.h"
#include "paf/living.h"
#include "paf/records.h"
#include "research/accepted.h"
#include "research/check.h"
#include "research/end_of_line.h"
#include "research/missing.h"
#include "files/replacement.h"

namespace brisvane {
namespace {

// The report's text gathered and written to standard output in pieces.
struct ReportOutput {
  static constexpr size_t kPiece = 256 * 1024;
  DosFile file;
  std::string text;
};

void Flush(ReportOutput& out) {
  WriteAll(out.file, out.text);
  out.text.clear();
}

// The size is tested after the line is added, so a piece can exceed kPiece by part of a line but
// never splits one.
void PutLine(ReportOutput& out, std::string_view line) {
  out.text += line;
  out.text += '\n';
  if (out.text.size() >= ReportOutput::kPiece) Flush(out);
}

// Writes the lines that `put` gives to standard output; false, with the
// reason said, when that fails.
template <typename Put>
bool WriteReport(Put put) {
  try {
    ReportOutput out{OpenStandardOutput(), {}};
    put(out);
    // Sends what is left below kPiece, which for a short report is all of it; inside the try, so
    // that a failure here is reported too.
    Flush(out);
  } catch (const RunError& error) {
    const std::string reason = FailureText(error);
    Complain(reason.rfind("standard output:", 0) == 0 ? reason : "standard output: " + reason);
    return false;
  }
  return true;
}

// Says that each RIN of a set that is not an individual of the database
// is none; true when there was one.
bool NotPeople(const std::vector<int32_t>& refused) {
  for (int32_t rin : refused) {
    Complain("RIN " + std::to_string(rin) + ": deleted or not in the database; no set of it");
  }
  return !refused.empty();
}

// Writes a RIN list to `name` when one is named, through the write gate of
// the database at `location`; false, with the reason said, when that fails.
bool WriteRinList(const DatabaseLocation& location, const std::string& name,
                  const std::string& text) {
  if (name.empty()) return true;
  try {
    ReplaceFile(DatabaseWriteGate(location.drives, location.dir, location.gedcomFile), name, text);
  } catch (const RunError& error) {
    const std::string reason = FailureText(error);
    Complain(reason.rfind(name + ":", 0) == 0 ? reason : name + ": " + reason);
    return false;
  }
  return true;
}

// The database that `line` names, found and opened, for a mode that
// writes standard output and may write the RIN list `--rin-list-out`:
// false, with the reason said, when it cannot be, or when either output is
// a file of the database.
bool OpenListDatabase(const CommandLine& line, const DriveMap& drives,
                      DatabaseLocation& location, Database& database) {
  if (!CommandLineLocation(drives, line.operands.at(0), location)) return false;
  if (OutputIsDatabaseFile(location, "") ||
      (!line.rinListOut.empty() && OutputIsDatabaseFile(location, line.rinListOut))) {
    return false;
  }
  return OpenCommandLineDatabase(line.operands.at(0), location, database);
}

}  // namespace

int RunCheck(const CommandLine& line, const Environment& environment) {
  DatabaseLocation location;
  if (!CommandLineLocation(environment.drives, line.operands.at(0), location)) return 2;
  if (OutputIsDatabaseFile(location, "")) return 2;
  std::string accepted;
  if (!line.accepted.empty()) {
    try {
      accepted = ReadWholeFile(location.drives, line.accepted);
    } catch (const RunError& error) {
      Complain(FailureText(error));
      return 2;
    }
  }
  Database database;
  GedcomReading reading;
  if (!OpenCommandLineDatabase(line.operands.at(0), location, database, &reading)) return 2;
  CheckReport report;
  std::vector<int32_t> refused;
  try {
    report = CheckDatabase(std::move(database), CheckOptions{line.sets}, refused);
    if (!location.gedcomFile.empty()) {
      AddGedcomReading(report, reading, ShownName(line.operands.at(0)));
    }
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  if (NotPeople(refused)) return 2;
  if (!line.accepted.empty()) ApplyAccepted(report, accepted, ShownName(line.accepted));
  const bool tsv = line.format == "tsv";
  bool written = WriteReport([&](ReportOutput& out) {
    if (tsv) PutLine(out, TsvHeader());
    for (const std::string& said : report.preface) {
      if (!tsv) PutLine(out, said);
    }
    for (const CheckLine& checked : report.lines) {
      if (tsv) {
        PutLine(out, TsvRow(report, checked));
      } else {
        PutLine(out, LineText(report, checked));
      }
    }
    for (const std::string& stale : report.stale) {
      PutLine(out, (tsv ? "stale\t\t\t\t" : "stale: ") + stale);
    }
    if (!tsv) PutLine(out, SummaryLine(report));
  });
  return written ? CheckStatus(report) : 2;
}

int RunMissing(const CommandLine& line, const Environment& environment) {
  std::vector<int32_t> rins;
  for (size_t i = 1; i < line.operands.size(); ++i) {
    int32_t rin = 0;
    if (!ParseNumberLine(line.operands[i], rin) || rin <= 0) {
      Complain("\"" + line.operands[i] + "\": not a RIN");
      return 2;
    }
    rins.push_back(rin);
  }
  int32_t limit = -1;
  if (!line.limit.empty() && (!ParseNumberLine(line.limit, limit) || limit < 0)) {
    Complain("--limit takes a number of rows, not " + line.limit);
    return 2;
  }
  DatabaseLocation location;
  Database database;
  if (!OpenListDatabase(line, environment.drives, location, database)) return 2;
  MissingOptions options;
  options.rins = rins;
  options.sets = line.sets;
  options.countLiving = line.countLiving;
  options.place = Utf8ToCp437(line.place);
  options.today = TodayKey(environment.today);
  MissingListRun list;
  try {
    list = StartResearchList(std::move(database), options);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  const std::vector<int32_t>& skipped = list.skipped;
  for (int32_t rin : skipped) {
    Complain("RIN " + std::to_string(rin) + ": deleted or not in the database; skipped");
  }
  if (limit >= 0 && list.order.size() > size_t(limit)) list.order.resize(size_t(limit));
  if (!line.rinListOut.empty()) {
    std::vector<int32_t> listed;
    for (const MissingKey& key : list.order) listed.push_back(key.rin);
    if (!WriteRinList(location, line.rinListOut, RinListText(listed))) return 2;
  }
  const bool tsv = line.format == "tsv";
  // A row's texts are made as it is written; a read that fails then (the
  // files were read once already) ends the report where it stands.
  std::optional<RunError> failed;
  bool written = WriteReport([&](ReportOutput& out) {
    PutLine(out, tsv ? MissingTsvHeader() : MissingHeader(list.living, TodayText(environment.today), line.countLiving));
    for (size_t i = 0; i < list.order.size(); ++i) {
      const MissingRow* row = nullptr;
      try {
        row = &MissingRowAt(list, i);
      } catch (const RunError& error) {
        failed = error;
        return;
      }
      if (tsv) {
        PutLine(out, MissingTsvRow(*row));
      } else {
        AppendMissingLine(out.text, *row);
        PutLine(out, "");
      }
    }
  });
  if (failed) {
    Complain(FailureText(*failed));
    return 2;
  }
  if (!written) return 2;
  return skipped.empty() ? 0 : 1;
}

}  // namespace brisvane

namespace brisvane {

int RunEndOfLine(const CommandLine& line, const Environment& environment) {
  int32_t rin = 0;
  if (!ParseNumberLine(line.endOfLine, rin) || rin <= 0) {
    Complain("--end-of-line takes a RIN, not " + line.endOfLine);
    return 2;
  }
  DatabaseLocation location;
  Database database;
  if (!OpenListDatabase(line, environment.drives, location, database)) return 2;
  std::vector<EndOfLineRow> rows;
  bool found = false;
  try {
    rows = EndOfLineList(std::move(database), rin, found);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  if (!found) {
    Complain("RIN " + std::to_string(rin) + ": deleted or not in the database");
    return 2;
  }
  if (!WriteRinList(location, line.rinListOut, EndOfLineRins(rows))) return 2;
  const bool tsv = line.format == "tsv";
  const bool written = WriteReport([&](ReportOutput& out) {
    if (tsv) PutLine(out, EndOfLineTsvHeader());
    for (const EndOfLineRow& row : rows) {
      PutLine(out, tsv ? EndOfLineTsvRow(row) : EndOfLineText(row));
    }
  });
  return written ? 0 : 2;
}

}  // namespace brisvane
