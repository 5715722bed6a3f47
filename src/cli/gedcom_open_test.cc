// A GEDCOM file opened as the database, end to end: databases exported
// with --gedcom (5.5.1 and 7.0) and opened again give the same worksheets
// (file, printer, UTF-8), research list, check summary and name look-ups,
// RIN for RIN, as the PAF 2 files they came from.
#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "gedread/ged_open.h"
#include "paf/names.h"
#include "paf/records.h"
#include "pafmake/pafmake.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

struct Run {
  std::string out;
  int status = -1;
};

// The program run with `arguments` (each quoted), its standard error
// dropped.
Run RunProgram(const std::vector<std::string>& arguments) {
  std::string command = "BRISVANE_TODAY=03-09-1996 '" BRISVANE_BINARY_DIR "/brisvane'";
  for (const std::string& a : arguments) command += " '" + a + "'";
  command += " </dev/null 2>/dev/null";
  Run run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A description of `people` individuals in families, with every kind of
// date a worksheet shows (raw bytes for the odd ones), places with parts
// left out, notes with empty lines and deleted records between others.
std::string Generated(int people, unsigned seed) {
  unsigned state = seed;
  auto next = [&](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  static const char* const kGiven[] = {"Anna", "Jakob", "Verena", "Hans", "Léonie",
                                       "Åsa", "Emil", "Marie", "Konrad", "Ruth"};
  static const char* const kSurnames[] = {"Brändli", "Kündig", "Fauré", "Nyström",
                                          "Whitcombe", "Lee", "O'Brien", "Weiß"};
  static const char* const kPlaces[] = {"Thalwil, Horgen, Zürich, Switzerland",
                                        "Dayton, , Ohio", ", , , France", "Leeds",
                                        "Horgen, , Zürich", ", Montgomery"};
  static const char* const kTitles[] = {"Jr", "Sr", "Dr", "Rev.", "III"};
  static const char* const kDates[] = {
      "5 Jan 1890", "ABT 5 Jan 1890", "AFT Mar 1900", "BEF 1890", "1890", "Jun 1824",
      "5 Jan", "10 Feb 1750/51", "1799/00", "SUBMITTED", "STILLBORN", "Not Married",
      "raw 00 00 94 00",  // day 5 alone
      "raw 76 20 16 00",  // 5 ____ 1890
      "raw 76 21 7E 00",  // 31 Feb 1890
      "raw 6D 63 0E 05",  // 3 Jun 1750/1755
      "raw 76 20 15 00",  // ABT 5 ____ 1890
      "raw 00 01 00 00",  // Jan alone
      "raw 00 50 0A 00",  // a year below 100
      "-"};
  std::string d;
  auto event = [&](const char* name) {
    if (next(3) == 0) return;
    d += std::string("  ") + name + " " + kDates[next(std::size(kDates))];
    if (next(3) != 0) d += std::string(" @ ") + kPlaces[next(std::size(kPlaces))];
    d += "\n";
  };
  for (int rin = 1; rin <= people; ++rin) {
    d += "individual " + std::to_string(rin) + "\n";
    if (rin % 37 == 0) {
      d += "  sex D\n  given Gone\n";
      continue;
    }
    d += "  given";
    for (unsigned g = 0, n = next(4); g < n; ++g) d += std::string(" ") + kGiven[next(10)];
    d += "\n";
    if (next(8) != 0) d += std::string("  surname ") + kSurnames[next(8)] + "\n";
    if (next(6) == 0) d += std::string("  title ") + kTitles[next(5)] + "\n";
    d += rin % 2 ? "  sex M\n" : next(5) ? "  sex F\n" : "";
    if (next(4) == 0) d += "  id ID-" + std::to_string(rin) + "\n";
    event("birth");
    event("christening");
    event("death");
    event("burial");
    if (next(3) == 0) {
      d += "  note First line of " + std::to_string(rin) + " with 100% @ signs\n";
      for (unsigned n = next(12); n > 0; --n) {
        d += next(4) ? "  note " : "  note+ ";
        d += std::string(next(60), 'x') + " words, and more words " + kPlaces[next(6)] + "\n";
      }
    }
  }
  // Couples of a man and a woman, their children after them.
  int number = 0;
  for (int husband = 1; husband + 1 <= people; husband += 4) {
    const int wife = husband + 1;
    if (husband % 37 == 0 || wife % 37 == 0 || (wife % 2) != 0) continue;
    d += "marriage " + std::to_string(++number) + "\n  husband " + std::to_string(husband) +
         "\n  wife " + std::to_string(wife) + "\n";
    if (next(2)) {
      d += std::string("  married ") + kDates[next(std::size(kDates))] + " @ " +
           kPlaces[next(std::size(kPlaces))] + "\n";
    }
    std::string children;
    for (int c = husband + 2; c < husband + 4 && c <= people; ++c) {
      if (c % 37 != 0) children += " " + std::to_string(c);
    }
    if (!children.empty()) d += "  children" + children + "\n";
  }
  return d;
}

// The texts of every name and place of the database's individuals, as the
// search form looks them up, and the RINs holding each in each field.
std::set<std::string> FieldTexts(Database& database, int32_t count) {
  std::set<std::string> found;
  IndividualRecord r;
  for (int32_t rin = 1; rin <= count; ++rin) {
    ReadIndividual(database, rin, r);
    if (r.sex == 'D') continue;
    const int32_t refs[] = {r.surnameRef, r.given1Ref, r.birthPlace[0], r.birthPlace[1],
                            r.deathPlace[3]};
    for (size_t f = 0; f < std::size(refs); ++f) {
      const std::string text = ReadNameText(database, refs[f]);
      if (!text.empty()) found.insert(std::to_string(f) + ":" + text + ":" + std::to_string(rin));
    }
  }
  return found;
}

// Every comparison of the round trip for the database in `dir`; for a
// `damaged` one the check of the GEDCOM file finds no damage, since the
// export mended it.
void ExpectRoundTrip(const std::string& dir, int32_t count, bool damaged = false) {
  ScratchDir scratch;
  for (const char* version : {"5.5.1", "7"}) {
    SCOPED_TRACE(std::string("GEDCOM ") + version);
    const std::string ged = scratch.File(std::string("db") + version + ".ged");
    ASSERT_LE(RunProgram({"--gedcom", "--gedcom-version", version, "--output", ged, dir}).status, 1);
    std::vector<std::string> rins;
    for (int32_t rin = 1; rin <= count; ++rin) rins.push_back(std::to_string(rin));
    for (const std::vector<std::string>& mode :
         {std::vector<std::string>{"--worksheet"}, {"--worksheet", "--printer"},
          {"--worksheet", "--encoding", "utf-8"}}) {
      std::vector<std::string> fromPaf = mode, fromGedcom = mode;
      fromPaf.push_back(dir);
      fromGedcom.push_back(ged);
      fromPaf.insert(fromPaf.end(), rins.begin(), rins.end());
      fromGedcom.insert(fromGedcom.end(), rins.begin(), rins.end());
      const Run paf = RunProgram(fromPaf);
      const Run gedcom = RunProgram(fromGedcom);
      ASSERT_FALSE(paf.out.empty());
      EXPECT_TRUE(paf.out == gedcom.out) << mode.back() << ": the worksheets differ";
    }
    const Run missingPaf = RunProgram({"--missing", dir});
    const Run missingGedcom = RunProgram({"--missing", ged});
    EXPECT_EQ(missingPaf.out, missingGedcom.out);
    EXPECT_EQ(missingPaf.status, missingGedcom.status);
    const Run check = RunProgram({"--check", ged});
    EXPECT_NE(check.out.find("RINs: each individual's own RIN"), std::string::npos) << check.out;
    const Run checkPaf = RunProgram({"--check", dir});
    const auto summary = [](const std::string& out) {
      return out.substr(out.rfind("Summary:"));
    };
    if (damaged) {
      EXPECT_NE(summary(checkPaf.out).rfind("Summary: damage 0", 0), 0u) << checkPaf.out;
      EXPECT_EQ(summary(check.out).rfind("Summary: damage 0,", 0), 0u) << check.out;
    } else {
      EXPECT_EQ(summary(checkPaf.out), summary(check.out)) << check.out;
    }
    // Every name and place looked up in the tree, in the same fields.
    Database paf = OpenDatabase(dir);
    Database gedcom = OpenDatabaseAt(LocationOf(ged));
    const std::set<std::string> pafTexts = FieldTexts(paf, count);
    EXPECT_EQ(pafTexts, FieldTexts(gedcom, count));
    for (const std::string& entry : pafTexts) {
      const std::string text = entry.substr(2, entry.rfind(':') - 2);
      EXPECT_NE(FindNameRecord(gedcom, text), 0) << text;
      EXPECT_EQ(UpperAZ(ReadNameText(gedcom, FindNameRecord(gedcom, text))), UpperAZ(text));
    }
  }
  // --gedcom on a GEDCOM file converts it: 5.5.1 to 7.0 and back give the
  // files the database itself gives.
  for (const auto& [from, to, version] :
       {std::tuple{"db5.5.1.ged", "db7.ged", "7"}, std::tuple{"db7.ged", "db5.5.1.ged", "5.5.1"}}) {
    const std::string converted = scratch.File(std::string("converted-") + to);
    EXPECT_LE(RunProgram({"--gedcom", "--gedcom-version", version, "--output", converted,
                          scratch.File(from)}).status, 1);
    EXPECT_TRUE(ReadHostFile(converted) == ReadHostFile(scratch.File(to))) << from << " to " << to;
  }
}

TEST(GedcomOpenTest, TheSampleRoundTrips) {
  ExpectRoundTrip(BRISVANE_BINARY_DIR "/sample/", 32);
}

TEST(GedcomOpenTest, GeneratedDatabasesRoundTrip) {
  for (unsigned seed : {1u, 7u, 42u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const int people = seed == 42 ? 700 : 120;
    TempDatabase database = MakeTempDatabase(Generated(people, seed));
    ExpectRoundTrip(database.dir, people);
  }
}

// Chains that loop back, which the export cuts short with nothing lost
// and the worksheet stops as it does: a man's marriages and a couple's
// children.
TEST(GedcomOpenTest, ADamagedDatabaseRoundTrips) {
  TempDatabase database = MakeTempDatabase(R"(
individual 1
  given Hans
  surname Kündig
  sex M
  birth 5 Jan 1850 @ Horgen
individual 2
  given Anna
  surname Brändli
  sex F
individual 3
  given Emil
  surname Kündig
  sex M
individual 4
  given Ruth
  surname Kündig
  sex F
  set nextSiblingRef 3
  note A note
marriage 1
  husband 1
  wife 2
  children 3 4
  set husbandNextMarriageRef 1
)");
  ExpectRoundTrip(database.dir, 4, true);
}

// `text` with `from` replaced by `to`, once; `from` must be there.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The sample as LifeLines and Gramps wrote it from the export: the same
// worksheets, RIN for RIN (Gramps keeps the RINs as FACT of TYPE RIN, and
// its places' left-out jurisdictions come back from their addresses), but
// for what each program changed: LifeLines drops the blanks that begin a
// note line, Gramps writes the dual-year date as a Julian date, which the
// sheet shows in the notes as the file has it.
TEST(GedcomOpenTest, TheSampleAsOtherProgramsWroteIt) {
  std::vector<std::string> rins;
  for (int rin = 1; rin <= 31; ++rin) rins.push_back(std::to_string(rin));
  auto sheets = [&](const std::string& where) {
    std::vector<std::string> arguments = {"--worksheet", where};
    arguments.insert(arguments.end(), rins.begin(), rins.end());
    return RunProgram(arguments).out;
  };
  const std::string paf = sheets(BRISVANE_BINARY_DIR "/sample");
  ASSERT_FALSE(paf.empty());
  const std::string testdata = BRISVANE_SOURCE_DIR "/src/gedcom/testdata/";
  std::string lifelines = paf;
  for (int i = 0; i < 3; ++i) lifelines = Replaced(lifelines, "\r\n  - ", "\r\n- ");
  EXPECT_TRUE(sheets(testdata + "sample-lifelines.ged") == lifelines);
  const std::string gramps = Replaced(
      sheets(testdata + "sample-gramps.ged"),
      "Birth: @#DJULIAN@ 10 FEB 1751, Ipswich, Essex, Massachusetts\r\n", "");
  EXPECT_TRUE(gramps == Replaced(paf, "Birth: 10 Feb 1750/ 1751 at", "Birth: ___ ____ _____ at"));
  // The importers' cases (titles, slashes, commas in places, early
  // years) come back whole from both.
  TempDatabase importers = MakeTempDatabase(ReadHostFile(testdata + "importers.paf.txt"));
  const std::vector<std::string> five = {"1", "2", "3", "4", "5"};
  auto sheetsOf = [&](const std::string& where) {
    std::vector<std::string> arguments = {"--worksheet", where};
    arguments.insert(arguments.end(), five.begin(), five.end());
    return RunProgram(arguments).out;
  };
  const std::string fromPaf = sheetsOf(importers.dir);
  ASSERT_FALSE(fromPaf.empty());
  for (const char* file : {"importers-gramps.ged", "importers-lifelines.ged"}) {
    EXPECT_TRUE(sheetsOf(testdata + file) == fromPaf) << file;
  }
}

}  // namespace
}  // namespace brisvane
