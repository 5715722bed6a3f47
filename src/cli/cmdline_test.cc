/*
 * Checks what a command line turns into, by comparing the fields of the returned CommandLine, or
 * its exact error text, with tables of expected values. Most tests write a line as one string,
 * which Words splits into arguments for ParseCommandLine; Joined then flattens the operands so
 * that one string comparison covers their number and order. Where an argument holds a space or the
 * exact bytes matter, the arguments are listed one by one instead. NamesInCodePage runs on a line
 * that is already parsed, because the mode found there decides which operands it converts. Error
 * texts are compared whole, so a change of wording in the parser has to be made here too.
 */
#include "cli/cmdline.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testsupport/guards.h"

namespace brisvane {
namespace {

// Splits at white space alone, with no quoting: "my paf" becomes two arguments. Extraction with >>
// never yields an empty word, so the token '' stands for an empty argument in the tables.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word == "''" ? "" : word);
  return words;
}

// Puts the separator in only once there is text before it, so {"db", "1", "5"} gives "db|1|5" and
// an empty list gives "", which is what rows without operands expect.
std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : "|") + word;
  return text;
}

// Command lines that are taken: the mode, the options and the operands
// (joined by "|") that come out of them.
TEST(ParseCommandLine, TakesOptionsInAnyOrder) {
  // The rows also fix what an option's value swallows: in "--worksheet --output -- db" the "--" is
  // the file name and does not end the options, so db is still an operand. Only an output of
  // exactly "-" is turned into the empty string; "./-" is kept and so names a file.
  const struct {
    const char* line;
    RunMode mode;
    const char* output;
    bool printer;
    const char* rinList;
    OutputEncoding encoding;
    // In the form Joined gives: the directory first, then the RINs, with the options taken out
    // from between them.
    const char* operands;
  } cases[] = {
      {"", RunMode::kMenus, "", false, "", OutputEncoding::kCp437, ""},
      {"C:\\PAF\\DATA", RunMode::kMenus, "", false, "", OutputEncoding::kCp437, "C:\\PAF\\DATA"},
      {"my paf", RunMode::kMenus, "", false, "", OutputEncoding::kCp437, "my|paf"},
      {"-- -dir", RunMode::kMenus, "", false, "", OutputEncoding::kCp437, "-dir"},
      {"--worksheet db 1 5", RunMode::kWorksheet, "", false, "", OutputEncoding::kCp437, "db|1|5"},
      {"db 1 --worksheet 5", RunMode::kWorksheet, "", false, "", OutputEncoding::kCp437, "db|1|5"},
      {"--printer db --output o.txt --worksheet 7 --rin-list l.rin", RunMode::kWorksheet,
       "o.txt", true, "l.rin", OutputEncoding::kCp437, "db|7"},
      {"--worksheet --output=o.txt --rin-list=l db", RunMode::kWorksheet, "o.txt", false, "l",
       OutputEncoding::kCp437, "db"},
      {"--worksheet --encoding utf-8 db 1", RunMode::kWorksheet, "", false, "",
       OutputEncoding::kUtf8, "db|1"},
      {"--worksheet --encoding=UTF8 db", RunMode::kWorksheet, "", false, "",
       OutputEncoding::kUtf8, "db"},
      {"--worksheet --encoding cp437 db", RunMode::kWorksheet, "", false, "",
       OutputEncoding::kCp437, "db"},
      {"--worksheet -- -db -3 --printer", RunMode::kWorksheet, "", false, "",
       OutputEncoding::kCp437, "-db|-3|--printer"},
      {"--worksheet --output -- db", RunMode::kWorksheet, "--", false, "",
       OutputEncoding::kCp437, "db"},
      {"--gedcom db --output family.ged", RunMode::kGedcom, "family.ged", false, "",
       OutputEncoding::kCp437, "db"},
      // "-" is standard output, as no output file is.
      {"--worksheet --output - db 1", RunMode::kWorksheet, "", false, "",
       OutputEncoding::kCp437, "db|1"},
      {"--worksheet --pdf --output=- db", RunMode::kWorksheet, "", false, "",
       OutputEncoding::kCp437, "db"},
      {"--gedcom --output - db", RunMode::kGedcom, "", false, "", OutputEncoding::kCp437, "db"},
      {"--worksheet --output ./- db", RunMode::kWorksheet, "./-", false, "",
       OutputEncoding::kCp437, "db"},
      {"--help", RunMode::kHelp, "", false, "", OutputEncoding::kCp437, ""},
      {"--worksheet --help", RunMode::kHelp, "", false, "", OutputEncoding::kCp437, ""},
      {"--worksheet --bogus -h", RunMode::kHelp, "", false, "", OutputEncoding::kCp437, ""},
      {"db --version", RunMode::kVersion, "", false, "", OutputEncoding::kCp437, ""},
      // A long option may be cut to a prefix that names it alone.
      {"--work db 1", RunMode::kWorksheet, "", false, "", OutputEncoding::kCp437, "db|1"},
      {"--gedcom --out f.ged db", RunMode::kGedcom, "f.ged", false, "", OutputEncoding::kCp437, "db"},
      {"db --w --enc=utf-8 --rin-list l --prin", RunMode::kWorksheet, "", true, "l",
       OutputEncoding::kUtf8, "db"},
      {"--he --bogus", RunMode::kHelp, "", false, "", OutputEncoding::kCp437, ""},
      {"--vers", RunMode::kVersion, "", false, "", OutputEncoding::kCp437, ""},
  };
  for (const auto& c : cases) {
    CommandLine line = ParseCommandLine(Words(c.line));
    // Names the command line in the failure of whichever check below it fails; without it the rows
    // could not be told apart.
    SCOPED_TRACE(c.line);
    // The parser reports a refusal through this field, so it has to be empty before the other
    // fields mean anything.
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.output, c.output);
    EXPECT_EQ(line.printer, c.printer);
    EXPECT_EQ(line.rinList, c.rinList);
    EXPECT_EQ(line.encoding, c.encoding);
    EXPECT_EQ(Joined(line.operands), c.operands);
  }
}

