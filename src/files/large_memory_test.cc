/*
 * Checks blocks on both sides of the large-page threshold, then a std::vector that grows across
 * it.
 */
#include "files/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace brisvane {
namespace {

TEST(LargeMemory, SmallAndLargeBlocksHoldWhatIsWritten) {
  // A request for 0 is raised to one byte, so it too gives a block; kLargePage - 1 is the last
  // size malloc serves.
  for (size_t bytes : {size_t(0), size_t(1), size_t(4095), kLargePage - 1, kLargePage,
                       kLargePage * 2 + 12345}) {
    auto* memory = static_cast<uint8_t*>(AllocateLarge(bytes));
    ASSERT_NE(memory, nullptr) << bytes;
    if (bytes >= kLargePage) {
      // Aligned to the large page, so that its whole pages can be large.
      EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % kLargePage, 0u) << bytes;
    }
    std::memset(memory, 0xA5, bytes);
    // For 0 bytes, bytes - 1 would wrap round to a huge index.
    if (bytes > 0) {
      for (size_t at : {size_t(0), bytes / 2, bytes - 1}) {
        EXPECT_EQ(memory[at], 0xA5) << bytes << " at " << at;
      }
    }
    FreeLarge(memory);
  }
  FreeLarge(nullptr);
}

TEST(LargeMemory, AVectorGrowsAndKeepsItsElements) {
  std::vector<uint32_t, LargeAllocator<uint32_t>> numbers;
  const uint32_t count = uint32_t(kLargePage / sizeof(uint32_t) * 2 + 7);
  for (uint32_t n = 0; n < count; ++n) numbers.push_back(n * 3);
  // Steps of 4099 stop at 1045245 of 1048583 elements, so the last is checked apart.
  for (uint32_t n = 0; n < count; n += 4099) ASSERT_EQ(numbers[n], n * 3);
  EXPECT_EQ(numbers.back(), (count - 1) * 3);
}

}  // namespace
}  // namespace brisvane
