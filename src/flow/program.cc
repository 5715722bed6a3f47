#include "flow/program.h"

#include "console/text.h"

namespace brisvane {

std::string MenuItem(const std::string& text, size_t width) {
  return PadOrCut(text, width);
}

}  // namespace brisvane