// A refusal quotes some arguments as typed and others by their full name: "--vers=1" comes back
// unchanged, while "--prin" is reported as --printer once the prefix has been resolved. Of a
// cluster such as "-xyz" only the first letter is named.
TEST(ParseCommandLine, RefusesWhatItDoesNotKnow) {
  // In "takes one directory, not 1" the 1 is the surplus operand itself, not a count. In "--gedcom
  // --gedcom-version db" the option takes db as its value, so the complaint is about the version
  // and not about a missing directory. An empty value ("--output=") and an empty directory ('')
  // are refused like absent ones.
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"--bogus", "unknown option --bogus"},
      {"-x db", "unknown option -x"},
      {"- db", "unknown option -"},
      {"db --worksheet -5", "unknown option -5"},
      {"--worksheet --printer=yes db", "unknown option --printer=yes"},
      {"--printer db 1", "--printer is an option of --worksheet"},
      {"--output o.txt db", "--output is an option of --worksheet or --gedcom"},
      {"--gedcom --rin-list l db", "--rin-list is an option of --worksheet"},
      {"--worksheet db --output", "--output needs a value"},
      {"--worksheet --output= db", "--output needs a value"},
      {"--worksheet --encoding latin1 db", "--encoding takes cp437 or utf-8, not latin1"},
      {"--worksheet", "--worksheet needs the database directory"},
      {"--worksheet ''", "--worksheet needs the database directory"},
      {"--worksheet --output o.txt", "--worksheet needs the database directory"},
      {"--gedcom", "--gedcom needs the database directory"},
      {"--gedcom db 1", "--gedcom takes one directory, not 1"},
      {"--worksheet --gedcom db", "--worksheet and --gedcom cannot be given together"},
      {"--check db 1", "--check takes one directory, not 1"},
      {"--missing", "--missing needs the database directory"},
      {"--check --missing db", "--check and --missing cannot be given together"},
      {"--check --format csv db", "--format takes text or tsv, not csv"},
      {"--check --limit 3 db", "--limit is an option of --missing"},
      {"--worksheet --format tsv db",
       "--format is an option of --check or --missing or --end-of-line"},
      {"--gedcom --rin-list-out l db", "--rin-list-out is an option of --missing or --end-of-line"},
      {"--missing --rin-list-out - db",
       "--rin-list-out - would mix the RIN list into the rows on standard output; name a file"},
      {"--gedcom --gedcom-version 6 db", "--gedcom-version takes 5.5.1 or 7, not 6"},
      {"--gedcom --gedcom-version db", "--gedcom-version takes 5.5.1 or 7, not db"},
      {"--worksheet --gedcom-version 7 db", "--gedcom-version is an option of --gedcom"},
      {"--gedcom db --work", "--gedcom and --worksheet cannot be given together"},
      {"-xyz db", "unknown option -x"},
      {"--worksheet --outputs o db", "unknown option --outputs"},
      {"--worksheet --p=yes db",
       "ambiguous option --p (--printer, --pdf, --place, --private-living)"},
      {"--help=x", "unknown option --help=x"},
      {"--vers=1 db", "unknown option --vers=1"},
      {"--worksheet db --out", "--output needs a value"},
      {"--worksheet --enc=latin1 db", "--encoding takes cp437 or utf-8, not latin1"},
      {"--prin db 1", "--printer is an option of --worksheet"},
  };
  for (const auto& c : cases) {
    CommandLine line = ParseCommandLine(Words(c.line));
    // The whole text is compared, including the order in which an ambiguous prefix lists its
    // candidates.
    EXPECT_EQ(line.error, c.error) << c.line;
  }
}

