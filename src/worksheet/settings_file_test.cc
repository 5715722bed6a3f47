/*
 * Tests how worksheet settings are saved to and read from KELDOR.CFG, a text of twelve lines. The
 * byte-exact text of the start values is the base: WithLines swaps lines in it, the result goes to
 * disk or straight to ApplySettingsText, and the settings that come out are compared field by
 * field or by writing them again with SettingsFileText. A read ends in one of three ways here: a
 * complete file is applied, one with too few lines is deleted where possible, and one that cannot
 * be a settings file stays in place. The last two leave the caller's values alone. A failed save
 * throws a RunError and leaves what was there.
 */
#include "worksheet/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <sstream>

#include "base/runerror.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// A fresh temporary database directory, removed afterwards.
struct SettingsFileTest : ::testing::Test {
  ScratchDir scratch;
  // Must stay declared after scratch: members are initialised in order of declaration, and this
  // one reads scratch.path.
  std::string dir = scratch.path + "/";  // host path ending in "/"

  // The functions under test are given only the directory, so the name used here and in Put and
  // Get has to match the one they add themselves.
  std::string Path() const { return scratch.File("KELDOR.CFG"); }
  void Put(const std::string& content) const { scratch.Write("KELDOR.CFG", content); }
  std::string Get() const { return scratch.Read("KELDOR.CFG"); }
};

// By index: 0 is compressed (C or N), 1 and 2 the start code count and codes, 3 and 4 the same for
// the end codes, 5 to 8 the top, bottom, left and right margins, 9 and 10 the paper height and
// width, 11 printNotes (Y or N). A code is a backslash and three decimal digits; an unused place
// has three blanks instead.
const std::string kStartValuesFile =
    "N\r\n"
    " 1 \r\n"
    "\\015\\   \\   \\   \\   \r\n"
    " 1 \r\n"
    "\\018\\   \\   \\   \\   \r\n"
    " 6 \r\n"
    " 6 \r\n"
    " 0 \r\n"
    " 0 \r\n"
    " 66 \r\n"
    " 80 \r\n"
    "Y\r\n";

const std::string kNoCodes = "\\   \\   \\   \\   \\   ";

// The twelve lines of the start values with some lines (0-11) replaced.
std::string WithLines(const std::map<int, std::string>& changes) {
  std::istringstream in(kStartValuesFile);
  std::string text, current;
  for (int i = 0; std::getline(in, current); ++i) {
    // getline cuts at the LF and leaves the CR, which has to go before the full CR LF is put back;
    // otherwise unchanged lines would end in two CRs.
    if (!current.empty() && current.back() == '\r') current.pop_back();
    auto change = changes.find(i);
    text += (change != changes.end() ? change->second : current) + "\r\n";
  }
  return text;
}

std::string WithLine(int index, const std::string& line) {
  return WithLines({{index, line}});
}

// A default-constructed WorksheetSettings has to give this exact text. Changing a default means
// changing kStartValuesFile and the numbers taken from it, such as the top margin of 6 expected
// further down.
TEST_F(SettingsFileTest, StartValuesAreSavedByteForByte) {
  WorksheetSettings settings;
  SaveSettingsFile(dir, "", settings);
  EXPECT_EQ(Get(), kStartValuesFile);
  EXPECT_EQ(SettingsFileText(settings), kStartValuesFile);
}

