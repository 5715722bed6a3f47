#include "paf/names.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "base/runerror.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// One 21-byte node: left reference, text (NUL-ended when shorter than 17),
// right reference.
std::string Node(int left, std::string_view text, int right) {
  std::string node(21, '\0');
  node[0] = char(left & 255);
  node[1] = char((left >> 8) & 255);
  node.replace(2, std::min<size_t>(text.size(), 17), text.substr(0, 17));
  node[19] = char(right & 255);
  node[20] = char((right >> 8) & 255);
  return node;
}

// A temporary database directory (ending in a backslash, as the program
// holds it) with a NAME2.DAT written from nodes.
struct NameFile : ::testing::Test {
  ScratchDir scratch;
  std::string host = scratch.path;
  std::string dir = host + "\\";

  // The look-ups as an operation makes them, each on a database opened for
  // it (so that a file written anew is read anew).
  std::string Text(int32_t number) {
    Database database = OpenDatabase(DriveMap{}, dir);
    return ReadNameText(database, number);
  }
  int32_t Find(std::string_view text) {
    Database database = OpenDatabase(DriveMap{}, dir);
    return FindNameRecord(database, text);
  }

  // Writes the nodes in order from node 0; `far` nodes go at their number.
  void Write(const std::vector<std::string>& nodes,
             const std::vector<std::pair<int, std::string>>& far = {}) {
    std::ofstream out(host + "/NAME2.DAT", std::ios::binary);
    for (const std::string& node : nodes) out << node;
    for (const auto& [number, node] : far) {
      out.seekp(std::streamoff(number) * 21);
      out << node;
    }
  }

  // A small tree of names and places, as built by hand:
  //
  //              1 Miller
  //        2 Brown        3 SMITHSON
  //     6 ""    4 Jones   5 Smith   7 \x8Eland
  //       9 (16)  10(17) 40000      8 "Smith   "
  //     11 "  Lead"      Kelly
  void WriteTree() {
    Write({Node(1, "NODE ZERO JUNK", 1),               // 0: never read
           Node(2, "Miller", 3),                       // 1
           Node(6, "Brown", 4),                        // 2
           Node(5, "SMITHSON", 7),                     // 3
           Node(10, "Jones", 40000),                   // 4
           Node(0, "Smith", 8),                        // 5
           Node(0, "", 9),                             // 6
           Node(0, "\x8Eland", 0),                     // 7
           Node(0, "Smith   ", 0),                     // 8
           Node(11, "ABCDEFGHIJKLMNOP", 'Z'),          // 9: 16 characters
           Node(0, "CCCCCCCCCCCCCCCCC", 'A'),          // 10: 17, no NUL
           Node(0, "  Lead", 0)},                      // 11
          {{40000, Node(0, "Kelly", 0)}});
  }
};

// The texts of WriteTree's nodes.
const struct {
  int32_t number;
  const char* text;
} kTreeTexts[] = {
    {1, "Miller"},
    {5, "Smith"},
    {8, "Smith"},                  // trailing blanks removed
    {6, ""},                       // NUL at byte 3
    {9, "ABCDEFGHIJKLMNOP"},       // right field not joined
    {10, "CCCCCCCCCCCCCCCCC"},     // the whole field
    {11, "  Lead"},                // leading blanks kept
    {7, "\x8Eland"},
    {40000, "Kelly"},              // above 32767
    {5000, ""},                    // past the end of the file
    {0, ""},
};

TEST_F(NameFile, ReadsTheStoredTextWithoutTrailingBlanks) {
  WriteTree();
  for (const auto& c : kTreeTexts) EXPECT_EQ(Text(c.number), c.text) << c.number;
}

