#include "flow/flow.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/text.h"
#include "flow/errortrap.h"
#include "flow/title.h"
#include "files/replacement.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

// A header record of `length` bytes whose bytes 2-11 hold `count`.
std::string Header(int count, size_t length) {
  std::string text = " " + std::string(10 - std::to_string(count).size(), ' ') +
                     std::to_string(count);
  text.resize(length, '\0');
  return text;
}

// The smallest database the check accepts.
void WriteDatabase(const ScratchDir& dir, int individuals, int marriages,
                   const std::string& sub = "") {
  dir.Write(sub + "INDIV2.DAT", Header(individuals, 92) + std::string(92 * individuals, '\0'));
  dir.Write(sub + "MARR2.DAT", Header(marriages, 28) + std::string(28 * marriages, '\0'));
  dir.Write(sub + "NAME2.DAT", std::string(42, '\0'));
}

std::string Row(const Console& console, int row) {
  return TrimRight(RowText(console.screen, row));
}

TEST(CommandArgument, UpperCasesLettersAndDropsLeadingBlanks) {
  EXPECT_EQ(CommandArgument("  c:\\paf\\data"), "C:\\PAF\\DATA");
  EXPECT_EQ(CommandArgument("my dir/é "), "MY DIR/é ");
  EXPECT_EQ(CommandArgument(""), "");
}

TEST(TitleScreen, ShadeRowsYellowBoxAndNotice) {
  Console console;
  DrawTitleScreen(console);
  const std::string shade(80, static_cast<char>(178));
  for (int row : {1, 3, 8, 19, 24}) EXPECT_EQ(RowText(console.screen, row), shade);
  EXPECT_EQ(RowText(console.screen, 25), std::string(80, ' '));
  EXPECT_EQ(TextAt(console.screen, 4, 25, 30),
            "           Brisvane           ");
  EXPECT_EQ(TextAt(console.screen, 6, 25, 30), " Personal Ancestral File (tm) ");
  EXPECT_EQ(CellAt(console.screen, 4, 25), (Cell{' ', 14, 0}));
  EXPECT_EQ(CellAt(console.screen, 4, 24), (Cell{178, 7, 0}));
  EXPECT_EQ(TextAt(console.screen, 21, 11, 59),
            "          of the Corporation of the President of           ");
  EXPECT_EQ(console.screen.fg, 7);
  EXPECT_EQ(console.screen.bg, 0);
  EXPECT_EQ(MenuFooter().size(), 23u);
}

TEST(Flow, ZeroInTheLocationMenuEndsTheProgram) {
  Console console;
  PushKeys(console, "0");
  EXPECT_EQ(RunProgram(console, ""), 0);
  EXPECT_EQ(Row(console, 1), "");
  EXPECT_TRUE(console.script.empty());
}

TEST(Flow, LocationMenuIsDrawnOverTheTitleScreen) {
  Console console;
  PushKeys(console, "0");
  Program program{console};
  StartUp(program);
  EXPECT_EQ(RunLocationMenu(program), FlowState::kExit);
  EXPECT_EQ(TextAt(console.screen, 11, 20, 1), "\xC9");
  EXPECT_EQ(TextAt(console.screen, 11, 21, 36), " Where is the PAF database located? ");
  EXPECT_EQ(TextAt(console.screen, 12, 22, 35), "1.  A:" + std::string(29, ' '));
  EXPECT_EQ(TextAt(console.screen, 14, 22, 15), "3.  C:\\PAF\\DATA");
  EXPECT_EQ(TextAt(console.screen, 16, 22, 20), "0.  Return to System");
  EXPECT_EQ(TextAt(console.screen, 17, 28, 23), MenuFooter());
}

TEST(Flow, MissingDirectoryGivesTheFailureScreenThenTheMenu) {
  Console console;
  PushKeys(console, "x");  // any key after the failure screen
  Program program{console};
  StartUp(program);
  program.databaseDir = "/no/such/brisvane/dir";
  EXPECT_EQ(RunDatabaseCheck(program), FlowState::kLocationMenu);
  EXPECT_EQ(program.databaseDir, "/no/such/brisvane/dir\\");
  EXPECT_EQ(Row(console, 1), "The directory you have selected does not exist.");
  EXPECT_EQ(Row(console, 2), "");
  EXPECT_EQ(Row(console, 3), "Hit any key to try again.");
}