// Apart from endCodeCount, every value set here differs from its start value, so a field that is
// not read back shows up. The margins and paper sizes also differ from one another, which exposes
// two swapped lines.
TEST_F(SettingsFileTest, ChangedValuesRoundTrip) {
  WorksheetSettings saved;
  saved.compressed = true;
  saved.printNotes = false;
  saved.startCodeCount = 2;
  saved.startCodes[0] = 27;
  saved.startCodes[1] = 15;
  saved.endCodeCount = 1;
  saved.endCodes[0] = 7;
  saved.topMargin = 999;
  saved.bottomMargin = 0;
  saved.leftMargin = 12;
  saved.rightMargin = 3;
  saved.paperHeight = 72;
  saved.paperWidth = 132;
  SaveSettingsFile(dir, "", saved);
  const std::string text = Get();
  EXPECT_EQ(text,
            "C\r\n 2 \r\n\\027\\015\\   \\   \\   \r\n 1 \r\n"
            "\\007\\   \\   \\   \\   \r\n 999 \r\n 0 \r\n 12 \r\n 3 \r\n"
            " 72 \r\n 132 \r\nN\r\n");

  WorksheetSettings read;
  ReadSettingsFile(dir, "", read);
  EXPECT_TRUE(read.compressed);
  EXPECT_FALSE(read.printNotes);
  EXPECT_EQ(read.startCodeCount, 2);
  EXPECT_EQ(read.startCodes[0], 27);
  EXPECT_EQ(read.startCodes[1], 15);
  EXPECT_EQ(read.endCodeCount, 1);
  EXPECT_EQ(read.endCodes[0], 7);
  EXPECT_EQ(read.topMargin, 999);
  EXPECT_EQ(read.bottomMargin, 0);
  EXPECT_EQ(read.leftMargin, 12);
  EXPECT_EQ(read.rightMargin, 3);
  EXPECT_EQ(read.paperHeight, 72);
  EXPECT_EQ(read.paperWidth, 132);
  EXPECT_EQ(SettingsFileText(read), text);
}

TEST_F(SettingsFileTest, EmptyCodeListsAreFiveEmptyGroups) {
  WorksheetSettings saved;
  saved.startCodeCount = 0;
  saved.endCodeCount = 0;
  // A directory path ending in a backslash.
  SaveSettingsFile(dir.substr(0, dir.size() - 1) + "\\", "", saved);
  // The count decides what is written: the start code 15 is still in the array, but with a count
  // of 0 its place is saved blank.
  EXPECT_EQ(Get(), WithLines({{1, " 0 "}, {2, kNoCodes}, {3, " 0 "},
                              {4, kNoCodes}}));
  WorksheetSettings read;
  // Counts other than 0, so that the zeros expected below can only come from the file.
  read.startCodeCount = 3;
  read.endCodeCount = 4;
  ReadSettingsFile(dir, "", read);
  EXPECT_EQ(read.startCodeCount, 0);
  EXPECT_EQ(read.endCodeCount, 0);
}

TEST_F(SettingsFileTest, FewerThanTwelveLinesDeletesTheFileAndKeepsValues) {
  // The second text is eleven whole lines: "C" is as long as the "N" it replaces, so cutting three
  // characters takes off exactly "Y" and its CR LF.
  for (const std::string& content :
       {std::string(), WithLine(0, "C").substr(0, kStartValuesFile.size() - 3),
        std::string("C\r\n 2 \r\n")}) {
    Put(content);
    WorksheetSettings settings;
    settings.topMargin = 11;
    ReadSettingsFile(dir, "", settings);
    EXPECT_FALSE(fs::exists(Path()));
    EXPECT_FALSE(settings.compressed);
    EXPECT_EQ(settings.topMargin, 11);
    EXPECT_EQ(SettingsFileText(settings), WithLine(5, " 11 "));
  }
}

TEST_F(SettingsFileTest, AnIncompleteFileThatCannotBeDeletedIsLeftQuietly) {
  // A write-protected database: the file cannot be deleted, and that must
  // not stop the database from being opened.
  Put("C\r\n 2 \r\n");
  const std::string lock = "chattr +i '" + Path() + "' 2>/dev/null";
  // Setting the immutable flag needs privileges and a file system that supports it; without them
  // the case cannot be set up and is skipped.
  if (std::system(lock.c_str()) != 0) GTEST_SKIP() << "cannot lock a file here";
  WorksheetSettings settings;
  settings.topMargin = 11;
  EXPECT_NO_THROW(ReadSettingsFile(dir, "", settings));
  // The flag has to come off again before the scratch directory is removed. This line is reached
  // even if the read throws, because EXPECT_NO_THROW catches the exception.
  std::system(("chattr -i '" + Path() + "'").c_str());
  EXPECT_TRUE(fs::exists(Path()));
  EXPECT_FALSE(settings.compressed);
  EXPECT_EQ(settings.topMargin, 11);
}

