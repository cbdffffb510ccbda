// SPDX-License-Identifier: MIT
// Names as Windows splits and joins them: drive prefixes, '\' between folder and name.
#include <gtest/gtest.h>

#include <string>

#include "platform/paths.h"
#include "programs/common/file_names.h"
#include "programs/sld2dxf/dxf_name.h"

namespace {

TEST(WindowsNames, DrivePrefixIsAFolderPart) {
  EXPECT_EQ(FileNamePart("C:PLAN.SLD"), "PLAN.SLD");
  // An empty name part is what marks a folder: ChooseDxf then adds the slide's name, as
  // FolderAsTheDxfName checks for "C:".
  EXPECT_EQ(FileNamePart("C:"), "");
  EXPECT_EQ(FileNamePart("C:\\DWG\\PLAN"), "PLAN");
  EXPECT_EQ(FileNamePart("\\\\server\\share\\PLAN"), "PLAN");
  EXPECT_TRUE(LacksExtension("C:PLAN"));
  // The extension starts at the first dot of the name part, so ".old.sld" goes as a whole.
  EXPECT_EQ(DxfNameFor("c:plan.old.sld"), "c:plan.DXF");
}

TEST(WindowsNames, JoinWithABackslashNeverDoubled) {
  EXPECT_EQ(PathInFolder("C:\\DWG\\SYMBOLS", "D90.DXF"), "C:\\DWG\\SYMBOLS\\D90.DXF");
  EXPECT_EQ(PathInFolder("C:\\OUT\\TB\\", "D90.DXF"), "C:\\OUT\\TB\\D90.DXF");
  EXPECT_EQ(PathInFolder("C:\\", "NORTH.DXF"), "C:\\NORTH.DXF");
  EXPECT_EQ(PathInFolder("out/", "D90.DXF"), "out/D90.DXF");
  // The current folder of drive C, not its root.
  EXPECT_EQ(PathInFolder("C:", "D90.DXF"), "C:D90.DXF");
  // Here the folder ends in a name, not in the drive's colon, so it needs the separator.
  EXPECT_EQ(PathInFolder("C:OUT", "D90.DXF"), "C:OUT\\D90.DXF");
}

// A folder written with '/' is joined with '/', so that no path shows both.
TEST(WindowsNames, JoinWithTheFoldersOwnSeparator) {
  EXPECT_EQ(PathInFolder("C:/Work/q/fs", "door.DXF"), "C:/Work/q/fs/door.DXF");
  EXPECT_EQ(PathInFolder("C:/Work\\q", "door.DXF"), "C:/Work\\q\\door.DXF");
}

// Windows makes "pics " as pics, but a path through "pics \\" finds no folder.
TEST(WindowsNames, FolderNameWithoutTheBlanksAndDotsThatEndIt) {
  EXPECT_EQ(FolderNameAsTaken("pics "), "pics");
  EXPECT_EQ(FolderNameAsTaken("svg. "), "svg");
  EXPECT_EQ(FolderNameAsTaken("C:\\OUT\\tb. .\\"), "C:\\OUT\\tb\\");
  EXPECT_EQ(FolderNameAsTaken("C:pics."), "C:pics");
  EXPECT_EQ(FolderNameAsTaken("a b\\c"), "a b\\c");
  EXPECT_EQ(FolderNameAsTaken(".."), "..");
  EXPECT_EQ(FolderNameAsTaken("out\\.."), "out\\..");
  EXPECT_EQ(FolderNameAsTaken("C:\\"), "C:\\");
}

TEST(WindowsNames, FolderAsTheDxfName) {
  EXPECT_EQ(ChooseDxf("dwg\\plan.old.sld", 2, "out\\", "").dxfName, "out\\plan.DXF");
  EXPECT_EQ(ChooseDxf("PLAN.SLD", 2, "C:", "").dxfName, "C:PLAN.DXF");
  EXPECT_EQ(ChooseDxf("C:\\DWG\\PLAN.SLD", 2, "D:\\", "").dxfName, "D:\\PLAN.DXF");
  // "OUT" is a name part, so this is a file on drive C, while PathInFolder above takes the same
  // text as a folder.
  EXPECT_EQ(ChooseDxf("PLAN.SLD", 2, "C:OUT", "").dxfName, "C:OUT.DXF");
}

}  // namespace