// 5.5.1 is the default; 7 and 7.0 ask for GEDCOM 7.0.
TEST(ParseCommandLine, GedcomVersion) {
  // The last row gives the option twice: 7 sets the flag and the later 5.5.1 has to clear it
  // again, so handling 5.5.1 as "nothing to do" would fail here. The fourth row puts the option
  // before the mode that allows it.
  const struct {
    const char* line;
    bool gedcom7;
  } cases[] = {{"--gedcom db", false},
               {"--gedcom --gedcom-version 5.5.1 db", false},
               {"--gedcom --gedcom-version 7 db", true},
               {"--gedcom-version=7.0 --gedcom db", true},
               {"--gedcom --gedcom-version 7 --gedcom-version 5.5.1 db", false}};
  for (const auto& c : cases) {
    CommandLine line = ParseCommandLine(Words(c.line));
    EXPECT_EQ(line.error, "") << c.line;
    EXPECT_EQ(line.gedcom7, c.gedcom7) << c.line;
    // Shows that the version was consumed as the option's value and did not end up as a second
    // operand.
    EXPECT_EQ(Joined(line.operands), "db") << c.line;
  }
}

// The operands keep their place and the options may follow them, also
// where the environment asks the C library to stop at the first operand.
TEST(ParseCommandLine, OptionsAfterOperandsWhateverTheEnvironment) {
  // Has to be set before the parse. If the variable were obeyed, reading would stop at db,
  // --worksheet would become an operand and the mode would stay kMenus.
  EnvGuard posix("POSIXLY_CORRECT", "1");
  CommandLine line = ParseCommandLine(Words("db 7 --worksheet 5 --printer"));
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.mode, RunMode::kWorksheet);
  EXPECT_TRUE(line.printer);
  EXPECT_EQ(Joined(line.operands), "db|7|5");
}

