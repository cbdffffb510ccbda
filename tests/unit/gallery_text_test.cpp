// SPDX-License-Identifier: MIT
// The gallery's texts: names as UTF-8 text, never the console's escapes.
#include <gtest/gtest.h>

#include <string>

#include "programs/common/gallery_page.h"

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(GalleryText, LettersBeyondAsciiAsTheyAre) {
  EXPECT_EQ(PageText("V\xC3\xBDkres \xC4\x8D.3"), "V\xC3\xBDkres \xC4\x8D.3");
  EXPECT_EQ(PageText("C:\\DWG\\\xC5\x98"
                     "ez"),
            "C:\\DWG\\\xC5\x98"
            "ez");
}

// One replacement character for each control character, whole, and for each
// byte that is no UTF-8.
TEST(GalleryText, ControlsAndStrayBytesAsTheReplacementCharacter) {
  EXPECT_EQ(PageText("a\x1b[2Jb"), "a" + kReplacement + "[2Jb");
  EXPECT_EQ(PageText("d\xF8or\x7F"), "d" + kReplacement + "or" + kReplacement);
  EXPECT_EQ(PageText("x\xC2\x85y"), "x" + kReplacement + "y");
  EXPECT_EQ(PageText("\xE2\x82"), kReplacement + kReplacement);
}

}  // namespace
