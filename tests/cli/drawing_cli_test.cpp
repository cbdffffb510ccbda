// SPDX-License-Identifier: MIT
// End-to-end runs of dxf2sld: the console bytes, the exit code, and the
// slides left behind, read back for their vectors; bad drawings leave nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "slide/slide_reader.h"
#include "tests/cli/run_program.h"
#include "tests/support/slide_builder.h"

namespace {

// Runs the converter and judges it by what it prints, returns and leaves on disk. Small helpers
// spell drawings group by group and build the expected console lines; two tables join these with
// arguments and expected files into cases. For each case DrawingRun fills a scratch folder, takes
// a snapshot, runs the program, then compares a second snapshot with the first. A path that the
// case lists goes to its own check, which for a slide decodes the bytes into a RecordingOutput;
// other paths must be as they were. HelpRequest runs the help switches without placing files.
constexpr int kTimeoutSeconds = 20;
constexpr std::string_view kBanner =
    "\r\nAutoCAD DXF --> AutoCAD Slide   (o.o) Marbelo Rev.9125\r\n\r\n";
// Wrong arguments are expected to give a bell and this line after the banner, and nothing more. A
// help request gives the line without the bell and goes on with further text.
constexpr std::string_view kUsage =
    "Pouziti: dxf2sld VYKRES ... [/D ADRESAR] [/S SIRKAxVYSKA] [/V X0,Y0,X1,Y1] [/B] [/Q]\r\n";

// ---- Drawings, written as an ASCII DXF file is, groups as code and value lines.

std::string Groups(const std::vector<std::pair<int, std::string>>& groups) {
  std::string text;
  for (const auto& [code, value] : groups) {
    // Both lines end in CR LF, so a group takes the digits of its code, the value and four bytes
    // more. {0, "SECTION"} is 1 + 7 + 4 = 12 bytes; the byte offsets in the refused cases are
    // counted this way.
    text += std::to_string(code) + "\r\n" + value + "\r\n";
  }
  return text;
}

// Ends the file with EOF, so a BLOCKS section has to go in front of the result. An empty argument
// still gives a complete file, which the Empty case needs.
std::string Entities(const std::string& entities) {
  return Groups({{0, "SECTION"}, {2, "ENTITIES"}}) + entities +
         Groups({{0, "ENDSEC"}, {0, "EOF"}});
}

// Coordinates come as text and are not parsed here, so that a case can pass "zero", "nan" or
// "1e999" through to the program. The order of the groups matters: adding or moving one shifts the
// byte offsets named in RefusedCases.
std::string Line(int color, const std::string& x0, const std::string& y0, const std::string& x1,
                 const std::string& y1) {
  return Groups({{0, "LINE"},
                 {8, "0"},
                 {62, std::to_string(color)},
                 {10, x0},
                 {20, y0},
                 {11, x1},
                 {21, y1}});
}

// A square of 10 units with its diagonal: on a screen of 11 x 11 pixels and
// the view 0,0,10,10, each unit a pixel.
const std::string kSquare =
    Entities(Line(1, "0", "0", "10", "0") + Line(1, "10", "0", "10", "10") +
             Line(2, "10", "10", "0", "0"));
// With 11 pixels the highest pixel number is 10, so the expected vectors can repeat the
// coordinates of the drawing unchanged.
const std::vector<std::string> kUnitView = {"/S", "11x11", "/V", "0,0,10,10"};

// A block that inserts itself through another.
const std::string kSelfInserting =
    Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "A"},  {10, "0"},
            {20, "0"},      {0, "INSERT"}, {2, "B"},     {10, "1"}, {20, "0"},
            {0, "ENDBLK"},  {0, "BLOCK"},  {2, "B"},     {10, "0"}, {20, "0"},
            {0, "LINE"},    {10, "0"},     {20, "0"},    {11, "1"}, {21, "1"},
            {0, "INSERT"},  {2, "A"},      {10, "0"},    {20, "0"}, {0, "ENDBLK"},
            {0, "ENDSEC"}}) +
    Entities(Groups({{0, "INSERT"}, {2, "A"}, {10, "0"}, {20, "0"}}));

