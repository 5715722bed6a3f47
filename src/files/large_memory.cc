/*
 * Blocks below kLargePage come from malloc and larger ones from posix_memalign, so free releases
 * both.
 */
#include "files/large_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace brisvane {

void* AllocateLarge(size_t bytes) {
  bytes = std::max<size_t>(bytes, 1);
  void* memory = nullptr;
  if (bytes < kLargePage) {
    memory = std::malloc(bytes);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
  }
  if (posix_memalign(&memory, kLargePage, bytes) != 0) throw std::bad_alloc();
  // Only advice, so its result is ignored; of 5 MB, the first 4 MB are advised.
  madvise(memory, bytes / kLargePage * kLargePage, MADV_HUGEPAGE);
  return memory;
}

void FreeLarge(void* memory) { std::free(memory); }

}  // namespace brisvane