TEST(Flow, DirectoryWithoutADatabaseGivesTheSecondFailureScreen) {
  const char* message =
      "The directory you have selected does not contain a PAF database.";
  struct Case {
    const char* what;
    bool name, indiv, marr;
    size_t indivLength;
  } cases[] = {
      {"no NAME2.DAT", false, true, true, 92},
      {"no INDIV2.DAT", true, false, true, 92},
      {"no MARR2.DAT", true, true, false, 92},
      {"INDIV2.DAT shorter than its header", true, true, true, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (c.name) dir.Write("NAME2.DAT", std::string(42, '\0'));
    if (c.indiv) dir.Write("INDIV2.DAT", Header(3, c.indivLength).substr(0, c.indivLength));
    if (c.marr) dir.Write("MARR2.DAT", Header(1, 28));
    Console console;
    PushKeys(console, " ");
    Program program{console};
    StartUp(program);
    program.databaseDir = dir.path;
    EXPECT_EQ(RunDatabaseCheck(program), FlowState::kLocationMenu);
    EXPECT_EQ(Row(console, 1), message);
    EXPECT_EQ(Row(console, 3), "Hit any key to try again.");
  }
}

TEST(Flow, AcceptedDirectoryReadsTheCountsAndEndsTheDirectoryWithABackslash) {
  ScratchDir dir;
  WriteDatabase(dir, 7, 3);
  Console console;
  Program program{console};
  StartUp(program);
  program.databaseDir = dir.path + "/";
  EXPECT_EQ(RunDatabaseCheck(program), FlowState::kOutputMenu);
  EXPECT_EQ(program.settings.individualCount, 7);
  EXPECT_EQ(program.settings.marriageCount, 3);
  EXPECT_EQ(program.databaseDir, dir.path + "/\\");  // held once, unpadded
  EXPECT_EQ(RowText(console.screen, 1), std::string(80, static_cast<char>(178)));
}

TEST(Flow, ADirectoryLongerThanSixtyCharactersIsKeptWhole) {
  ScratchDir scratch;
  const std::string sub = std::string(40, 'd') + "/" + std::string(30, 'e') + "/";
  const std::string deep = scratch.File(sub.substr(0, sub.size() - 1));
  std::filesystem::create_directories(deep);
  WriteDatabase(scratch, 4, 1, sub);
  Console console;
  Program program{console};
  StartUp(program);
  program.databaseDir = deep;
  EXPECT_EQ(RunDatabaseCheck(program), FlowState::kOutputMenu);
  EXPECT_EQ(program.databaseDir, deep + "\\");
  EXPECT_EQ(program.settings.individualCount, 4);
}

TEST(Flow, ArgumentIsUpperCasedAndFoundWhateverItsCase) {
  ScratchDir dir;  // .../brisvane-test-XXXXXX: upper-cased, found by case
  WriteDatabase(dir, 2, 0);
  Console console;
  PushKeys(console, "0");  // "0.  Return to System" in the output menu
  EXPECT_EQ(RunProgram(console, CommandArgument(dir.path)), 0);
}

TEST(Flow, OtherWithAnEmptyLineChecksTheRootAndEscActsAsOther) {
  for (KeyCode first : {KeyCode('4'), kKeyEsc}) {
    Console console;
    PushKey(console, first);
    PushKeys(console, "\r");  // empty line: "\"
    PushKeys(console, " ");   // key after the failure screen
    PushKeys(console, "0");   // leave from the location menu
    Program program{console};
    StartUp(program);
    EXPECT_EQ(RunLocationMenu(program), FlowState::kDatabaseCheck);
    EXPECT_EQ(program.databaseDir, "");
    EXPECT_EQ(TextAt(console.screen, 18, 25, 26), std::string(26, ' '));
    EXPECT_EQ(RunDatabaseCheck(program), FlowState::kLocationMenu);
    EXPECT_EQ(program.databaseDir, "\\");
    EXPECT_EQ(Row(console, 1),
              "The directory you have selected does not contain a PAF database.");
  }
}

TEST(Flow, TypedDirectoryIsEchoedAtTheDirectoryPrompt) {
  Console console;
  PushKeys(console, "4/tmq");
  PushKey(console, kKeyBackspace);
  PushKeys(console, "p\r");
  Program program{console};
  StartUp(program);
  EXPECT_EQ(RunLocationMenu(program), FlowState::kDatabaseCheck);
  EXPECT_EQ(program.databaseDir, "/tmp");
}

// KELDOR.CFG with the top margin `top` and the other values at their start.
std::string SettingsText(int top) {
  return "N\r\n 1 \r\n\\015\\   \\   \\   \\   \r\n 1 \r\n"
         "\\018\\   \\   \\   \\   \r\n " +
         std::to_string(top) + " \r\n 6 \r\n 0 \r\n 0 \r\n 66 \r\n 80 \r\nY\r\n";
}

TEST(Flow, EachDirectoryChosenBringsItsCountsAndSettingsFile) {
  ScratchDir first, second, third;
  WriteDatabase(first, 7, 3);
  first.Write("KELDOR.CFG", SettingsText(3));
  WriteDatabase(second, 2, 1);
  second.Write("KELDOR.CFG", SettingsText(9));
  WriteDatabase(third, 5, 0);  // no settings file: the values stay
  Console console;
  Program program{console};
  StartUp(program);
  program.settings.outputFile = "C:\\SHEETS.TXT";
  struct Step {
    const ScratchDir& dir;
    int32_t individuals;
    int16_t topMargin;
  } steps[] = {{first, 7, 3}, {second, 2, 9}, {third, 5, 9}, {first, 7, 3}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.dir.path);
    program.databaseDir = step.dir.path;
    EXPECT_EQ(RunDatabaseCheck(program), FlowState::kOutputMenu);
    EXPECT_EQ(program.settings.individualCount, step.individuals);
    EXPECT_EQ(program.settings.topMargin, step.topMargin);
    EXPECT_EQ(program.databaseDir, step.dir.path + "\\");
    EXPECT_EQ(TrimRight(program.settings.outputFile), "C:\\SHEETS.TXT");
  }
}

