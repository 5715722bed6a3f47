// The messages of the modes without menus: each "brisvane: TEXT" on its own
// line of standard error, several at once in their order.
#include "cli/messages.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

TEST(Messages, EachComplaintIsALineNamingTheProgram) {
  testing::internal::CaptureStderr();
  Complain("out.txt: No space left on device");
  ComplainAll({"RIN 9: skipped", "RIN 10: skipped"});
  ComplainAll({});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "brisvane: out.txt: No space left on device\n"
            "brisvane: RIN 9: skipped\nbrisvane: RIN 10: skipped\n");
}

TEST(Messages, ANameInTheCodePageIsShownInUtf8) {
  EXPECT_EQ(ShownName("Z\x81rich.rin"), "Zürich.rin");
}

}  // namespace
}  // namespace brisvane
