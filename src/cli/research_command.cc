#include "cli/research_command.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "base/runerror.h"
#include "base/text.h"
#include "files/dos_file.h"
#include "paf/records.h"
#include "research/check.h"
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
    Flush(out);
  } catch (const RunError& error) {
    const std::string reason = FailureText(error);
    Complain(reason.rfind("standard output:", 0) == 0 ? reason : "standard output: " + reason);
    return false;
  }
  return true;
}

}  // namespace

int RunCheck(const CommandLine& line) {
  std::string dir;
  if (!CommandLineDatabase(line.operands.at(0), dir)) return 2;
  if (OutputIsDatabaseFile(dir, "")) return 2;
  CheckReport report;
  try {
    report = CheckDatabase(OpenDatabase(dir));
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  const bool tsv = line.format == "tsv";
  bool written = WriteReport([&](ReportOutput& out) {
    if (tsv) PutLine(out, TsvHeader());
    for (const CheckLine& checked : report.lines) {
      if (tsv) {
        PutLine(out, TsvRow(report, checked));
      } else {
        PutLine(out, LineText(report, checked));
      }
    }
    if (!tsv) PutLine(out, SummaryLine(report));
  });
  return written ? CheckStatus(report) : 2;
}

int RunMissing(const CommandLine& line) {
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
  std::string dir;
  if (!CommandLineDatabase(line.operands.at(0), dir)) return 2;
  if (OutputIsDatabaseFile(dir, "") ||
      (!line.rinListOut.empty() && OutputIsDatabaseFile(dir, line.rinListOut))) {
    return 2;
  }
  std::vector<int32_t> skipped;
  std::vector<MissingRow> rows;
  try {
    rows = ResearchList(OpenDatabase(dir), rins, skipped);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  for (int32_t rin : skipped) {
    Complain("RIN " + std::to_string(rin) + ": deleted or not in the database; skipped");
  }
  if (limit >= 0 && rows.size() > size_t(limit)) rows.resize(size_t(limit));
  if (!line.rinListOut.empty()) {
    try {
      ReplaceFile(DatabaseWriteGate(dir), line.rinListOut, RinListText(rows));
    } catch (const RunError& error) {
      const std::string reason = FailureText(error);
      Complain(reason.rfind(line.rinListOut + ":", 0) == 0 ? reason
                                                          : line.rinListOut + ": " + reason);
      return 2;
    }
  }
  const bool tsv = line.format == "tsv";
  bool written = WriteReport([&](ReportOutput& out) {
    if (tsv) PutLine(out, MissingTsvHeader());
    for (const MissingRow& row : rows) PutLine(out, tsv ? MissingTsvRow(row) : MissingLine(row));
  });
  if (!written) return 2;
  return skipped.empty() ? 0 : 1;
}

}  // namespace brisvane
