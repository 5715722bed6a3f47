#include "cli/messages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace brisvane {
namespace {

TEST(Messages, EachIsALineNamingTheProgram) {
  testing::internal::CaptureStderr();
  Complain("RIN 7: a deleted record; skipped");
  ComplainAll({"one", "two"});
  ComplainAll({});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "brisvane: RIN 7: a deleted record; skipped\n"
            "brisvane: one\nbrisvane: two\n");
}

// Standard output on a full disk: the text does not go out whole, and the
// reason is said on standard error.
TEST(Messages, ATextThatCannotBeShownSaysWhyAndAnswersOne) {
  const int full = open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full here";
  fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  dup2(full, STDOUT_FILENO);
  testing::internal::CaptureStderr();
  const int status = ShowText("brisvane 0.1.0\n");
  const std::string said = testing::internal::GetCapturedStderr();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(full);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(said.rfind("brisvane: ", 0), 0u) << said;
  EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
}

}  // namespace
}  // namespace brisvane
