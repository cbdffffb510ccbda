// SPDX-License-Identifier: MIT
// The gallery's links to pictures as Windows names them: drives, a drive's
// current folder, the long form and servers' shares.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "programs/common/gallery_page.h"

namespace {

// The current folder as a file URL's path: '/' between its parts.
std::string CurrentFolderLink() {
  wchar_t folder[MAX_PATH];
  const DWORD size = GetCurrentDirectoryW(MAX_PATH, folder);
  std::string link;
  for (DWORD at = 0; at < size; ++at)
    link += static_cast<char>(folder[at] == L'\\' ? '/' : folder[at]);
  if (link.back() != '/') link += '/';
  return link;
}

TEST(WindowsGalleryLinks, DrivesAndRelativePaths) {
  EXPECT_EQ(PathAsLink("C:\\OUT\\Plan 1.svg"), "file:///C:/OUT/Plan%201.svg");
  EXPECT_EQ(PathAsLink("C:/OUT/plan.svg"), "file:///C:/OUT/plan.svg");
  EXPECT_EQ(PathAsLink("dwg\\SYMBOLS\\D90.svg"), "dwg/SYMBOLS/D90.svg");
}

// "C:plan.svg" lies in drive C's current folder, "\plan.svg" at the current
// drive's root: neither is where the page's folder would take it.
TEST(WindowsGalleryLinks, NamesFromADrivesCurrentFolderOrRootAreMadeFull) {
  const std::string folder = CurrentFolderLink();
  ASSERT_GE(folder.size(), 3u);
  const std::string drive = folder.substr(0, 2);
  ASSERT_EQ(drive[1], ':');
  for (char character : folder) {
    ASSERT_TRUE(isalnum(static_cast<unsigned char>(character)) || strchr(":/-_.", character))
        << "a current folder whose link needs escapes: " << folder;
  }
  EXPECT_EQ(PathAsLink(drive + "plan.svg"), "file:///" + folder + "plan.svg");
  EXPECT_EQ(PathAsLink("\\OUT\\plan.svg"), "file:///" + drive + "/OUT/plan.svg");
}

TEST(WindowsGalleryLinks, LongFormAndServers) {
  EXPECT_EQ(PathAsLink("\\\\?\\C:\\Work\\q3\\SOFA.svg"), "file:///C:/Work/q3/SOFA.svg");
  EXPECT_EQ(PathAsLink("\\\\server\\share\\q3\\SOFA.svg"), "file://server/share/q3/SOFA.svg");
  EXPECT_EQ(PathAsLink("\\\\?\\UNC\\server\\share\\SOFA.svg"), "file://server/share/SOFA.svg");
}

}  // namespace
