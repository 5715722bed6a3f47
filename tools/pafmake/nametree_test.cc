#include "pafmake/nametree.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

TEST(NameSortsBeforeTest, ComparesUpperCasedUnsignedBytesWithPrefixFirst) {
  EXPECT_TRUE(NameSortsBefore("Smith", "Smithson"));
  EXPECT_FALSE(NameSortsBefore("Smithson", "Smith"));
  EXPECT_TRUE(NameSortsBefore("abc", "ABD"));
  EXPECT_FALSE(NameSortsBefore("smith", "SMITH"));
  EXPECT_FALSE(NameSortsBefore("SMITH", "smith"));
  // 0x82 (e acute) is compared unchanged and above every ASCII letter.
  EXPECT_TRUE(NameSortsBefore("zzz", "\x82mile"));
  EXPECT_TRUE(NameSortsBefore("", "A"));
}

TEST(AddNameTest, BuildsTheTreeInOrderOfFirstAppearance) {
  NameTree tree;
  for (const char* text : {"Mm", "Ab", "Abc", "ab", "Zz", "MM", "Ab"}) AddName(tree, text);
  // Nodes: 1 Mm, 2 Ab, 3 Abc, 4 ab, 5 Zz, 6 MM; the second Ab is no node.
  ASSERT_EQ(tree.nodes.size(), 7u);
  EXPECT_EQ(tree.nodes[1].left, 2);   // Ab before Mm
  EXPECT_EQ(tree.nodes[1].right, 5);  // Zz after Mm
  EXPECT_EQ(tree.nodes[2].right, 3);  // Abc after its prefix Ab
  EXPECT_EQ(tree.nodes[3].left, 4);   // ab: right of Ab (same letters), then
                                      // before Abc (a proper prefix)
  EXPECT_EQ(tree.nodes[2].left, 0);
  EXPECT_EQ(tree.nodes[5].left, 6);   // MM: right of Mm, then before Zz
  EXPECT_EQ(AddName(tree, "Ab"), 2);
  EXPECT_EQ(AddName(tree, "Zz"), 5);
}

TEST(NameFileBytesTest, WritesHeaderNodesAndExtraRecords) {
  NameTree tree;
  AddName(tree, "Kessler");
  AddName(tree, "ABCDEFGHIJKLMNOPQ");  // 17 bytes: no room for a NUL
  AddName(tree, "Zelenka");
  std::string bytes = NameFileBytes(tree, 2, nullptr);
  ASSERT_EQ(bytes.size(), 6u * 21u);
  EXPECT_EQ(bytes.substr(1, 10), "         5");  // the highest record number
  std::string root = bytes.substr(21, 21);
  EXPECT_EQ(root.substr(0, 2), std::string("\x02\x00", 2));
  EXPECT_EQ(root.substr(2, 8), std::string("Kessler\0", 8));
  EXPECT_EQ(root.substr(19, 2), std::string("\x03\x00", 2));
  std::string full = bytes.substr(42, 21);
  EXPECT_EQ(full.substr(2, 17), "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(full.substr(19, 2), std::string(2, '\0'));
  EXPECT_EQ(bytes.substr(84), std::string(42, '\0'));

  std::string count = "0000000007";
  EXPECT_EQ(NameFileBytes(tree, 0, &count).substr(1, 10), "0000000007");
}

}  // namespace
}  // namespace brisvane