// Every way from the start to "Return to System" (or Esc) along the
// transitions of the program flow; each run ends with status 0, every key
// used and the screen cleared.
TEST(Flow, EveryMenuLeadsOnAndOut) {
  ScratchDir dir;
  WriteDatabase(dir, 2, 0);
  struct Case {
    const char* name;
    bool argument;
    std::vector<KeyCode> keys;
  } cases[] = {
      {"location menu", false, {'0'}},
      {"output menu", true, {'0'}},
      {"start menu", true, {'1', '0'}},
      {"Esc in the start menu", true, {'1', kKeyEsc}},
      {"change output, then change directory", true, {'1', '4', '4', '0'}},
      {"Esc in the output menu", true, {kKeyEsc, '0'}},
      {"printer set-up, proceed", true, {'2', '0', '0'}},
      {"output file prompt", true, {'3', kKeyEnter, '0'}},
      {"start menu, back, printer", true, {'1', '4', '2', '0', '4', '0'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console console;
    for (KeyCode key : c.keys) PushKey(console, key);
    EXPECT_EQ(RunProgram(console, c.argument ? dir.path : ""), 0);
    EXPECT_TRUE(console.script.empty());
    EXPECT_EQ(RowText(console.screen, 1), std::string(80, ' '));
    EXPECT_EQ(RowText(console.screen, 12), std::string(80, ' '));
  }
}

TEST(ErrorTrap, FatalErrorScreenText) {
  Console console;
  PushKeys(console, " ");
  ShowFatalError(console, 53);
  EXPECT_EQ(Row(console, 1), "Error number  53  has occurred.");
  EXPECT_EQ(Row(console, 2), "The program can not recover from this error.");
  EXPECT_EQ(Row(console, 3), "");
  EXPECT_EQ(Row(console, 4), "Please note all conditions of your computer and printer,");
  EXPECT_EQ(Row(console, 5), "as well as, where in the program you were when the error");
  EXPECT_EQ(Row(console, 6), "occurred.  Then report the problem to:");
  EXPECT_EQ(Row(console, 12), "Whoever first reports a problem or suggests an improvement");
  EXPECT_EQ(Row(console, 13), "will receive the FIRST copy of the improved program FREE.");
  EXPECT_EQ(Row(console, 15), "Hit any key to continue");
  EXPECT_EQ(CellAt(console.screen, 1, 1), (Cell{'E', 14, 4}));
  EXPECT_TRUE(console.script.empty());
}

TEST(ErrorTrap, RunErrorEndsThroughTheFatalScreen) {
  ScratchDir dir;
  WriteDatabase(dir, 1, 0);
  dir.Write("INDIV2.DAT", "");  // checked after NAME2.DAT: not a database
  Console console;
  // A directory whose INDIV2.DAT cannot be opened at all goes to the trap.
  std::string unreadable = dir.path + "/INDIV2.DAT";
  std::system(("rm -f '" + unreadable + "' && mkdir '" + unreadable + "'").c_str());
  PushKeys(console, " ");
  EXPECT_EQ(RunProgram(console, dir.path), 1);
  EXPECT_EQ(Row(console, 1), "");  // cleared at the end
}

TEST(ErrorTrap, PrinterMessagesThenTheTitleScreen) {
  struct Case {
    int number;
    const char* message;
  } cases[] = {
      {24, "The printer is not on.  Turn it on and hit any key to continue."},
      {27, "The printer is out of paper.  Fill it with paper and hit any key to continue."},
  };
  for (const Case& c : cases) {
    Console console;
    PushKeys(console, " ");
    PrinterErrorTrap(console, c.number);
    EXPECT_TRUE(console.script.empty());
    // The title screen is drawn over the message once the key came.
    EXPECT_EQ(RowText(console.screen, 1), std::string(80, static_cast<char>(178)));
  }
  Console console;
  PushKeys(console, " ");
  // Keep the message on screen by checking before the key is taken.
  console.script.clear();
  EXPECT_THROW(PrinterErrorTrap(console, 24), ScriptExhausted);
  EXPECT_EQ(Row(console, 1), cases[0].message);
  EXPECT_EQ(CellAt(console.screen, 1, 1), (Cell{'T', 14, 4}));
  EXPECT_EQ(console.screen.row, 2);  // the message ends with a line end
}

// Every way through the program leaves the database as it was: the four
// data files keep every byte and their modification times.
TEST(Flow, EveryPathThroughTheMenusLeavesTheDatabaseUntouched) {
  ScratchDir root;
  EnvGuard driveC("BRISVANE_DRIVE_C", root.path.c_str());
  EnvGuard driveA("BRISVANE_DRIVE_A", nullptr);
  Environment environment;
  environment.today = "03-09-1996";
  const std::string dir = root.path + "/PAF/DATA/";
  std::filesystem::create_directories(dir);
  const char* const files[] = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"};
  std::string before[4];
  struct stat times[4];
  for (int i = 0; i < 4; ++i) {
    before[i] = ReadHostFile(BRISVANE_BINARY_DIR "/sample/" + std::string(files[i]));
    ASSERT_FALSE(before[i].empty()) << files[i];
    root.Write(std::string("PAF/DATA/") + files[i], before[i]);
    // Modification times well in the past, so that any write would show.
    const struct timespec old[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir + files[i]).c_str(), old, 0), 0);
    ASSERT_EQ(stat((dir + files[i]).c_str(), &times[i]), 0);
  }
  root.Write("PAF/DATA/INPUT.RIN", "3\r\n1\r\n");

  Console console;
  PortDevice(console.printer)->path = root.File("printer");
  PushKeys(console, "1 ");        // location menu: A:, which does not exist; a key
  PushKeys(console, "3");         // C:\PAF\DATA
  PushKeys(console, "1");         // output menu: the screen
  PushKeys(console, "12\ry ");    // Know RIN 2, confirmed; the closing key
  PushKeys(console, "42");        // change output: the printer set-up
  PushKeys(console, "1" "227\r15\r\r" "43\r" "P" "S" "\x1b");  // every kind of item, saves
  PushKeys(console, "0");         // proceed
  PushKeys(console, "2");         // the search: an empty form, the first match taken
  PushKey(console, kKeyF1);
  PushKeys(console, "Y ");
  // Change output: a file; a file of the database is refused.
  PushKeys(console, "43C:\\PAF\\DATA\\name2.dat\r ");
  PushKeys(console, "3\r");       // PRINT.DAT in the database directory
  PushKeys(console, "3\r ");      // File input: INPUT.RIN; the closing key
  PushKeys(console, "43\rn");     // PRINT.DAT again; it exists and is kept
  PushKeys(console, "15\ry ");    // Know RIN 5 to the same file
  PushKeys(console, "44");        // change directory
  PushKeys(console, "4C:\\PAF\\DATA\r");  // Other, typed
  PushKeys(console, "0");         // Return to System
  EXPECT_EQ(RunProgram(console, "", environment), 0);
  EXPECT_TRUE(console.script.empty()) << console.script.size() << " keys left";

  // Each way wrote where it was sent: the search's worksheet to the printer
  // in compressed print, the list's two and RIN 5's to PRINT.DAT.
  const std::string printed = root.Read("printer");
  EXPECT_NE(printed.find("\x1b\x0f"), std::string::npos);
  EXPECT_NE(printed.find("Worksheet for"), std::string::npos);
  EXPECT_NE(root.Read("PAF/DATA/KELDOR.CFG").find("\\027\\015"), std::string::npos);
  const std::string file = root.Read("PAF/DATA/PRINT.DAT");
  const size_t rin3 = file.find("RIN:  3 "), rin1 = file.find("RIN:  1 "),
               rin5 = file.find("RIN:  5 ");
  EXPECT_TRUE(rin3 < rin1 && rin1 < rin5 && rin5 != std::string::npos) << file.size() << " bytes";
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(ReadHostFile(dir + files[i]), before[i]);
    struct stat after;
    ASSERT_EQ(stat((dir + files[i]).c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, times[i].st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, times[i].st_mtim.tv_nsec);
  }
}