// Each text read twice in one open database, in an order that grows the
// list of fields read between the two.
TEST_F(NameFile, AFieldHoldsTheTextFollowedByZerosAndPutsTheTextAlone) {
  WriteTree();
  Database database = OpenDatabase(DriveMap{}, dir);
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : kTreeTexts) {
      const std::string text = c.text;
      SCOPED_TRACE(std::to_string(c.number) + " pass " + std::to_string(pass));
      const NameField& field = ReadNameField(database, c.number);
      EXPECT_EQ(std::string(field.bytes, field.length), text);
      const std::string zeros(NameField::kWidth - text.size(), '\0');
      EXPECT_EQ(std::string(field.bytes + text.size(), zeros.size()), zeros);
      EXPECT_EQ(std::string(field.upper, field.length), Cp437Capitals(text));
      EXPECT_EQ(std::string(field.upper + text.size(), zeros.size()), zeros);
      ShortText joined;
      Put(joined, "<");
      Put(joined, field);
      Put(joined, "|");
      PutUpper(joined, field);
      Put(joined, ">");
      EXPECT_EQ(TextOf(joined), "<" + text + "|" + Cp437Capitals(text) + ">");
      EXPECT_EQ(ReadNameText(database, c.number), text);
    }
  }
}

TEST_F(NameFile, NumberZeroIsEmptyAndNeverOpensTheFile) {
  WriteTree();
  EXPECT_EQ(Text(0), "");
  Database nowhere = OpenDatabase(DriveMap{}, "/no/such/directory\\");
  EXPECT_EQ(ReadNameText(nowhere, 0), "");
}

TEST_F(NameFile, FindsTheNodeOfAText) {
  WriteTree();
  const struct {
    const char* key;
    int32_t node;
  } cases[] = {
      {"Miller", 1},                 // at the root
      {"smith", 5},                  // both sides upper-cased
      {"SMITH", 5},
      {"smithson", 3},
      {"Smith   ", 8},
      {"jones", 4},
      {"abcdefghijklmnop", 9},
      {"ccccccccccccccccc", 10},
      {"  lead", 11},
      {"\x8Eland", 7},
      {"KELLY", 40000},              // through a child reference above 32767
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Find(c.key), c.node) << c.key;
  }
}

TEST_F(NameFile, TextNotInTheFileGivesZero) {
  WriteTree();
  for (const char* key : {"Smit", "Smithsonian", "Zulu", "A", "\x84land", "Lead",
                          "CCCCCCCCCCCCCCCCCA", "ABCDEFGHIJKLMNOPZ"}) {
    EXPECT_EQ(Find(key), 0) << key;
  }
}

// The descent compares the node's text with its trailing blanks: a node
// "SMITH   " does not stop a search for Smith.
TEST_F(NameFile, TrailingBlanksOfANodeTakePartInTheComparison) {
  Write({Node(0, "", 0), Node(0, "SMITH   ", 0)});
  EXPECT_EQ(Find("Smith"), 0);
  EXPECT_EQ(Find("smith   "), 1);
}

// A key that is a proper prefix of the node's text sorts before it.
TEST_F(NameFile, PrefixGoesLeft) {
  Write({Node(0, "", 0), Node(2, "SMITHSON", 3), Node(0, "SMITH", 0), Node(0, "SMITH", 0)});
  EXPECT_EQ(Find("Smith"), 2);
}

// Links that lead back into the tree end the descent as not found.
TEST_F(NameFile, LoopingTreeEndsAsNotFound) {
  const std::vector<std::vector<std::string>> trees = {
      {Node(0, "", 0), Node(2, "M", 2), Node(1, "C", 1)},
      {Node(0, "", 0), Node(1, "M", 1)},
      {Node(0, "", 0), Node(0, "M", 3), Node(0, "P", 1), Node(0, "R", 2)},
  };
  for (const auto& tree : trees) {
    Write(tree);
    for (const char* key : {"A", "Z", "N"}) {
      EXPECT_EQ(Find(key), 0) << key;
    }
  }
}

TEST_F(NameFile, EmptyFileHasNoNames) {
  Write({});
  EXPECT_EQ(Find("Smith"), 0);
  EXPECT_EQ(Text(1), "");
}

TEST_F(NameFile, MissingFileIsFileNotFound) {
  try {
    Text(1);
    ADD_FAILURE();
  } catch (const RunError& e) {
    EXPECT_EQ(e.number, kErrFileNotFound);
  }
  EXPECT_THROW(Find("Smith"), RunError);
}

TEST_F(NameFile, FindsTheFileWhateverItsCase) {
  Write({Node(0, "", 0), Node(0, "Hall", 0)});
  fs::rename(host + "/NAME2.DAT", host + "/name2.dat");
  EXPECT_EQ(Text(1), "Hall");
}

}  // namespace
}  // namespace brisvane
