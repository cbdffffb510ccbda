// SPDX-License-Identifier: MIT
// Which first argument asks a program for its usage.
#include "programs/common/usage.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpRequest, IsExactlySlashQuestionMark) {
  EXPECT_TRUE(IsHelpRequest("/?"));
  for (const char* other : {"", "?", "/", "-?", "/h", "/?/", "/? ", " /?", "/??", "/?.SLD"}) {
    EXPECT_FALSE(IsHelpRequest(other)) << '"' << other << '"';
  }
}

}  // namespace
