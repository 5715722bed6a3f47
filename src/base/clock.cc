/*
 * Joins the clock's seconds and nanoseconds into one count.
 */
#include "base/clock.h"

#include <time.h>

namespace brisvane {

int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Fractions are dropped: 2 s and 1,999,999 ns give 2001.
  return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace brisvane
