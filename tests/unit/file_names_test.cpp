// SPDX-License-Identifier: MIT
// The names and output form derived from the command line.
#include "programs/common/file_names.h"
#include "programs/sld2dxf/dxf_name.h"

#include <gtest/gtest.h>

#include "platform/paths.h"

#include <string>
#include <vector>

namespace {

// Checks how command-line arguments turn into a slide name, a DXF name, the ASCII form and the
// switches. Each row of the first table runs through the DerivedNames body, which passes the
// result of SlideNameFor on to ChooseDxf, so a change in the slide name can also show up in the
// DXF name. A second table drives ReadDxfSwitches in the same way, and plain tests cover the
// looser switch reader and the path helpers. The tests share no mutable state, so a new case is
// just another row.
struct NameCase {
  std::vector<std::string> arguments;
  std::string slideName;
  std::string dxfName;
  bool asciiDxf;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing case; without it the struct would appear as raw bytes. The arguments {"PLAN", "/A"}
// print as ["PLAN" "/A" ].
std::ostream& operator<<(std::ostream& out, const NameCase& nameCase) {
  out << '[';
  for (const std::string& argument : nameCase.arguments) out << '"' << argument << "\" ";
  return out << ']';
}

class DerivedNames : public testing::TestWithParam<NameCase> {};

TEST_P(DerivedNames, GiveSlideNameDxfNameAndForm) {
  const NameCase& nameCase = GetParam();
  std::vector<std::string> arguments = nameCase.arguments;
  // Pads missing arguments with empty strings so that indexes 1 and 2 exist, and drops a fourth
  // one such as "/x".
  arguments.resize(3);
  std::string slideName = SlideNameFor(arguments[0]);
  // The count comes from the unpadded list, since after the resize an absent argument and a given
  // "" look alike: {"PLAN"} passes 1, {"PLAN", ""} passes 2.
  DxfChoice dxf = ChooseDxf(slideName, static_cast<int>(nameCase.arguments.size()),
                            arguments[1], arguments[2]);
  EXPECT_EQ(slideName, nameCase.slideName);
  EXPECT_EQ(dxf.dxfName, nameCase.dxfName);
  EXPECT_EQ(dxf.asciiDxf, nameCase.asciiDxf);
}

// Parentheses matter here: braces would pick the initializer-list constructor and give two
// characters instead of 60.
const std::string kLongName(60, 'N');

// The DXF name is cut at the first dot of the file-name part, not the last: "dwg.v2/plan.old.sld"
// with "out/" loses its directory and ".old.sld", giving "out/plan.DXF". For ".hidden" nothing is
// left before the dot, hence ".DXF". A switch must match as a whole, so "/A." in second place is a
// name and becomes "/A.DXF".
INSTANTIATE_TEST_SUITE_P(
    ArgumentTable, DerivedNames,
    testing::Values(
        NameCase{{"PLAN"}, "PLAN.SLD", "PLAN.DXF", false},
        NameCase{{"PLAN", "/A"}, "PLAN.SLD", "PLAN.DXF", true},
        NameCase{{"PLAN", "/a"}, "PLAN.SLD", "PLAN.DXF", true},
        NameCase{{"PLAN", "OUT"}, "PLAN.SLD", "OUT.DXF", false},
        NameCase{{"PLAN", "OUT", "/A"}, "PLAN.SLD", "OUT.DXF", true},
        NameCase{{"PLAN", "OUT", "/a"}, "PLAN.SLD", "OUT.DXF", true},
        NameCase{{"PLAN", "OUT.TXT"}, "PLAN.SLD", "OUT.DXF", false},
        NameCase{{"PLAN.X"}, "PLAN.X", "PLAN.DXF", false},
        NameCase{{"PLAN", "/A", "/A"}, "PLAN.SLD", "PLAN.DXF", true},
        NameCase{{"PLAN", "/ASCII"}, "PLAN.SLD", "/ASCII.DXF", false},
        NameCase{{"PLAN", "OUT", "/ASCII"}, "PLAN.SLD", "OUT.DXF", false},
        NameCase{{"PLAN", "OUT", "/A."}, "PLAN.SLD", "OUT.DXF", false},
        NameCase{{"PLAN", "/A.", "/x"}, "PLAN.SLD", "/A.DXF", false},
        NameCase{{"PLAN", "OUT", "/A", "/x"}, "PLAN.SLD", "OUT.DXF", true},
        NameCase{{"/A", "PLAN"}, "/A.SLD", "PLAN.DXF", false},
        NameCase{{""}, ".SLD", ".DXF", false},
        // A second argument without a file-name part names a folder.
        NameCase{{"PLAN", ""}, "PLAN.SLD", "PLAN.DXF", false},
        NameCase{{"PLAN", "out/"}, "PLAN.SLD", "out/PLAN.DXF", false},
        NameCase{{"PLAN", "out/", "/A"}, "PLAN.SLD", "out/PLAN.DXF", true},
        NameCase{{"PLAN", "/"}, "PLAN.SLD", "/PLAN.DXF", false},
        // /F and /Q are switches too, where /A stands: no DXF name of theirs.
        NameCase{{"PLAN", "/F"}, "PLAN.SLD", "PLAN.DXF", false},
        NameCase{{"PLAN", "/q", "/A"}, "PLAN.SLD", "PLAN.DXF", true},
        NameCase{{"PLAN", "/FILL"}, "PLAN.SLD", "/FILL.DXF", false},
        NameCase{{"dwg.v2/plan.old.sld", "out/"}, "dwg.v2/plan.old.sld", "out/plan.DXF", false},
        NameCase{{"PLAN", ".hidden"}, "PLAN.SLD", ".DXF", false},
        NameCase{{"PLAN", "out/."}, "PLAN.SLD", "out/.DXF", false},
        // Extensions belong to the file-name part; the directory part stays.
        NameCase{
            {"C:\\DWG.V2\\PLAN.SLD"}, "C:\\DWG.V2\\PLAN.SLD", "C:\\DWG.V2\\PLAN.DXF", false},
        NameCase{{"C:\\DWG.V2\\PLAN"}, "C:\\DWG.V2\\PLAN.SLD", "C:\\DWG.V2\\PLAN.DXF", false},
        NameCase{{"..\\PLAN.SLD"}, "..\\PLAN.SLD", "..\\PLAN.DXF", false},
        NameCase{{"../plan"}, "../plan.SLD", "../plan.DXF", false},
        NameCase{{"dwg.v2/plan.old.sld"}, "dwg.v2/plan.old.sld", "dwg.v2/plan.DXF", false},
        NameCase{{"PLAN", "out.d/"}, "PLAN.SLD", "out.d/PLAN.DXF", false},
        NameCase{{"PLAN", "out.d/x.y"}, "PLAN.SLD", "out.d/x.DXF", false},
        // Names are never cut.
        NameCase{{kLongName}, kLongName + ".SLD", kLongName + ".DXF", false},
        NameCase{{"PLAN", kLongName}, "PLAN.SLD", kLongName + ".DXF", false},
        NameCase{{"my plan"}, "my plan.SLD", "my plan.DXF", false}));

struct SwitchCase {
  // Views do not own their text; string literals outlive the test run, but a temporary std::string
  // in a row would dangle.
  std::vector<std::string_view> arguments;
  bool asciiDxf;
  bool fills;
  bool quiet;
};

class Switches : public testing::TestWithParam<SwitchCase> {};

TEST_P(Switches, StandWhereTheSecondOrThirdArgumentStandsAndRightAfter) {
  const DxfSwitches switches = ReadDxfSwitches(GetParam().arguments);
  EXPECT_EQ(switches.asciiDxf, GetParam().asciiDxf);
  EXPECT_EQ(switches.fills, GetParam().fills);
  EXPECT_EQ(switches.quiet, GetParam().quiet);
}

// The index in the generated name keeps names unique, but inserting a row renumbers the later
// ones, which matters to saved test filters.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Switches,
    testing::Values(SwitchCase{{"PLAN"}, false, false, false},
                    SwitchCase{{"PLAN", "/F"}, false, true, false},
                    SwitchCase{{"PLAN", "OUT", "/q"}, false, false, true},
                    SwitchCase{{"PLAN", "/a", "/F", "/Q"}, true, true, true},
                    SwitchCase{{"PLAN", "OUT", "/A", "/f", "/q"}, true, true, true},
                    // The first argument is the slide, whatever it reads.
                    SwitchCase{{"/F", "PLAN"}, false, false, false},
                    // A text that is no switch after the DXF name ends them.
                    SwitchCase{{"PLAN", "OUT", "/ASCII", "/A"}, false, false, false},
                    SwitchCase{{"PLAN", "/A", "OUT", "/F"}, true, false, false}),
    [](const auto& testInfo) { return "Case" + std::to_string(testInfo.index); });

// "/A" comes first and so is not counted, while "/F" still counts although "C.SLD" stands before
// it.
TEST(SwitchesAnywhere, CountEverySwitchAfterTheFirstArgument) {
  const DxfSwitches switches = ReadSwitchesAnywhere({"/A", "B.SLD", "/q", "C.SLD", "/F"});
  EXPECT_FALSE(switches.asciiDxf);
  EXPECT_TRUE(switches.fills);
  EXPECT_TRUE(switches.quiet);
}

// The second argument is the number of trailing characters to lower: with 4, "LIB.SLB" becomes
// "LIB.slb", and the "V2" of the folder keeps its case.
TEST(WithLowerCaseExtension, ReplacesOnlyTheAppendedExtension) {
  EXPECT_EQ(WithLowerCaseExtension("dir.V2/PLAN.SLD", kSlideExtension.size()),
            "dir.V2/PLAN.sld");
  EXPECT_EQ(WithLowerCaseExtension(".SLD", kSlideExtension.size()), ".sld");
  EXPECT_EQ(WithLowerCaseExtension("LIB.SLB", 4), "LIB.slb");
}

// An empty folder must add no separator, or the file would land in the root directory.
TEST(PathInFolder, AddsOneSeparatorOfTheSystem) {
  EXPECT_EQ(PathInFolder("out", "D90.DXF"), std::string("out") + PathSeparator() + "D90.DXF");
  EXPECT_EQ(PathInFolder("out/", "D90.DXF"), "out/D90.DXF");
  EXPECT_EQ(PathInFolder("/", "D90.DXF"), "/D90.DXF");
  EXPECT_EQ(PathInFolder("", "D90.DXF"), "D90.DXF");
}

// Both '/' and '\' end the directory part here, so the dot in "a.b" does not count as an extension
// of "plan".
TEST(LacksExtension, LooksAtTheFileNamePartOnly) {
  EXPECT_TRUE(LacksExtension("a.b/plan"));
  EXPECT_TRUE(LacksExtension("a.b\\plan"));
  EXPECT_FALSE(LacksExtension("a/plan.x"));
  EXPECT_TRUE(LacksExtension(""));
}

}  // namespace