// A GEDCOM file named as the location: the menus read it as a database,
// the output file and the RIN list lie beside it, it is refused as an
// output and is never written; a file that is no GEDCOM gets the message of
// a directory without a database.
TEST(Flow, AGedcomFileIsADatabaseThroughTheMenus) {
  ScratchDir root;
  EnvGuard driveC("BRISVANE_DRIVE_C", root.path.c_str());
  EnvGuard today("BRISVANE_TODAY", "03-09-1996");
  std::filesystem::create_directories(root.File("DATA"));
  const std::string gedcom =
      "0 HEAD\r\n1 CHAR ANSEL\r\n"
      "0 @I1@ INDI\r\n1 NAME Konrad /Br\xE8" "andli/\r\n1 SEX M\r\n1 FAMS @F1@\r\n"
      "0 @I2@ INDI\r\n1 NAME L\xE2" "eonie /Faur\xE2" "e/\r\n1 SEX F\r\n1 FAMS @F1@\r\n"
      "1 BIRT\r\n2 DATE 5 JAN 1860\r\n2 PLAC Dayton, Montgomery, Ohio\r\n"
      "0 @I3@ INDI\r\n1 NAME Emil /Br\xE8" "andli/\r\n1 FAMC @F1@\r\n"
      "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n0 TRLR\r\n";
  root.Write("DATA/FAMILY.GED", gedcom);
  root.Write("DATA/INPUT.RIN", "3\r\n1\r\n");
  root.Write("DATA/NOTGED.TXT", "plain text\r\n");

  Console console;
  PushKeys(console, "4C:\\DATA\\NOTGED.TXT\r ");  // no GEDCOM: the failure screen, a key
  PushKeys(console, "4C:\\DATA\\FAMILY.GED\r");   // Other, typed
  PushKeys(console, "3\r");                          // output: PRINT.DAT beside the file
  PushKeys(console, "12\ry ");                       // Know RIN 2, confirmed; the closing key
  PushKeys(console, "43C:\\DATA\\family.ged\r ");  // the GEDCOM file as output: refused
  PushKeys(console, "3\rn");                         // PRINT.DAT again, kept
  PushKeys(console, "3\r ");                         // File input: INPUT.RIN beside the file
  PushKeys(console, "2");                            // the search by surname, its Soundex too
  PushKeys(console, "Faur\x82");                     // Fauré in code page 437
  PushKey(console, kKeyF1);
  PushKeys(console, "Y ");                           // RIN 2 offered, taken; the closing key
  PushKeys(console, "0");
  EXPECT_EQ(RunProgram(console, ""), 0);
  EXPECT_TRUE(console.script.empty()) << console.script.size() << " keys left";
  const std::string file = root.Read("DATA/PRINT.DAT");
  const size_t rin2 = file.find("RIN:  2 "), rin3 = file.find("RIN:  3 "),
               rin1 = file.find("RIN:  1 ");
  EXPECT_TRUE(rin2 < rin3 && rin3 < rin1 && rin1 != std::string::npos) << file;
  EXPECT_NE(file.find("RIN:  2 ", rin1), std::string::npos);  // the search's worksheet
  EXPECT_NE(file.find("L\x82onie FAUR\x90"), std::string::npos);  // Léonie FAURÉ in code page 437
  EXPECT_NE(file.find("Dayton"), std::string::npos);
  EXPECT_EQ(root.Read("DATA/FAMILY.GED"), gedcom);
}

