// SPDX-License-Identifier: MIT
// Which first argument asks a program for its usage or its version.
#include "programs/common/usage.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpRequest, IsExactlyOneOfTheThreeForms) {
  for (const char* request : {"/?", "-h", "--help"}) {
    EXPECT_TRUE(IsHelpRequest(request)) << '"' << request << '"';
  }
  for (const char* other : {"", "?", "/", "-?", "/h", "/?/", "/? ", " /?", "/??", "/?.SLD",
                            "-H", "--HELP", "--help=x", "-help", "--version"}) {
    EXPECT_FALSE(IsHelpRequest(other)) << '"' << other << '"';
  }
}

TEST(VersionRequest, IsExactlyTheLongForm) {
  EXPECT_TRUE(IsVersionRequest("--version"));
  for (const char* other : {"", "-v", "-V", "/V", "--VERSION", "--version ", "version"}) {
    EXPECT_FALSE(IsVersionRequest(other)) << '"' << other << '"';
  }
}

}  // namespace
