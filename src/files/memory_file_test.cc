// The file in memory: what is written reads back whole, in pieces larger
// than one read.
#include "files/memory_file.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

TEST(MemoryFile, WhatIsWrittenReadsBackWhole) {
  DosFile file = OpenMemoryFile("print job");
  EXPECT_EQ(ReadAllOf(file), "");
  std::string bytes;
  for (int i = 0; i < 40000; ++i) bytes += static_cast<char>(i % 251);
  WriteAll(file, bytes);
  WriteAll(file, "end");
  EXPECT_EQ(ReadAllOf(file), bytes + "end");
  EXPECT_EQ(file.path, "print job");
}

}  // namespace
}  // namespace brisvane
