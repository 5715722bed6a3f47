// The monotonic clock, for the bounded waits of the printer and of the
// FIFOs the program opens.
#pragma once

#include <cstdint>

namespace brisvane {

// The monotonic clock in milliseconds (from an arbitrary start; never goes
// back).
int64_t NowMs();

}  // namespace brisvane