// With an option whose name begins as another's, the shared part is
// ambiguous, and the whole shorter name still names that option.
TEST(ParseCommandLine, APrefixOfTwoOptionsIsRefused) {
  // A copy, so that a row can be added for this test while the program's own table stays as it is.
  // It has to outlive the parse calls below, which see it only through a span.
  std::vector<OptionRow> options(ProgramOptions().begin(), ProgramOptions().end());
  // Takes a value and is allowed with --worksheet. Its name begins with the whole of "printer",
  // which is what makes the two options collide.
  options.push_back({"printer-port", true, kInWorksheet,
                     [](CommandLine& line, const std::string& value, std::string&) {
                       // Writes a marked text into a field the test can read, so that "port lpt1"
                       // proves this row was chosen and not --printer.
                       line.output = "port " + value;
                       return true;
                     }});
  // "--print" fits both names and is refused, "--printer" is an exact name and wins over the
  // longer one, and "--printer-" fits only the added row, which then takes lpt1 as its value.
  const struct {
    const char* line;
    const char* error;
    bool printer;
    const char* output;
  } cases[] = {
      {"--worksheet --print db", "ambiguous option --print (--printer, --printer-port)", false,
       ""},
      {"--worksheet --p=x db",
       "ambiguous option --p (--printer, --pdf, --place, --private-living, --printer-port)",
       false, ""},
      {"--worksheet --printer db", "", true, ""},
      {"--worksheet --printer- lpt1 db", "", false, "port lpt1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandLine line = ParseCommandLine(Words(c.line), options);
    EXPECT_EQ(line.error, c.error);
    // Checked on refused lines too: an ambiguous option must not have set either field.
    EXPECT_EQ(line.printer, c.printer);
    EXPECT_EQ(line.output, c.output);
  }
}

// Both lines end in a line feed, so the caller can print the text as it is.
TEST(UsageMessage, SaysWhatWasWrongThenPointsToTheHelp) {
  EXPECT_EQ(UsageMessage("unknown option --bogus"),
            "brisvane: unknown option --bogus\n"
            "Try 'brisvane --help' for more information.\n");
}

// Looks only for the presence of each word, not for its place or description. The list is kept by
// hand and not drawn from the option table, so a new option has to be added here to be covered.
TEST(HelpText, DescribesEachModeAndEveryOption) {
  std::string help = HelpText();
  for (const char* word : {"--worksheet", "--gedcom", "--output", "--printer", "--rin-list",
                           "--encoding", "--gedcom-version", "-h, --help", "--version",
                           "BRISVANE_DRIVE_A", "--check", "--missing", "--format", "--limit",
                           "--rin-list-out", "--ancestors", "--descendants", "--end-of-line",
                           "--count-living", "--place", "--accepted", "--private-living",
                           "--blank", "BRISVANE_PRINTER", "BRISVANE_TODAY", "menus",
                           "Exit status"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

// The names of the command line come in as UTF-8 and are held in code
// page 437; the RINs of the worksheet mode are left as they are.
TEST(NamesInCodePage, ConvertsTheDirectoryAndTheFileNamesOnly) {
  // Given as a list because the directory name holds a space, which Words would split. The last
  // operand stands in a RIN's place but is not ASCII, so that a conversion of it would show.
  CommandLine batch = ParseCommandLine({"--worksheet", "--output", "Résumé.txt", "--rin-list",
                                        "/tmp/Brändli db/liste.rin", "/tmp/Brändli db", "1",
                                        "é"});
  NamesInCodePage(batch);
  // In code page 437 é is the single byte 0x82 and ä is 0x84, where UTF-8 needs two bytes for
  // each.
  EXPECT_EQ(batch.output, "R\x82sum\x82.txt");
  EXPECT_EQ(batch.rinList, "/tmp/Br\x84ndli db/liste.rin");
  // Only the first operand, the directory, has changed; the final é is still in UTF-8.
  EXPECT_EQ(Joined(batch.operands), "/tmp/Br\x84ndli db|1|é");

  // Without a mode option the mode is kMenus, where the second and third operands are converted as
  // well.
  CommandLine menus = ParseCommandLine({"/tmp/Brändli", "db", "Łódź"});
  NamesInCodePage(menus);
  // Ł and ź are not in code page 437 and become '?', while ó becomes 0xA2. The literal is split
  // after \xA2 because the d that follows is a hexadecimal digit and would be read as part of the
  // escape.
  EXPECT_EQ(Joined(menus.operands), "/tmp/Br\x84ndli|db|?\xA2" "d?");
  // The way back: ShownName gives the UTF-8 spelling again for a name whose characters the code
  // page holds.
  EXPECT_EQ(ShownName(menus.operands[0]), "/tmp/Brändli");
}

}  // namespace
}  // namespace brisvane

namespace brisvane {
namespace {

TEST(CommandLine, ResearchModesTakeTheirOptions) {
  CommandLine check = ParseCommandLine({"db", "--format=tsv", "--check"});
  EXPECT_EQ(check.error, "");
  EXPECT_EQ(check.mode, RunMode::kCheck);
  EXPECT_EQ(check.format, "tsv");
  // The RINs 4 and 9 stand on either side of the options and still have to come out behind the
  // directory in the order given.
  CommandLine missing = ParseCommandLine(
      {"--missing", "db", "4", "--limit", "10", "--rin-list-out=plan.rin", "--format", "text", "9"});
  EXPECT_EQ(missing.error, "");
  EXPECT_EQ(missing.mode, RunMode::kMissing);
  // Kept as text; the parser's result holds no number for it.
  EXPECT_EQ(missing.limit, "10");
  EXPECT_EQ(missing.rinListOut, "plan.rin");
  EXPECT_EQ(missing.format, "text");
  EXPECT_EQ(missing.operands, (std::vector<std::string>{"db", "4", "9"}));
}

}  // namespace
}  // namespace brisvane

namespace brisvane {
namespace {

TEST(CommandLine, ResearchPlanOptions) {
  CommandLine sets = ParseCommandLine(
      {"--missing", "--ancestors", "12:3", "--descendants=5", "--count-living", "--place",
       "Thalwil", "db"});
  EXPECT_EQ(sets.error, "");
  // Has to stop the test on failure, since the lines below index the vector.
  ASSERT_EQ(sets.sets.size(), 2u);
  EXPECT_EQ(sets.sets[0].direction, SetDirection::kAncestors);
  // "12:3" is split at the colon into RIN 12 and 3 generations.
  EXPECT_EQ(sets.sets[0].rin, 12);
  EXPECT_EQ(sets.sets[0].generations, 3);
  EXPECT_EQ(sets.sets[1].direction, SetDirection::kDescendants);
  // Without ":N" the count is -1. Zero could not serve as that mark, because "3:0" is accepted in
  // the table below.
  EXPECT_EQ(sets.sets[1].generations, -1);
  EXPECT_TRUE(sets.countLiving);
  EXPECT_EQ(sets.place, "Thalwil");

  CommandLine ends = ParseCommandLine({"db", "--end-of-line", "17", "--format", "tsv"});
  EXPECT_EQ(ends.error, "");
  // This option both chooses the mode and takes the RIN as its value, so 17 is kept in endOfLine
  // as text.
  EXPECT_EQ(ends.mode, RunMode::kEndOfLine);
  EXPECT_EQ(ends.endOfLine, "17");
  EXPECT_EQ(ParseCommandLine({"--end-of-line=4", "--rin-list-out", "e.rin", "db"}).rinListOut,
            "e.rin");

  // An empty error marks a line that is taken. RIN 0 is refused while 0 generations is not, and
  // --blank refuses people named either as operands or through --ancestors.
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"--check --accepted ok.txt --ancestors 3:0 db", ""},
      {"--gedcom --private-living --descendants 1 db", ""},
      {"--worksheet --pdf --blank db", ""},
      {"--worksheet --ancestors 7 --pdf db", ""},
      {"--ancestors 12:x --missing db", "--ancestors takes RIN or RIN:GENERATIONS, not 12:x"},
      {"--check --descendants 0 db", "--descendants takes RIN or RIN:GENERATIONS, not 0"},
      {"--end-of-line 4 --ancestors 3 db", "--ancestors is an option of --worksheet or --gedcom "
                                           "or --check or --missing"},
      {"--end-of-line", "--end-of-line needs a value"},
      {"--end-of-line 4", "--end-of-line needs the database directory"},
      {"--end-of-line 4 db 5", "--end-of-line takes one directory, not 5"},
      {"--check --count-living db", "--count-living is an option of --missing"},
      {"--missing --accepted a.txt db", "--accepted is an option of --check"},
      {"--worksheet --private-living db", "--private-living is an option of --gedcom"},
      {"--gedcom --blank db", "--blank is an option of --worksheet"},
      {"--worksheet --blank db 3", "--blank writes the blank worksheet alone, for no RIN"},
      {"--worksheet --blank --ancestors 3 db",
       "--blank writes the blank worksheet alone, for no RIN"},
      {"--missing --end-of-line 3 db", "--missing and --end-of-line cannot be given together"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseCommandLine(Words(c.line)).error, c.error);
  }
}

}  // namespace
}  // namespace brisvane