// An array of 5000 x 5000 inserts of an array of as many: refused before it is drawn.
const std::string kHugeArray =
    Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"},  {2, "CELL"},   {10, "0"},
            {20, "0"},      {0, "INSERT"}, {2, "DOT"},    {70, "5000"},  {71, "5000"},
            {44, "1"},      {45, "1"},     {0, "ENDBLK"}, {0, "BLOCK"},  {2, "DOT"},
            {0, "POINT"},   {10, "0"},     {20, "0"},     {0, "ENDBLK"}, {0, "ENDSEC"}}) +
    Entities(Groups(
        {{0, "INSERT"}, {2, "CELL"}, {70, "5000"}, {71, "5000"}, {44, "5000"}, {45, "5000"}}));

// ---- What a slide holds.

struct ReadVector {
  int color, x0, y0, x1, y1;
  bool operator==(const ReadVector& other) const {
    // Comparing raw bytes works because five ints leave no padding between them. A member of
    // another size or a floating-point one would need a comparison member by member.
    return std::memcmp(this, &other, sizeof other) == 0;
  }
};
// GoogleTest picks this up by its name and argument type, so a failed comparison lists readable
// vectors instead of raw bytes.
void PrintTo(const ReadVector& v, std::ostream* out) {
  *out << v.color << ": " << v.x0 << "," << v.y0 << " - " << v.x1 << "," << v.y1;
}

// Receives the callbacks of SlideReader and keeps them until SlideOf compares them after the read.
// Vectors stay in the order in which they were reported.
class RecordingOutput final : public SlideOutput {
 public:
  void Header(const SlideHeader& header) override { header_ = header; }
  void Vector(const SlideVector& v) override {
    vectors_.push_back({v.color, v.from.x, v.from.y, v.to.x, v.to.y});
  }
  void Fill(const SlideFill&) override { ++fillCount_; }
  void Progress(std::int64_t) override {}
  std::vector<ReadVector> vectors_;
  SlideHeader header_;
  int fillCount_ = 0;
};

using FileCheck = std::function<void(const FileEntry&)>;

// The check runs later, when the snapshot is walked, so the lambda copies the expected values; the
// parameters are gone by then. highX and highY are the highest pixel numbers, one less than the /S
// size: 21x11 is checked as 20 and 10.
FileCheck SlideOf(std::vector<ReadVector> expected, int highX, int highY, bool highFirst) {
  return [=](const FileEntry& entry) {
    ASSERT_EQ(entry.kind, FileEntry::Kind::kFile);
    RecordingOutput output;
    SlideReader reader(output);
    reader.UseSlideBytes(reinterpret_cast<const std::uint8_t*>(entry.content.data()),
                         entry.content.size());
    // A failed ASSERT leaves only this lambda, so the test goes on to the other paths. Here it
    // keeps a partly read slide from being compared.
    ASSERT_FALSE(reader.ReadSlide().Failed());
    EXPECT_EQ(output.header_.highX, highX);
    EXPECT_EQ(output.header_.highY, highY);
    EXPECT_EQ(output.header_.highByteFirst, highFirst);
    // Order and direction count: a diagonal from 10,10 to 0,0 does not equal one from 0,0 to
    // 10,10.
    EXPECT_EQ(output.vectors_, expected);
  };
}

const std::vector<ReadVector> kSquareVectors = {{1, 0, 0, 10, 0},
                                                {1, 10, 0, 10, 10},
                                                {2, 10, 10, 0, 0}};

std::string Converted(const std::string& drawing, const std::string& slide) {
  return "Prevadim vykres " + drawing + " do souboru " + slide + " ... Hotovo.\r\n";
}
// The conversion line is already out when the drawing proves bad, so the report follows on a new
// line after a bell. Reports that come without a conversion line, such as a file not found, are
// spelled out in their cases.
std::string Refused(const std::string& drawing, const std::string& slide,
                    const std::string& report) {
  return "Prevadim vykres " + drawing + " do souboru " + slide + " ...\r\n\a" + report + "\r\n";
}
std::string Summary(int converted, int notConverted) {
  return "Prevedeno vykresu: " + std::to_string(converted) +
         ", neprevedeno: " + std::to_string(notConverted) + "\r\n";
}

