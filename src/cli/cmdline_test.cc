#include "cli/cmdline.h"

#include <gtest/gtest.h>

#include <sstream>

namespace brisvane {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word == "''" ? "" : word);
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : "|") + word;
  return text;
}

// Command lines that are taken: the mode, the options and the operands
// (joined by "|") that come out of them.
TEST(ParseCommandLine, TakesOptionsInAnyOrder) {
  const struct {
    const char* line;
    RunMode mode;
    const char* output;
    bool printer;
    const char* rinList;
    OutputEncoding encoding;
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
      {"--help", RunMode::kHelp, "", false, "", OutputEncoding::kCp437, ""},
      {"--worksheet --help", RunMode::kHelp, "", false, "", OutputEncoding::kCp437, ""},
      {"--worksheet --bogus -h", RunMode::kHelp, "", false, "", OutputEncoding::kCp437, ""},
      {"db --version", RunMode::kVersion, "", false, "", OutputEncoding::kCp437, ""},
  };
  for (const auto& c : cases) {
    CommandLine line = ParseCommandLine(Words(c.line));
    SCOPED_TRACE(c.line);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.output, c.output);
    EXPECT_EQ(line.printer, c.printer);
    EXPECT_EQ(line.rinList, c.rinList);
    EXPECT_EQ(line.encoding, c.encoding);
    EXPECT_EQ(Joined(line.operands), c.operands);
  }
}

TEST(ParseCommandLine, RefusesWhatItDoesNotKnow) {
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
  };
  for (const auto& c : cases) {
    CommandLine line = ParseCommandLine(Words(c.line));
    EXPECT_EQ(line.error, c.error) << c.line;
  }
}

TEST(UsageMessage, IsOneLineNamingTheProgramAndTheHelp) {
  std::string message = UsageMessage("unknown option --bogus");
  EXPECT_EQ(message.rfind("brisvane: unknown option --bogus (usage: brisvane ", 0), 0u) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);
  EXPECT_NE(message.find("--worksheet"), std::string::npos);
  EXPECT_NE(message.find("brisvane --help"), std::string::npos);
}

TEST(HelpText, DescribesEachModeAndEveryOption) {
  std::string help = HelpText();
  for (const char* word : {"--worksheet", "--gedcom", "--output", "--printer", "--rin-list",
                           "--encoding", "-h, --help", "--version", "BRISVANE_DRIVE_A",
                           "BRISVANE_PRINTER", "BRISVANE_TODAY", "menus", "Exit status"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

// The names of the command line come in as UTF-8 and are held in code
// page 437; the RINs of the worksheet mode are left as they are.
TEST(NamesInCodePage, ConvertsTheDirectoryAndTheFileNamesOnly) {
  CommandLine batch = ParseCommandLine({"--worksheet", "--output", "Résumé.txt", "--rin-list",
                                        "/tmp/Brändli db/liste.rin", "/tmp/Brändli db", "1",
                                        "é"});
  NamesInCodePage(batch);
  EXPECT_EQ(batch.output, "R\x82sum\x82.txt");
  EXPECT_EQ(batch.rinList, "/tmp/Br\x84ndli db/liste.rin");
  EXPECT_EQ(Joined(batch.operands), "/tmp/Br\x84ndli db|1|é");

  CommandLine menus = ParseCommandLine({"/tmp/Brändli", "db", "Łódź"});
  NamesInCodePage(menus);
  EXPECT_EQ(Joined(menus.operands), "/tmp/Br\x84ndli|db|?\xA2" "d?");
  EXPECT_EQ(ShownName(menus.operands[0]), "/tmp/Brändli");
}

}  // namespace
}  // namespace brisvane
