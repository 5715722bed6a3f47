/*
 * Lists where an individual's recorded ancestry stops, and formats each such end as a readable
 * line, a tab-separated row or a bare RIN. EndOfLineList reads the database, links its families
 * and takes the ends from EndsOfLines; the formatters then work from the finished rows alone.
 */
#include "research/end_of_line.h"

#include <algorithm>
#include <utility>

#include "base/cp437.h"
#include "paf/database_image.h"
#include "paf/family_links.h"
#include "worksheet/names_events.h"

namespace brisvane {
namespace {

std::string Line(const LineEnd& end, const char* between) {
  std::string text;
  for (int32_t rin : end.line) {
    if (!text.empty()) text += between;
    text += std::to_string(rin);
  }
  return text;
}

}  // namespace

std::vector<EndOfLineRow> EndOfLineList(Database database, int32_t rin, bool& found) {
  DataProblems problems;  // damage is the check's business
  DatabaseImage image = ReadDatabaseImage(std::move(database), problems);
  const FamilyLinks links = LinkFamilies(image, problems);
  std::vector<EndOfLineRow> rows;
  // The range tests come first, since they guard the index. `found` tells an unusable `rin` apart
  // from an individual without any ends, as both give an empty list.
  found = rin > 0 && size_t(rin) < links.individualWritten.size() &&
          links.individualWritten[size_t(rin)];
  if (!found) return rows;
  for (LineEnd& end : EndsOfLines(links, rin)) {
    EndOfLineRow row{std::move(end), {}};
    // `end` has been moved from by now, so the RIN is read from the row.
    AppendFullName(row.name, image.database, image.individuals[size_t(row.end.rin)]);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string EndOfLineText(const EndOfLineRow& row) {
  return std::to_string(row.end.ahnentafel) + "  generation " +
         std::to_string(row.end.generation) + "  RIN " + std::to_string(row.end.rin) + "  " +
         Cp437ToUtf8(row.name) + ": " + MissingParents(row.end) + "; line " +
         Line(row.end, " < ");
}

std::string EndOfLineTsvHeader() { return "ahnentafel\tgeneration\trin\tname\tmissing\tline"; }

std::string EndOfLineTsvRow(const EndOfLineRow& row) {
  std::string name = Cp437ToUtf8(row.name);
  // A tab within a name would shift the later columns.
  std::replace(name.begin(), name.end(), '\t', ' ');
  return std::to_string(row.end.ahnentafel) + "\t" + std::to_string(row.end.generation) + "\t" +
         std::to_string(row.end.rin) + "\t" + name + "\t" + MissingParents(row.end) + "\t" +
         Line(row.end, " ");
}

std::string EndOfLineRins(const std::vector<EndOfLineRow>& rows) {
  std::string text;
  for (const EndOfLineRow& row : rows) text += std::to_string(row.end.rin) + "\r\n";
  return text;
}

}  // namespace brisvane