// The tables fill this by position, so a new or moved field means changing the initialisers too.
// exitCode is 0 where every named drawing is converted, and 1 where one is refused or the
// arguments are wrong. An empty written map means that the run may create nothing.
struct DrawingCase {
  std::string name;
  std::vector<Placed> placed;
  std::vector<std::string> arguments;
  std::string console;  // after the banner
  int exitCode;
  std::map<std::string, FileCheck> written;
};
void PrintTo(const DrawingCase& drawingCase, std::ostream* out) { *out << drawingCase.name; }

class DrawingRun : public testing::TestWithParam<DrawingCase> {};

TEST_P(DrawingRun, ShowsConsoleEndsWithCodeAndLeavesFiles) {
  const DrawingCase& drawingCase = GetParam();
  ScratchDirectory scratch;
  for (const Placed& placed : drawingCase.placed) scratch.Place(placed);
  // Taken after the drawings are placed, so that they count as old files and must compare equal
  // after the run.
  const FileTree before = scratch.Snapshot();
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = drawingCase.arguments;
  // Bounds the run, so that a drawing whose blocks expand without end fails its case instead of
  // holding up the suite.
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut) << "the run did not end";
  EXPECT_EQ(result.output, std::string(kBanner) + drawingCase.console);
  // Refusals belong to the standard output compared above; the error stream must stay empty even
  // then.
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.exitCode, drawingCase.exitCode);
  const FileTree after = scratch.Snapshot();
  for (const auto& [path, entry] : after) {
    SCOPED_TRACE(path);
    const auto check = drawingCase.written.find(path);
    if (check != drawingCase.written.end()) {
      check->second(entry);
      continue;
    }
    const auto old = before.find(path);
    // This has to be an ASSERT, because the next line dereferences the iterator.
    ASSERT_NE(old, before.end()) << "a file that the run should not have made";
    EXPECT_EQ(entry, old->second) << "changed by the run";
  }
  // The loop above meets only paths that exist, so a listed slide that was never written is caught
  // here.
  for (const auto& [path, check] : drawingCase.written)
    EXPECT_EQ(after.count(path), 1u) << path;
}

// Takes the first list by value and appends to that copy, so the shared kUnitView is not changed.
// With({"PLAN"}, kUnitView) gives PLAN /S 11x11 /V 0,0,10,10.
std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// Snapshots hold folders as well as files, so a folder that the run makes, like out for /d, must
// be listed or it counts as unexpected.
FileCheck IsFolder() {
  return [](const FileEntry& entry) { EXPECT_EQ(entry.kind, FileEntry::Kind::kDirectory); };
}

