// The batch mode with its standard output on a terminal: the program run
// on a pseudo-terminal with a database whose names and notes hold the
// sequences that set a window title (OSC 0), write the clipboard (OSC 52)
// and make the terminal type a reply (CSI 6n). None of their bytes may reach
// the terminal as a control byte: under a UTF-8 locale each is its PC glyph
// (ESC ←, BEL •), under another locale '?'.
#include "cli/batch.h"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "pafmake/descriptionerror.h"
#include "pafmake/pafmake.h"

namespace brisvane {
namespace {

const std::string kHostile =
    "individual 1\n"
    "  given \"\x1b]0;pwned\x07\" \"\x1b[6n\"\n"
    "  surname \"\x1b]52;c;aGk=\x07\"\n"
    "  sex M\n"
    "  note \x1b]0;title\x07 \x1b]52;c;aGk=\x07 \x1b[6n \u00a2" "6n\n";  // ¢ is byte 0x9B, an 8-bit CSI

struct PtyRun {
  std::string output;  // what the terminal received
  int status = -1;
};

// Runs the program with `arguments` on a new pseudo-terminal under the
// locale `locale` and reads the terminal's side until the program ends.
PtyRun RunOnTerminal(const std::vector<std::string>& arguments, const char* locale) {
  PtyRun run;
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) return run;
  if (child == 0) {
    setenv("LC_ALL", locale, 1);
    setenv("BRISVANE_TODAY", "03-09-1996", 1);
    std::vector<std::string> words = {BRISVANE_BINARY_DIR "/brisvane"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  char buffer[4096];
  for (;;) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      run.output.append(buffer, size_t(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the program has closed the terminal
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The characters of `text` that would act on a terminal: C0 controls other
// than the line ends and page breaks, DEL, and C1 controls (as UTF-8 or as
// single bytes when `utf8` is false).
std::string ControlsIn(const std::string& text, bool utf8) {
  std::string found;
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = static_cast<uint8_t>(text[pos]);
    if (utf8) {
      if (!NextUtf8(text, pos, c)) c = 0xFFFD;
    } else {
      ++pos;
    }
    const bool layout = c == '\r' || c == '\n' || c == '\f';
    if (!layout && (c < 0x20 || (c >= 0x7F && c < 0xA0) || (!utf8 && c >= 0x80) || c == 0xFFFD)) {
      found += "U+" + std::to_string(uint32_t(c)) + " ";
    }
  }
  return found;
}

TEST(BatchOnATerminal, NoByteOfTheDatabaseActsOnIt) {
  TempDatabase database;
  try {
    database = MakeTempDatabase(kHostile);
  } catch (const DescriptionError& error) {
    FAIL() << DescriptionErrorText(error);
  }
  const struct {
    std::vector<std::string> options;
    const char* locale;
    bool utf8;
  } cases[] = {
      {{"--worksheet"}, "C.UTF-8", true},
      {{"--worksheet", "--encoding", "cp437"}, "C.UTF-8", true},
      {{"--worksheet", "--printer"}, "C.UTF-8", true},
      {{"--worksheet"}, "C", false},
      {{"--worksheet", "--printer", "--encoding", "utf-8"}, "POSIX", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.options;
    arguments.push_back(database.dir);
    arguments.push_back("1");
    SCOPED_TRACE(arguments[arguments.size() - 3] + " " + c.locale);
    const PtyRun run = RunOnTerminal(arguments, c.locale);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Worksheet for"), std::string::npos) << run.output;
    EXPECT_EQ(ControlsIn(run.output, c.utf8), "") << run.output;
    // The sequences are there to be read, as glyphs or question marks.
    const char* title = c.utf8 ? "\u2190]0;pwned\u2022" : "?]0;pwned?";
    const char* clipboard = c.utf8 ? "\u2190]52;C;AGK=\u2022" : "?]52;C;AGK=?";
    EXPECT_NE(run.output.find(title), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(clipboard), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.utf8 ? "\u2190[6n" : "?[6n"), std::string::npos);
  }
}

}  // namespace
}  // namespace brisvane