TEST_F(SettingsFileTest, TwelfthLineWithoutLineEndAndExtraLinesAreRead) {
  // "N" is as long as "Y", so the cut removes just the last CR LF and the text ends right after
  // the twelfth line's letter.
  Put(WithLine(11, "N").substr(0, kStartValuesFile.size() - 2));
  WorksheetSettings settings;
  ReadSettingsFile(dir, "", settings);
  EXPECT_FALSE(settings.printNotes);
  EXPECT_TRUE(fs::exists(Path()));

  // The same settings object is used again: printNotes is false from the first read, so it turns
  // true only if this file's own twelfth line is applied.
  Put(WithLine(0, "C") + "extra\r\nmore\r\n");
  ReadSettingsFile(dir, "", settings);
  EXPECT_TRUE(settings.compressed);
  EXPECT_TRUE(settings.printNotes);
}

TEST_F(SettingsFileTest, ReadingStopsWithTheTwelfthLine) {
  // What follows the twelfth line is never read: an endless thirteenth
  // line does not matter.
  Put(WithLine(0, "C") + std::string(5'000'000, 'x'));
  WorksheetSettings settings;
  ReadSettingsFile(dir, "", settings);
  EXPECT_TRUE(settings.compressed);
}

TEST_F(SettingsFileTest, AFileThatIsNotTheProgramsIsLeftAndIgnored) {
  const std::string tooLong(kSettingsLineLimit + 1, ' ');
  // With the "2" added the line has exactly kSettingsLineLimit characters, the most that is
  // accepted; tooLong is one more.
  const std::string longest(kSettingsLineLimit - 1, ' ');  // with the "2"
  struct Case {
    const char* what;
    // A failed ASSERT inside one of these leaves only the lambda; the loop below goes on with the
    // case.
    std::function<void()> make;
    bool read;  // whether the values are taken
  } cases[] = {
      {"a line of the longest length is read",
       [&] { Put(WithLines({{0, "C"}, {3, longest + "2"}})); }, true},
      {"a line longer than any written",
       [&] { Put(WithLines({{0, "C"}, {3, tooLong}})); }, false},
      {"a long line in a file too short to be complete",
       [&] { Put("C\r\n" + tooLong + "\r\n"); }, false},
      {"one endless line", [&] { Put("C" + std::string(5'000'000, ' ')); }, false},
      {"a link to a device of endless bytes",
       [&] { fs::create_symlink("/dev/zero", Path()); }, false},
      {"a FIFO, which is not even opened",
       [&] { ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the name for the next case: create_symlink and mkfifo fail on a name that exists. For
    // a link, remove takes the link and not the device it points to.
    fs::remove(Path());
    c.make();
    WorksheetSettings settings;
    settings.topMargin = 11;
    ReadSettingsFile(dir, "", settings);
    // symlink_status looks at the name itself and does not follow a link.
    EXPECT_TRUE(fs::exists(fs::symlink_status(Path())));
    EXPECT_EQ(settings.compressed, c.read);
    // 6 comes from the file's sixth line; 11 is the caller's value, kept because nothing of a
    // refused file is applied, not even its leading "C".
    EXPECT_EQ(settings.topMargin, c.read ? 6 : 11);
    WorksheetSettings loaded;
    EXPECT_EQ(LoadSettingsFile(dir, loaded),
              c.read ? SettingsCheck::kApplied : SettingsCheck::kForeign);
  }
}

struct LineCase {
  int line;            // 0-11
  const char* text;
  std::string expect;  // the file as the settings read from it save again
};

class SettingsLineTest : public ::testing::TestWithParam<LineCase> {};

// One bad line does not refuse the file: ApplySettingsText has to return true in every case, and
// the start value stands for the line it could not use.
TEST_P(SettingsLineTest, LineSetsOrKeepsItsValue) {
  const LineCase& c = GetParam();
  WorksheetSettings settings;
  ASSERT_TRUE(ApplySettingsText(WithLine(c.line, c.text), settings));
  EXPECT_EQ(SettingsFileText(settings), c.expect)
      << "line " << c.line + 1 << " \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFile, SettingsLineTest,
    ::testing::Values(
        LineCase{0, "C", WithLine(0, "C")},
        LineCase{0, "c", kStartValuesFile},
        LineCase{0, "Y", kStartValuesFile},
        LineCase{0, "", kStartValuesFile},
        LineCase{11, "N", WithLine(11, "N")},
        LineCase{11, "y", kStartValuesFile},
        LineCase{11, "C", kStartValuesFile},
        // Counts 0 to 5 only.
        LineCase{1, " 0 ", WithLines({{1, " 0 "}, {2, kNoCodes}})},
        // Blank groups read as code 0.
        LineCase{3, "5",
                 WithLines({{3, " 5 "}, {4, "\\018\\000\\000\\000\\000"}})},
        LineCase{1, " 6 ", kStartValuesFile},
        LineCase{1, "-1", kStartValuesFile},
        LineCase{1, "x", kStartValuesFile},
        // Codes above 255 are refused one by one.
        LineCase{2, "\\255\\999\\   \\   \\   ",
                 WithLine(2, "\\255\\   \\   \\   \\   ")},
        LineCase{2, "\\256", kStartValuesFile},
        LineCase{2, "\\ 27x", WithLine(2, "\\027\\   \\   \\   \\   ")},
        LineCase{2, "\\0", kStartValuesFile},
        // Number lines: a decimal whole number in the 16-bit range.
        LineCase{5, "  12", WithLine(5, " 12 ")},
        LineCase{5, "+12", WithLine(5, " 12 ")},
        LineCase{5, "-32768", WithLine(5, "-32768 ")},
        LineCase{5, "32767", WithLine(5, " 32767 ")},
        LineCase{5, "32768", kStartValuesFile},
        LineCase{5, "99999999999999999999", kStartValuesFile},
        LineCase{5, "12x", kStartValuesFile},
        LineCase{5, "1 2", kStartValuesFile},
        LineCase{5, "1.5", kStartValuesFile},
        LineCase{5, "", kStartValuesFile},
        LineCase{5, "-", kStartValuesFile},
        LineCase{10, " 132 ", WithLine(10, " 132 ")}));

// A missing group differs from a blank one: blank reads as 0, while a group that is missing or cut
// short keeps the old code. The count is still taken from its own line, so it becomes 3 although
// only one code was read.
TEST(SettingsFileText, CodeListReadingKeepsCodesTheLineDoesNotReach) {
  WorksheetSettings settings;
  settings.startCodes[1] = 44;
  settings.startCodes[2] = 55;
  ASSERT_TRUE(
      ApplySettingsText(WithLines({{1, " 3 "}, {2, "\\027\\00"}}), settings));
  EXPECT_EQ(settings.startCodes[0], 27);
  EXPECT_EQ(settings.startCodes[1], 44);  // "\00" is one character short
  EXPECT_EQ(settings.startCodes[2], 55);
  EXPECT_EQ(settings.startCodeCount, 3);
}

TEST(SettingsFileText, LineEndsOfEveryKindAndCtrlZ) {
  std::string lf = kStartValuesFile;
  // Erases one character at each CR LF, the CR, so bare LFs remain; the loop ends when no pair is
  // left.
  for (size_t p; (p = lf.find("\r\n")) != std::string::npos;) lf.erase(p, 1);
  WorksheetSettings settings;
  ASSERT_TRUE(ApplySettingsText("C" + lf.substr(1), settings));
  EXPECT_TRUE(settings.compressed);

  std::string cr = lf;
  for (char& c : cr) c = c == '\n' ? '\r' : c;
  // Reset, so that the next check cannot pass on the value left by the LF text.
  settings.compressed = false;
  ASSERT_TRUE(ApplySettingsText("C" + cr.substr(1), settings));
  EXPECT_TRUE(settings.compressed);

  settings.compressed = false;
  // Ctrl-Z ends the text, so the twelve lines after it do not count and only one line is left. The
  // "C" before it is not applied either: values are taken only from a complete text.
  EXPECT_FALSE(ApplySettingsText("C\r\n\x1A" + kStartValuesFile, settings));
  EXPECT_FALSE(settings.compressed);
}

TEST_F(SettingsFileTest, FailedSaveLeavesTheOldFileWhole) {
  const std::string old = WithLine(0, "C");
  Put(old);
  WorksheetSettings settings;
  settings.topMargin = 42;
  // A file size limit makes the write of the new content fail part way,
  // for every user.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  // The limit falls inside the third line: the first two take 3 and 5 bytes and the third 22, so
  // byte 20 comes before its end. Only the soft limit is lowered, which lets the process raise it
  // again.
  small.rlim_cur = 20;
  // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the save
  // can report.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int number = 0;
  try {
    SaveSettingsFile(dir, "", settings);
  } catch (const RunError& error) {
    number = error.number;
  }
  // The limit holds for the whole process, so it is lifted before anything else is written.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(number, kErrDiskFull);
  EXPECT_EQ(Get(), old);
  // Nothing is left beside the old file.
  auto entries = fs::directory_iterator(dir);
  // The one entry is KELDOR.CFG; a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(fs::begin(entries), fs::end(entries)), 1);
}

TEST_F(SettingsFileTest, SaveIntoMissingDirectoryIsARunError) {
  WorksheetSettings settings;
  int number = 0;
  try {
    SaveSettingsFile(dir + "gone/", "", settings);
  } catch (const RunError& error) {
    number = error.number;
  }
  EXPECT_EQ(number, kErrPathNotFound);
}

TEST_F(SettingsFileTest, SettingsNameInTheWayAsDirectoryIsARunError) {
  fs::create_directory(Path());
  WorksheetSettings settings;
  EXPECT_THROW(SaveSettingsFile(dir, "", settings), RunError);
  // The directory is empty and so could be deleted; this shows that the save did not clear it out
  // of the way.
  EXPECT_TRUE(fs::is_directory(Path()));
}

// A database read from a GEDCOM file keeps its settings beside the file; a
// KELDOR.CFG that is a link to that file, or the file itself under another
// spelling of its name, is never written or removed.
TEST_F(SettingsFileTest, TheGedcomFileOfTheDatabaseIsNeverWrittenOrRemoved) {
  const std::string gedcom = dir + "family.ged";
  // Three lines are too few for settings, so a read that followed the link would find what looks
  // like an incomplete file, the kind that is deleted.
  const std::string text = "0 HEAD\r\n1 CHAR UTF-8\r\n0 TRLR\r\n";
  {
    // The block closes the stream, so the text is on disk before the save runs.
    std::ofstream out(gedcom, std::ios::binary);
    out << text;
  }
  fs::create_symlink("family.ged", Path());
  WorksheetSettings settings;
  // Stays 0 if nothing is thrown, which fails the check below.
  int number = 0;
  try {
    SaveSettingsFile(dir, gedcom, settings);
  } catch (const RunError& error) {
    number = error.number;
  }
  EXPECT_EQ(number, kErrPermissionDenied);
  // The link is no settings file: reading it takes nothing and removes nothing.
  WorksheetSettings read;
  ReadSettingsFile(dir, gedcom, read);
  EXPECT_TRUE(fs::is_symlink(Path()));
  std::ifstream in(gedcom, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, text);
}

}  // namespace
}  // namespace brisvane