// clang-format off
std::vector<DrawingCase> ConvertedCases() {
  const Placed square = File("PLAN.DXF", kSquare);
  // Fitted on 21x11, the 10 units of height take pixels 0 to 10, one pixel a unit. The width then
  // uses 10 of the 20 pixel steps and leaves 5 on each side, so x runs from 5 to 15. In ViewClips
  // 5 units span 10 steps, two pixels a unit: the bottom line is cut at x = 5, which is pixel 10,
  // and the right side at x = 10 is gone. The point has no colour group and is expected in colour
  // 7, as a vector with equal ends.
  return {
      {"DrawingBesideItself", {square}, With({"PLAN"}, kUnitView),
       Converted("PLAN.DXF", "PLAN.SLD") + Summary(1, 0), 0,
       {{"PLAN.SLD", SlideOf(kSquareVectors, 10, 10, false)}}},
      {"LowerCaseExtensionInAFolder", {File("dwg/plan.dxf", kSquare)}, With({"dwg/plan"}, kUnitView),
       Converted("dwg/plan.dxf", "dwg/plan.SLD") + Summary(1, 0), 0,
       {{"dwg/plan.SLD", SlideOf(kSquareVectors, 10, 10, false)}}},
      {"IntoAFolderHighByteFirst", {square}, With({"PLAN.DXF", "/d", "out", "/B"}, kUnitView),
       Converted("PLAN.DXF", "out/PLAN.SLD") + Summary(1, 0), 0,
       {{"out", IsFolder()}, {"out/PLAN.SLD", SlideOf(kSquareVectors, 10, 10, true)}}},
      // The extents fitted: the square fills the height of a wider screen, centred.
      {"ExtentsFitted", {square}, {"PLAN", "/S", "21x11"},
       Converted("PLAN.DXF", "PLAN.SLD") + Summary(1, 0), 0,
       {{"PLAN.SLD", SlideOf({{1, 5, 0, 15, 0}, {1, 15, 0, 15, 10}, {2, 15, 10, 5, 0}}, 20, 10,
                             false)}}},
      // Half of the drawing in view: the diagonal clipped, the lines beyond left out.
      {"ViewClips", {square}, {"PLAN", "/S", "11x11", "/V", "0,0,5,5"},
       Converted("PLAN.DXF", "PLAN.SLD") + Summary(1, 0), 0,
       {{"PLAN.SLD", SlideOf({{1, 0, 0, 10, 0}, {2, 10, 10, 0, 0}}, 10, 10, false)}}},
      // A point alone has no size, but the view given shows it.
      {"PointInAGivenView", {File("PLAN.DXF", Entities(Groups({{0, "POINT"}, {10, "1"}, {20, "2"}})))},
       With({"PLAN"}, kUnitView), Converted("PLAN.DXF", "PLAN.SLD") + Summary(1, 0), 0,
       {{"PLAN.SLD", SlideOf({{7, 1, 2, 1, 2}}, 10, 10, false)}}},
      {"UnknownKindsNamed",
       {File("PLAN.DXF", Entities(Line(1, "0", "0", "10", "0") + Groups({{0, "3DSOLID"}, {8, "0"}}) +
                                  Groups({{0, "3DSOLID"}}) + Groups({{0, "IMAGE"}})))},
       With({"PLAN"}, kUnitView),
       Converted("PLAN.DXF", "PLAN.SLD") + "  Vynechane entity: 3DSOLID 2x IMAGE 1x\r\n" +
           Summary(1, 0), 0,
       {{"PLAN.SLD", SlideOf({{1, 0, 0, 10, 0}}, 10, 10, false)}}},
  };
}