// A disk that fills while a worksheet is appended: the fatal error screen
// with error 61, and the output file keeps the worksheet written before.
TEST(Flow, ADiskThatFillsDuringAWorksheetIsErrorSixtyOne) {
  ScratchDir scratch;
  Environment environment;
  environment.today = "03-09-1996";
  const std::string earlier =
      ReadHostFile(BRISVANE_SOURCE_DIR "/src/worksheet/testdata/rin7_file.txt");
  ASSERT_FALSE(earlier.empty());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file may hold 500 bytes more than RIN 7's worksheet: a file size
    // limit, as a full disk.
    IgnoreFileSizeSignal();
    rlimit small{earlier.size() + 500, earlier.size() + 500};
    setrlimit(RLIMIT_FSIZE, &small);
    Console console;
    PushKeys(console, "3" + scratch.File("OUT.TXT") + "\r");  // a new file
    PushKeys(console, "17\ry ");  // the worksheet of RIN 7; the closing key
    PushKeys(console, "11\ry");   // the worksheet of RIN 1
    // No key for the fatal error screen: the run stops there, on it.
    try {
      RunProgram(console, BRISVANE_BINARY_DIR "/sample/", environment);
    } catch (const ScriptExhausted&) {
      _exit(Row(console, 1) == "Error number  61  has occurred." ? 61 : 2);
    }
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 61);
  const std::string after = scratch.Read("OUT.TXT");
  EXPECT_EQ(after.size(), earlier.size() + 500);
  EXPECT_EQ(after.substr(0, earlier.size()), earlier);
}

