// Memory for the large arrays of one run (a data file read whole, the
// records of a whole database): filled once and then read at random.
#pragma once

#include <cstddef>
#include <new>

namespace brisvane {

// The size of the large pages the system may give.
constexpr size_t kLargePage = size_t(2) << 20;

// `bytes` bytes (at least one), uninitialised. From kLargePage bytes on they
// lie in pages of that size where the system gives them: records read at
// random then cost far fewer address-translation misses, and filling them
// far fewer page faults (only whole large pages: the part past the last
// takes no more memory than it needs). Throws std::bad_alloc.
void* AllocateLarge(size_t bytes);

// Gives back what AllocateLarge gave (nullptr: nothing).
void FreeLarge(void* memory);

// A standard allocator over AllocateLarge, for a std::vector.
template <typename T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateLarge(n * sizeof(T)));
  }
  void deallocate(T* memory, size_t) { FreeLarge(memory); }
  template <typename U>
  bool operator==(const LargeAllocator<U>&) const {
    return true;
  }
};

}  // namespace brisvane