std::vector<DrawingCase> RefusedCases() {
  const auto refused = [](std::string name, std::string drawing, std::string report) {
    // The empty map at the end makes the test fail if a BAD.SLD, even a partial one, is left
    // behind.
    return DrawingCase{name, {File("BAD.DXF", drawing)}, With({"BAD"}, kUnitView),
                       Refused("BAD.DXF", "BAD.SLD", report) + Summary(0, 1), 1, {}};
  };
  // In a drawing made from this line the section groups take 12 + 13 bytes and the LINE group 9.
  // Group 8 therefore starts at byte 34, and its code line ends at 37, where CutInAGroup cuts.
  // With 6 bytes for group 8 and 7 each for 62 and 10, group 20 starts at 54, and after a
  // one-character y group 11 starts at 61. Reports name the start of the group, not of the bad
  // value.
  const std::string line = Line(1, "0", "0", "10", "0");
  // SelfInserting goes from A to B and back to A, the block that the report names. HugeArray asks
  // for 25 million cells of 25 million points each, about 6 x 10^14. The binary strings are given
  // explicit lengths, 22 and 14, because a zero byte would otherwise end them; the group cut short
  // starts 10 bytes into the second, at 32. ViewTooNarrow is 1 wide and 100 high, a ratio of 0.01,
  // below the 0.1 in its report.
  return {
      refused("CutShort", Groups({{0, "SECTION"}, {2, "ENTITIES"}}) + line, "Vykres je zkraceny!"),
      // The group 8 of the line without its value.
      refused("CutInAGroup", Entities(line).substr(0, 37), "Nespravna skupina DXF na bajtu 34!"),
      refused("CodeNotANumber", "0\r\nSECTION\r\nX2\r\nENTITIES\r\n",
              "Nespravna skupina DXF na bajtu 12!"),
      refused("RealNotANumber", Entities(Line(1, "0", "zero", "10", "0")),
              "Nespravna skupina DXF na bajtu 54!"),
      refused("NotANumber", Entities(Line(1, "0", "nan", "10", "0")),
              "Cislo NaN nebo nekonecno na bajtu 54!"),
      refused("Infinite", Entities(Line(1, "0", "0", "1e999", "0")),
              "Cislo NaN nebo nekonecno na bajtu 61!"),
      refused("SelfInserting", kSelfInserting, "Blok A vklada sam sebe!"),
      refused("HugeArray", kHugeArray, "Vykres je prilis slozity!"),
      refused("Empty", Entities(""), "Vykres je prazdny!"),
      refused("NotADrawing", std::string("\x89PNG\r\n\x1a\n", 8), "Nespravna skupina DXF na bajtu 0!"),
      {"NoSizeWhenFitted", {File("BAD.DXF", Entities(Groups({{0, "POINT"}, {10, "1"}, {20, "1"}})))},
       {"BAD"}, Refused("BAD.DXF", "BAD.SLD", "Nakreslene nema zadnou velikost!") + Summary(0, 1), 1, {}},
      {"BinaryCutShort",
       {File("BAD.DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string("\0\0SECTION\0\x02\0EN", 14))},
       With({"BAD"}, kUnitView),
       Refused("BAD.DXF", "BAD.SLD", "Nespravna skupina DXF na bajtu 32!") + Summary(0, 1), 1, {}},
      {"NotFoundAndOneConverted", {File("PLAN.DXF", kSquare)}, With({"NONE", "PLAN"}, kUnitView),
       "\aSoubor NONE.DXF nenalezen!\r\n" + Converted("PLAN.DXF", "PLAN.SLD") + Summary(1, 1), 1,
       {{"PLAN.SLD", SlideOf(kSquareVectors, 10, 10, false)}}},
      // A drawing named as its slide would be: never replaced.
      {"DrawingWhereItsSlideGoes", {File("PLAN.SLD", kSquare)}, With({"PLAN.SLD"}, kUnitView),
       "\aSoubor PLAN.SLD je zdrojovy vykres!\r\n" + Summary(0, 1), 1, {}},
      {"NoName", {}, {}, std::string("\a") + std::string(kUsage), 1, {}},
      {"ScreenTooSmall", {File("PLAN.DXF", kSquare)}, {"PLAN", "/S", "1x100"},
       std::string("\a") + std::string(kUsage), 1, {}},
      {"ViewWithoutSize", {File("PLAN.DXF", kSquare)}, {"PLAN", "/V", "0,0,0,5"},
       std::string("\a") + std::string(kUsage), 1, {}},
      {"ViewTooNarrow", {File("PLAN.DXF", kSquare)}, {"PLAN", "/V", "0,0,1,100"},
       Refused("PLAN.DXF", "PLAN.SLD", "Okno nema pomer stran slidu (0.1 az 200)!") + Summary(0, 1), 1, {}},
  };
}
// clang-format on

std::string CaseName(const testing::TestParamInfo<DrawingCase>& info) {
  // GoogleTest makes this part of the test name, so case names must be unique within a table and
  // hold no spaces or punctuation.
  return info.param.name;
}

// Both tables go through the same test body; the prefix keeps them apart, as in
// Converted/DrawingRun.ShowsConsoleEndsWithCodeAndLeavesFiles/ViewClips.
INSTANTIATE_TEST_SUITE_P(Converted, DrawingRun, testing::ValuesIn(ConvertedCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Refused, DrawingRun, testing::ValuesIn(RefusedCases()), CaseName);

class HelpRequest : public testing::TestWithParam<const char*> {};

TEST_P(HelpRequest, ShowsTheUsageAndEndsWithZero) {
  ScratchDirectory scratch;
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {GetParam()};
  const ProgramResult result = RunProgram(run);
  EXPECT_EQ(result.exitCode, 0);
  // Searching backwards from position 0 can match only at 0, so this tests that the output starts
  // with the banner and the usage.
  EXPECT_EQ(result.output.rfind(std::string(kBanner) + std::string(kUsage), 0), 0u)
      << result.output;
  // The usage line has a bracket after Y1, so it cannot satisfy this search; the explanation of
  // the switch must follow it.
  EXPECT_NE(result.output.find("/V X0,Y0,X1,Y1 okno"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, HelpRequest, testing::Values("/?", "-h", "--help"));

}  // namespace