// Accented names typed in the menus and given as the argument (in code
// page 437, as the command line hands it over): the database directory in
// either case, or with '?' for a letter the code page cannot show; a new
// output file, whose name on disk is UTF-8; a RIN list in the accented
// directory; and the file destination's character set from
// BRISVANE_ENCODING. Typed bytes: \x84 ä, \x8E Ä, \x82 é, \xA2 ó.
TEST(Flow, AccentedPathsTypedOrGivenOpenTheDatabaseAndNameTheFiles) {
  const struct {
    const char* directory;
    bool typed;              // at "4.  Other", else as the argument
    const char* encoding;    // BRISVANE_ENCODING; nullptr: unset
    const char* onDisk;      // the directory found
  } cases[] = {
      {"Q:\\BR\x84NDLI DB", true, nullptr, "Brändli db"},
      {"Q:\\br\x84ndli db", true, "cp437", "Brändli db"},
      {"Q:\\BR\x8ENDLI DB", true, "utf-8", "Brändli db"},
      {"q:\\br\x84ndli db", false, "UTF-8", "Brändli db"},
      {"Q:\\?\xA2" "D?", true, nullptr, "Łódź"},
      {"Q:\\?\xA2" "D?", false, "utf8", "Łódź"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.onDisk) + (c.typed ? " typed" : " argument") + " " +
                 (c.encoding ? c.encoding : "(unset)"));
    ScratchDir root;
    for (const char* dir : {"Brändli db", "Łódź"}) {
      std::filesystem::create_directories(root.File(dir));
      for (const char* file : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"}) {
        root.Write(std::string(dir) + "/" + file,
                   ReadHostFile(BRISVANE_BINARY_DIR "/sample/" + std::string(file)));
      }
      root.Write(std::string(dir) + "/Liste \u00c4.rin", "1\r\n");
    }
    EnvGuard drive("BRISVANE_DRIVE_Q", root.path.c_str());
    Environment environment;
    environment.today = "03-09-1996";
    if (c.encoding != nullptr) {
      ASSERT_TRUE(EncodingNamed(c.encoding, environment.fileUtf8));
    }
    Console console;
    if (c.typed) PushKeys(console, "4" + std::string(c.directory) + "\r");
    PushKeys(console, "3Q:\\br\x84ndli db\\r\x82sum\x82.txt\r");  // a new file
    PushKeys(console, "3liste \x84.RIN\r ");  // the list; the closing key
    PushKeys(console, "0");
    EXPECT_EQ(RunProgram(console, c.typed ? "" : CommandArgument(c.directory), environment), 0);
    EXPECT_TRUE(console.script.empty()) << console.script.size() << " keys left";
    // Written into the directory found, under its UTF-8 name (a to z in
    // capitals, as the menu keeps a typed name).
    const std::string file = root.Read("Brändli db/RéSUMé.TXT");
    const bool utf8 = c.encoding != nullptr && std::string(c.encoding) != "cp437";
    EXPECT_NE(file.find(utf8 ? "Worksheet for Konrad Emil BRÄNDLI Sr"
                             : "Worksheet for Konrad Emil BR\x8ENDLI Sr"),
              std::string::npos)
        << file.substr(0, 80);
    EXPECT_NE(file.find(utf8 ? "Léonie Mathilde FAURÉ" : "L\x82onie Mathilde FAUR\x90"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace brisvane
