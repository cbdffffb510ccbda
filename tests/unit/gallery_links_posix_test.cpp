// SPDX-License-Identifier: MIT
// The gallery's links to pictures as POSIX systems name them: no drives, no
// servers, '/' alone between folders.
#include <gtest/gtest.h>

#include <string>

#include "programs/common/gallery_page.h"

namespace {

TEST(PosixGalleryLinks, RelativePathsAndEscapes) {
  EXPECT_EQ(PathAsLink("dwg/Plan 1.svg"), "dwg/Plan%201.svg");
  EXPECT_EQ(PathAsLink("/home/u/q3/SOFA.svg"), "/home/u/q3/SOFA.svg");
  EXPECT_EQ(PathAsLink("V\xC3\xBDkres.svg"), "V%C3%BDkres.svg");
}

// "C:plan.svg" is a file of the current folder, not drive C's; a link that
// kept the colon would be a URL of scheme C.
TEST(PosixGalleryLinks, LetterAndColonAreNoDrive) {
  EXPECT_EQ(PathAsLink("C:plan.svg"), "C%3Aplan.svg");
  EXPECT_EQ(PathAsLink("C:\\plan.svg"), "C%3A%5Cplan.svg");
}

// The name's own backslash, and // that the system reads as /, not as a server.
TEST(PosixGalleryLinks, BackslashAndDoubleSlash) {
  EXPECT_EQ(PathAsLink("dwg\\plan.svg"), "dwg%5Cplan.svg");
  EXPECT_EQ(PathAsLink("//tmp/out/plan.svg"), "/tmp/out/plan.svg");
}

}  // namespace
