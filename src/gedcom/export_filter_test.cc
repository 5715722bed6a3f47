// The export of a set of people and the export with the living kept
// private: no pointer to anyone left out, no date, place or note of a
// presumed-living person anywhere in the file, the links whole.
#include "gedcom/export_filter.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "gedcom/export.h"
#include "paf/date_span.h"
#include "pafmake/pafmake.h"

namespace brisvane {
namespace {

// Karl (1) and Kora (2), parents of Paul (3); Paul and Pia (4) parents of
// Emil (5), born 1950 and living in 1996, married to Eva (6), born 1952,
// parents of Otto (7), born 1975. Emil, Eva and Otto have notes and
// places of their own.
const char* const kFamily =
    "individual 1\n given Karl\n surname Egli\n sex M\n birth 1850 @ Thalwil\n"
    " death 1920 @ Thalwil\n"
    "individual 2\n given Kora\n surname Egli\n sex F\n birth 1855 @ Thalwil\n death 1930\n"
    "individual 3\n given Paul\n surname Egli\n sex M\n birth 1880 @ Horgen\n death 1960\n"
    " note Paul kept the mill.\n"
    "individual 4\n given Pia\n surname Egli\n sex F\n birth 1885 @ Horgen\n death 1970\n"
    "individual 5\n given Emil\n surname Egli\n sex M\n birth 3 Mar 1950 @ Zugerberg\n"
    " christening 9 Mar 1950 @ Oberägeri\n note Emil lives in Zug.\n"
    "individual 6\n given Eva\n surname Stalder\n sex F\n birth 1952 @ Menzingen\n"
    " note Eva's own note.\n"
    "individual 7\n given Otto\n surname Egli\n sex M\n birth 1975 @ Baar\n"
    "marriage 1\n husband 1\n wife 2\n married 1878 @ Kilchberg\n children 3\n"
    "marriage 2\n husband 3\n wife 4\n married 1908 @ Wädenswil\n children 5\n"
    "marriage 3\n husband 5\n wife 6\n married 12 Jun 1972 @ Unterägeri\n children 7\n";

std::string Export(const TempDatabase& database, const ExportFilter& filter,
                   GedcomVersion version = GedcomVersion::k551) {
  DataProblems problems;
  DatabaseImage image = ReadDatabaseImage(OpenDatabase(DriveMap{}, database.dir), problems);
  GedcomText out;
  out.version = version;
  ExportImage(image, problems, out, &filter);
  EXPECT_TRUE(problems.list.empty());
  return out.bytes;
}

// The cross-references of the records, and those pointed to.
struct Pointers {
  std::set<std::string> records;
  std::set<std::string> pointed;
};

Pointers PointersOf(const std::string& text) {
  Pointers found;
  const std::regex record("^0 (@[A-Z][0-9]+@) ");
  const std::regex pointer("^[1-9] [A-Z]+ (@[A-Z][0-9]+@)\r?$");
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    std::smatch match;
    if (std::regex_search(line, match, record)) found.records.insert(match[1]);
    if (std::regex_search(line, match, pointer)) found.pointed.insert(match[1]);
  }
  return found;
}

// The lines of the record `xref` ("@I5@"), its "0" line included.
std::string RecordOf(const std::string& text, const std::string& xref) {
  const size_t start = text.find("0 " + xref + " ");
  if (start == std::string::npos) return "";
  const size_t end = text.find("\n0 ", start);
  return text.substr(start, end - start + 1);
}

SetRequest Request(const char* text, SetDirection direction) {
  SetRequest request;
  EXPECT_TRUE(ParseSetRequest(text, direction, request));
  return request;
}

TEST(ExportOfASet, PointsOnlyToWhatItHolds) {
  TempDatabase database = MakeTempDatabase(kFamily);
  const struct {
    const char* name;
    std::vector<SetRequest> sets;
    std::set<std::string> records;
  } cases[] = {
      {"ancestors of Emil, one generation", {Request("5:1", SetDirection::kAncestors)},
       {"@X1@", "@I3@", "@I4@", "@I5@", "@F2@", "@F3@"}},  // F3 of Emil alone
      {"descendants of Paul",
       {Request("3", SetDirection::kDescendants)},
       {"@X1@", "@I3@", "@I5@", "@I7@", "@F2@", "@F3@"}},
      {"Otto alone", {Request("7:0", SetDirection::kAncestors)}, {"@X1@", "@I7@"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = Export(database, ExportFilter{c.sets, false, 0});
    const Pointers pointers = PointersOf(text);
    EXPECT_EQ(pointers.records, c.records);
    for (const std::string& xref : pointers.pointed) {
      EXPECT_EQ(pointers.records.count(xref), 1u) << xref << " is pointed to but not written";
    }
  }
  // Paul's family keeps Paul and Emil, not Pia; Emil's keeps Emil and Otto.
  const std::string text =
      Export(database, ExportFilter{{Request("3", SetDirection::kDescendants)}, false, 0});
  EXPECT_EQ(RecordOf(text, "@F2@").find("WIFE"), std::string::npos);
  EXPECT_NE(RecordOf(text, "@F2@").find("1 CHIL @I5@"), std::string::npos);
  EXPECT_NE(RecordOf(text, "@I3@").find("1 FAMS @F2@"), std::string::npos);
  EXPECT_EQ(RecordOf(text, "@I3@").find("FAMC"), std::string::npos);
}

TEST(PrivateExport, LeaksNothingOfTheLiving) {
  TempDatabase database = MakeTempDatabase(kFamily);
  const std::string text = Export(database, ExportFilter{{}, true, DayKey(1996, 9, 3)});
  // Emil, Eva and Otto are presumed living; none of their facts is there,
  // in either version.
  const std::string seven =
      Export(database, ExportFilter{{}, true, DayKey(1996, 9, 3)}, GedcomVersion::k70);
  for (const char* leak : {"Emil", "Eva", "Otto", "1950", "1952", "1975", "1972", "Zugerberg",
                           "Oberägeri", "Menzingen", "Baar", "Unterägeri", "lives in Zug",
                           "own note", "MAR 1950", "JUN 1972"}) {
    EXPECT_EQ(text.find(leak), std::string::npos) << leak;
    EXPECT_EQ(seven.find(leak), std::string::npos) << leak << " in 7.0";
  }
  EXPECT_NE(seven.find("1 NAME Living /Egli/"), std::string::npos);
  EXPECT_EQ(RecordOf(text, "@I5@"),
            "0 @I5@ INDI\r\n1 NAME Living /Egli/\r\n2 GIVN Living\r\n2 SURN Egli\r\n"
            "1 SEX M\r\n1 FAMC @F2@\r\n1 FAMS @F3@\r\n1 RIN 5\r\n");
  EXPECT_NE(RecordOf(text, "@I6@").find("1 NAME Living /Stalder/\r\n"), std::string::npos);
  // The links are whole: every family and its members, as without privacy.
  const std::string open = Export(database, ExportFilter{});
  EXPECT_EQ(PointersOf(text).records, PointersOf(open).records);
  EXPECT_EQ(PointersOf(text).pointed, PointersOf(open).pointed);
  EXPECT_EQ(RecordOf(text, "@F3@"),
            "0 @F3@ FAM\r\n1 HUSB @I5@\r\n1 WIFE @I6@\r\n1 CHIL @I7@\r\n1 RIN 3\r\n");
  // The dead keep everything.
  EXPECT_EQ(RecordOf(text, "@I3@"), RecordOf(open, "@I3@"));
  EXPECT_EQ(RecordOf(text, "@F2@"), RecordOf(open, "@F2@"));
}

}  // namespace
}  // namespace brisvane
