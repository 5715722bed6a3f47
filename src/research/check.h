// The database check: every damage of a database's structure and every
// implausible date, in file order, with a count of each kind. The damage:
// header counts against the file sizes, records beyond a count or cut
// short, references out of range or to deleted records, links that their
// two ends disagree on, chains that loop (the sibling, marriage and notes
// chains, the name tree) and notes chains that run past the file. The
// warnings: the rules of research/date_rules.h and research/family_rules.h.
// Nothing is written to the database; INDIV2.DAT, MARR2.DAT and NOTES2.DAT
// are read once, front to back, NAME2.DAT as the name tree leads and then
// each first given name and surname once; no more of a record is kept than
// the links, the dates, those two names and the birth place.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gedread/ged_database.h"
#include "paf/database_image.h"
#include "paf/people_set.h"
#include "research/date_rules.h"

namespace brisvane {

// The report: its lines in file order (INDIV2.DAT, MARR2.DAT, NAME2.DAT,
// NOTES2.DAT, each by record number, a header's lines first), their texts
// in one buffer, and the number of lines of each kind.
struct CheckReport {
  std::string text;
  std::vector<CheckLine> lines;
  std::array<int, kCheckKinds> counts{};
  int damage = 0;
  int warnings = 0;
  // For a GEDCOM file: what was read, said before the lines (not counted).
  std::vector<std::string> preface;
  bool acceptedFile = false;       // a list of accepted warnings was applied
  int accepted = 0;                // the warnings it left out
  std::vector<std::string> stale;  // its lines that name no warning, as lines of the report
};

// Counts the lines of each kind again, after some were taken out.
void Recount(CheckReport& report);

// What the check covers: with sets (paf/people_set.h), the lines of their
// people and of the marriages of which one of them is husband or wife, and
// those about a file as a whole.
struct CheckOptions {
  std::vector<SetRequest> sets;
};

// The text of a line of the report.
inline std::string_view LineText(const CheckReport& report, const CheckLine& line) {
  return std::string_view(report.text).substr(line.start, line.length);
}

// The name of a kind in the report: "loop", "reference", ...,
// "death-before-birth", ...
const char* CheckKindName(int kind);

// Checks the operation's open database (moved in, closed when the check
// ends). A missing
// INDIV2.DAT, MARR2.DAT or NAME2.DAT, and a file that cannot be read, throw
// RunError as the readers do; everything else is a line. A header of one of
// those three shorter than 21 bytes is the one thing reported then.
CheckReport CheckDatabase(Database database);

// The reading of a GEDCOM file added to the report of its database: lines
// that say what was read (the version, the character set, where the RINs
// come from, what was passed over), then its damage, each as damage of
// kind "line" giving the line's number, all before the database's own.
void AddGedcomReading(CheckReport& report, const GedcomReading& reading, std::string_view name);

// The same for `options`; a set's RIN that is not an individual goes to
// `refused`.
CheckReport CheckDatabase(Database database, const CheckOptions& options,
                          std::vector<int32_t>& refused);

// The exit status of a report: 0 whole and plausible, 1 warnings only, 3
// damage.
int CheckStatus(const CheckReport& report);

// The closing line: "Summary: damage 2 (loop 1, reference 1), warnings 0",
// and after a list of accepted warnings ", accepted 3, stale 1".
std::string SummaryLine(const CheckReport& report);

// A line as a tab-separated row: severity ("damage" or "warning"), kind,
// file, record, text; and the header row naming the columns.
std::string TsvRow(const CheckReport& report, const CheckLine& line);
std::string TsvHeader();

}  // namespace brisvane
