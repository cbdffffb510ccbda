// SPDX-License-Identifier: MIT
// Names as POSIX systems join them: '/' alone separates, "C:" is a name like any other.
#include <gtest/gtest.h>

#include <string>

#include "programs/common/file_names.h"
#include "programs/sld2dxf/dxf_name.h"

namespace {

TEST(PosixNames, ColonIsPartOfTheName) {
  EXPECT_EQ(FileNamePart("C:PLAN.SLD"), "C:PLAN.SLD");
  EXPECT_EQ(FileNamePart("C:"), "C:");
  EXPECT_EQ(ChooseDxf("PLAN.SLD", 2, "C:", "").dxfName, "C:.DXF");
  EXPECT_EQ(PathInFolder("C:", "D90.DXF"), "C:/D90.DXF");
}

// The file system takes a '\' as a character of the folder's name, so the
// file goes into that folder, where slb2dxf made it.
TEST(PosixNames, BackslashEndsNoFolderForTheSystem) {
  EXPECT_EQ(PathInFolder("out\\", "D90.DXF"), "out\\/D90.DXF");
  EXPECT_EQ(ChooseDxf("dwg/plan.sld", 2, "out\\", "").dxfName, "out\\/plan.DXF");
}

}  // namespace
