/*
 * Pins the stream bytes and the cut into records by literal byte strings. The stream tests cover
 * flags, raw pieces and the closing empty line. The last test feeds a plain stream straight to the
 * cutter, so it does not lean on the others.
 */
#include "pafmake/notestream.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

// Keeps zero bytes, at which a plain literal turned into a string would end.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

TEST(NoteStreamBytesTest, FlagsMarkAnEmptyLineBeforeALaterLine) {
  NoteDesc notes;
  notes.items = {{false, true, "One"}, {false, false, "Two"}, {false, true, "Three"}};
  // The first line's flag stays 0 even when asked for; an empty line ends.
  EXPECT_EQ(NoteStreamBytes(notes), Bytes({0}) + "One" + Bytes({0, 0}) + "Two" +
                                        Bytes({0, 1}) + "Three" + Bytes({0, 0, 0}));
  notes.endWithEmptyLine = false;
  // Each line costs two bytes beyond its text: 5 + 5 + 7.
  EXPECT_EQ(NoteStreamBytes(notes).size(), 17u);
}

TEST(NoteStreamBytesTest, RawBytesGoInUnchanged) {
  NoteDesc notes;
  notes.items = {{false, false, "A"}, {true, false, Bytes({1}) + "Tail"}};
  notes.endWithEmptyLine = false;
  EXPECT_EQ(NoteStreamBytes(notes), Bytes({0}) + "A" + Bytes({0, 1}) + "Tail");
  // A line after raw bytes is a later line: its flag counts.
  notes.items = {{true, false, Bytes({0}) + "A" + Bytes({0})}, {false, true, "B"}};
  EXPECT_EQ(NoteStreamBytes(notes), Bytes({0}) + "A" + Bytes({0, 1}) + "B" + Bytes({0}));
}

TEST(NoteStreamBytesTest, EndsWithAnEmptyLineOnlyWhenItFitsInTheLastRecord) {
  struct Case {
    size_t lineLength;  // stream before the end = lineLength + 2
    size_t streamLength;
  };
  // 250 leaves two free bytes after 252 and grows to 254; 251 leaves one and stays at 253; 253
  // runs one byte into a second record, so 255 grows to 257.
  for (Case c : {Case{250, 254}, Case{251, 253}, Case{252, 254}, Case{253, 257},
                 Case{504, 508}, Case{505, 507}}) {
    NoteDesc notes;
    notes.items = {{false, false, std::string(c.lineLength, 'x')}};
    EXPECT_EQ(NoteStreamBytes(notes).size(), c.streamLength) << c.lineLength;
  }
}

TEST(NoteRecordTextsTest, CutsIntoRecordTextsAndPadsTheLast) {
  std::string stream(600, 'n');
  std::vector<std::string> texts = NoteRecordTexts(stream, 'z');
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], std::string(254, 'n'));
  EXPECT_EQ(texts[1], std::string(254, 'n'));
  // 600 - 2 * 254 = 92 bytes remain.
  EXPECT_EQ(texts[2], std::string(92, 'n') + std::string(162, 'z'));
  EXPECT_TRUE(NoteRecordTexts("", 0).empty());
}

}  // namespace
}  // namespace brisvane
