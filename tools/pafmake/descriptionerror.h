// The error of a database description that cannot be read.
#pragma once

#include <string>

namespace brisvane {

// A description that cannot be read: the 1-based line it is about (0 when
// it concerns the whole description) and what is wrong.
struct DescriptionError {
  int line = 0;
  std::string message;
};

// "line 12: ..." (or the message alone for line 0).
std::string DescriptionErrorText(const DescriptionError& error);

}  // namespace brisvane
