#include "worksheet/rinlist.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

std::vector<int32_t> Rins(std::string_view text) {
  std::vector<int32_t> rins;
  for (const RinListEntry& entry : ParseRinList(text)) rins.push_back(entry.rin);
  return rins;
}

TEST(RinList, SeparatorsAndLineEnds) {
  struct Case {
    const char* text;
    std::vector<int32_t> rins;
  } cases[] = {
      {"12\r\n7\r\n340\r\n", {12, 7, 340}},
      {"12\r\n7\r\n340", {12, 7, 340}},        // last number without line end
      {"12\n7\n", {12, 7}},                     // LF alone ends a line too
      {"12\r\n\r\n", {12, 0}},                  // an empty last line is RIN 0
      {"  5 ,  6,7\r\n", {5, 6, 7}},
      {"1,,2", {1, 0, 2}},                      // empty field between commas
      {"1 2  3", {1, 2, 3}},
      {"   \r\n4", {0, 4}},                     // a blank line is one 0
      {"2.5\r\n3.5\r\n", {2, 4}},               // fractions round to even
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Rins(c.text), c.rins);
  }
}

TEST(RinList, WordsAreMarkedInvalidAndEmptyLinesEmpty) {
  auto entries = ParseRinList("abc\r\n\r\n9");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_FALSE(entries[0].valid);
  EXPECT_TRUE(entries[1].empty);
  EXPECT_TRUE(entries[2].valid);
  EXPECT_EQ(entries[2].rin, 9);
}

TEST(RinList, WordsLongerThanAnyNumberAreCutShort) {
  const std::string longest(kRinWordLimit, '7');
  const std::string huge(5'000'000, 'x');
  struct Case {
    std::string text;
    std::vector<std::string> texts;  // of the entries; "!" + text when cut short
  } cases[] = {
      {longest + "\r\n5", {longest, "5"}},          // a word of the limit is whole
      {longest + "8\r\n5", {"!" + longest, "5"}},   // one more is cut
      {huge + " , 5", {"!" + huge.substr(0, kRinWordLimit), "5"}},
      {"3\r\n" + huge + "\r\n\r\n6", {"3", "!" + huge.substr(0, kRinWordLimit), "", "6"}},
      {huge, {"!" + huge.substr(0, kRinWordLimit)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    std::vector<std::string> texts;
    for (const RinListEntry& entry : ParseRinList(c.text)) {
      texts.push_back((entry.cutShort ? "!" : "") + entry.text);
      if (entry.cutShort) {
        EXPECT_FALSE(entry.valid);
        EXPECT_EQ(entry.rin, 0);
      }
    }
    EXPECT_EQ(texts, c.texts);
  }
}

// A NUL byte, wherever it stands, ends the list with one entry that says
// the file is not text; what came before it is read as usual.
TEST(RinList, ANulByteEndsTheListAsNotText) {
  const std::string word(kRinWordLimit + 10, '7');
  struct Case {
    std::string text;
    std::vector<std::string> texts;  // of the entries; "NUL" for the one that ends it
  } cases[] = {
      {std::string("\0", 1), {"NUL"}},
      {std::string("12\r\n7\r\n\0\0\0", 9), {"12", "7", "NUL"}},
      {std::string("12\0" "99\r\n5", 8), {"NUL"}},           // in a word
      {std::string("3, \0 4", 6), {"3", "NUL"}},               // among blanks
      {std::string("1\r\n\x01\x02 \0", 7), {"1", "\x01\x02", "NUL"}},
      {word + std::string("\0" "5", 2), {"!" + word.substr(0, kRinWordLimit), "NUL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    std::vector<std::string> texts;
    for (const RinListEntry& entry : ParseRinList(c.text)) {
      texts.push_back(entry.notText ? "NUL" : (entry.cutShort ? "!" : "") + entry.text);
      if (entry.notText) {
        EXPECT_FALSE(entry.valid);
        EXPECT_EQ(entry.rin, 0);
      }
    }
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(RinList, ADeviceOfZeroBytesEndsAtOnce) {
  // A list that is a device giving zero bytes without end: the first entry
  // says at once that it is no text, and the list ends there.
  RinListReader reader = RinListFrom(OpenStream("/dev/zero"));
  RinListEntry entry;
  ASSERT_TRUE(ReadRinListEntry(reader, entry));
  EXPECT_TRUE(entry.notText);
  EXPECT_FALSE(ReadRinListEntry(reader, entry));
}

TEST(RinList, ReadFromAPipeOneEntryAtATime) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  RinListReader reader;
  reader.stream.file.fd = fds[0];
  reader.stream.regularFile = false;
  RinListEntry entry;
  // Each entry is answered as soon as its line has come, before the writer
  // has sent the rest or closed the pipe.
  for (const char* line : {"12\r\n", "7,", "340\n"}) {
    ASSERT_EQ(write(fds[1], line, strlen(line)), ssize_t(strlen(line)));
    ASSERT_TRUE(ReadRinListEntry(reader, entry));
    EXPECT_TRUE(entry.valid);
  }
  EXPECT_EQ(entry.rin, 340);
  close(fds[1]);
  EXPECT_FALSE(ReadRinListEntry(reader, entry));
}

TEST(RinList, AnEntryAcrossTheEndOfARead) {
  // A file is read 64 KB at a time: an entry, its blanks or its line end
  // may lie across the end of a read, and reads the same as from memory.
  const std::string tails[] = {"12\r\n7\r\n", "123 , 45\n", "\r\r\n9",
                               "4   \r\n", std::string(70, '8') + "\r\n3",
                               "2,\r\n,"};
  ScratchDir dir;
  for (const std::string& tail : tails) {
    for (size_t split = 0; split <= tail.size(); ++split) {
      SCOPED_TRACE(tail + " split at " + std::to_string(split));
      std::string text;
      while (text.size() < 65536 - split) text += "1\n";
      text.resize(65536 - split);
      text.back() = '\n';
      text += tail;
      dir.Write("list.txt", text);
      RinListReader reader = RinListFrom(OpenStream(dir.File("list.txt")));
      std::vector<RinListEntry> read;
      RinListEntry entry;
      while (ReadRinListEntry(reader, entry)) read.push_back(entry);
      const std::vector<RinListEntry> expected = ParseRinList(text);
      ASSERT_EQ(read.size(), expected.size());
      for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].text, expected[i].text) << i;
        EXPECT_EQ(read[i].rin, expected[i].rin) << i;
        EXPECT_EQ(read[i].valid, expected[i].valid) << i;
        EXPECT_EQ(read[i].empty, expected[i].empty) << i;
        EXPECT_EQ(read[i].cutShort, expected[i].cutShort) << i;
      }
    }
  }
}

}  // namespace
}  // namespace brisvane
