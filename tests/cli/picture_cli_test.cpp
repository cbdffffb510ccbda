// SPDX-License-Identifier: MIT
// End-to-end runs of sld2svg: the console bytes, the exit code, and the
// pictures and gallery left behind, read back for what they draw.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/cli/expected_output.h"
#include "tests/cli/expected_pictures.h"
#include "tests/cli/run_program.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

constexpr int kTimeoutSeconds = 20;

// ---- Slides, libraries and what becomes of them.

SlideBuilder PlanBuilder() {
  // Three vectors in two colours, the last as a short record relative to the one before; the
  // gallery captions count on the three. The builder is returned rather than its bytes, so that
  // one drawing can give its expected vectors and its bytes in several forms.
  SlideBuilder slide;
  slide.Vector(10, 10, 100, 10).Color(1).Vector(100, 10, 100, 200).CommonEndpoint(-90, 0);
  return slide.End();
}
// Two vectors, the second from corner to corner of the 640 x 480 screen, so its ends lie on the
// limits of the picture.
SlideBuilder DoorBuilder() {
  SlideBuilder slide;
  slide.Color(3).Vector(300, 100, 300, 400).Color(7).Vector(0, 0, 639, 479);
  return slide.End();
}
// Two vectors in one colour. The second is given by offsets from the one before, and 127 is the
// largest offset that a signed byte holds.
SlideBuilder WindowBuilder() {
  SlideBuilder slide;
  slide.Color(5).Vector(200, 200, 440, 200).OffsetVector(0, 10, 127, 10);
  return slide.End();
}
const std::string kPlan = PlanBuilder().Bytes();
const std::string kDoor = DoorBuilder().Bytes();
const std::string kWindow = WindowBuilder().Bytes();

// The directory order, DOOR before WINDOW, is the order in which the console lines of the cases
// expect the pictures.
std::string DoorLibrary() {
  return LibraryBuilder().Slide("DOOR", kDoor).Slide("WINDOW", kWindow).Bytes();
}

// Checks what a run left at a path.
using FileCheck = std::function<void(const FileEntry&)>;

// Works out the expected picture at once and keeps a copy in the returned check, which therefore
// does not depend on the builder living on. The picture is read back and compared by what it
// draws, so the cases do not fix the bytes of the SVG file.
FileCheck PictureOf(const SlideBuilder& slide, Paper paper = Paper::kBlack) {
  const ExpectedPicture expected = PictureOfVectors(slide.Vectors(), paper);
  return [expected](const FileEntry& entry) {
    // Fatal, so that a folder or link at the picture's path is reported as such and its content is
    // not parsed as a picture.
    ASSERT_EQ(entry.kind, FileEntry::Kind::kFile);
    ExpectPicture(entry.content, expected);
  };
}

// The groups are copied into the check. Their headings, links and labels must be given as the page
// writes them, with escapes already applied, as in the case with the odd name.
FileCheck Gallery(std::vector<ExpectedGroup> groups) {
  return [groups](const FileEntry& entry) {
    ASSERT_EQ(entry.kind, FileEntry::Kind::kFile);
    ExpectGallery(entry.content, groups);
  };
}

// A folder has an entry of its own in the snapshot, so a case must list each folder that the run
// makes, not just the pictures in it.
FileCheck IsFolder() {
  return [](const FileEntry& entry) { EXPECT_EQ(entry.kind, FileEntry::Kind::kDirectory); };
}

// Marks a placed path that the run removes.
const FileCheck kRemoved;

// The fields are filled by position in the tables below. A path that is missing from written
// counts as one that the run must leave alone, so a forgotten entry makes the test fail.
struct PictureCase {
  std::string name;
  std::vector<Placed> placed;
  std::vector<std::string> arguments;
  // Standard output after the banner.
  std::string console;
  // In the tables 0 means that nothing was reported, 1 a usage error or a slide, library or name
  // that was refused, and 81 a folder that could not be made.
  int exitCode;
  // Paths that the run creates, rewrites or removes; every other path must be
  // left as placed.
  std::map<std::string, FileCheck> written;
};

// Lets GoogleTest show a failing case by its name instead of the raw bytes of the struct.
void PrintTo(const PictureCase& pictureCase, std::ostream* out) { *out << pictureCase.name; }

class PictureRun : public testing::TestWithParam<PictureCase> {};

// Judges the folder in three passes: what is there after the run must pass its check or equal what
// was placed, the paths in written must exist or be gone, and no other placed path may have
// vanished. Comparing two whole trees would not do, because the expected pictures are checks and
// not bytes.
TEST_P(PictureRun, ShowsConsoleEndsWithCodeAndLeavesFiles) {
  const PictureCase& pictureCase = GetParam();
  ScratchDirectory scratch;
  for (const Placed& placed : pictureCase.placed) scratch.Place(placed);
  // Taken after placing, so folders made to hold a placed file, such as dwg, count as having been
  // there before.
  const FileTree before = scratch.Snapshot();

  // The program is not set, so the default one runs, and nothing is sent to its standard input.
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = pictureCase.arguments;
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);

  // Stops here, since a killed run would leave partial output and files that fail the other checks
  // for no reason of their own.
  ASSERT_FALSE(result.timedOut) << "the run did not end";
  EXPECT_EQ(result.output, std::string(kPictureBanner) + pictureCase.console);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.endSignal, 0);
  EXPECT_EQ(result.exitCode, pictureCase.exitCode);
  const FileTree after = scratch.Snapshot();
  for (const auto& [path, entry] : after) {
    // The checks get the entry without its path; the trace adds the path to any failure they
    // report.
    SCOPED_TRACE(path);
    // A path with a check is judged by the check alone, even if it was placed before the run. This
    // lets a case place PLAN.svg with old content and expect a picture there afterwards.
    const auto check = pictureCase.written.find(path);
    if (check != pictureCase.written.end()) {
      // kRemoved is an empty function, which tests as false. Calling it would throw
      // std::bad_function_call, so the assertion must come before the call.
      ASSERT_TRUE(check->second) << "a file that the run should have removed";
      check->second(entry);
      continue;
    }
    const auto old = before.find(path);
    // Fatal because the next line follows the iterator, which must not be done at the end of the
    // map.
    ASSERT_NE(old, before.end()) << "a file that the run should not have made";
    EXPECT_EQ(entry, old->second) << "changed by the run";
  }
  // The pass above sees only paths that exist, so an expected picture that was never written is
  // noticed here.
  for (const auto& [path, check] : pictureCase.written) {
    // A real check gives 1 - 0 = 1, so the path must exist; kRemoved gives 1 - 1 = 0, so it must
    // be gone.
    EXPECT_EQ(after.count(path), 1u - (check ? 0u : 1u)) << path;
  }
  // Catches a placed file that the run deleted without the case saying so: it is neither in the
  // tree after the run nor in written.
  for (const auto& [path, entry] : before) {
    if (pictureCase.written.count(path) == 0) {
      EXPECT_EQ(after.count(path), 1u) << path;
    }
  }
}

// GoogleTest builds the test name from this, so case names may hold only letters, digits and
// underscores and must not repeat within a table.
std::string CaseName(const testing::TestParamInfo<PictureCase>& testInfo) {
  return testInfo.param.name;
}

// The caption for a slide from a default builder in its usual form: 640 / 480 gives the 1.333. The
// 2 and the false change with the form of the file: the old header has 1 in place of 2, and a
// slide written high byte first has true.
std::string VgaCaption(std::size_t vectorCount, std::size_t fillCount = 0) {
  return TileCaption("640 x 480", "1.333", 2, false, static_cast<int>(vectorCount),
                     static_cast<int>(fillCount));
}

// ---- Slides, libraries and folders drawn.

// clang-format off
std::vector<PictureCase> DrawnCases() {
  const Placed plan = File("PLAN.SLD", kPlan);
  const Placed door = File("DOOR.SLB", DoorLibrary());
  const auto doorPictures = [](const std::string& folder) {
    return std::map<std::string, FileCheck>{{folder, IsFolder()},
                                            {folder + "/DOOR.svg", PictureOf(DoorBuilder())},
                                            {folder + "/WINDOW.svg", PictureOf(WindowBuilder())}};
  };
  const auto with = [](std::map<std::string, FileCheck> files,
                       std::map<std::string, FileCheck> more) {
    files.insert(more.begin(), more.end());
    return files;
  };
  return {
      {"SlideBesideItself", {plan}, {"PLAN"},
       Drawn("PLAN.SLD", "PLAN.svg") + PictureSummary(1, 0), 0,
       {{"PLAN.svg", PictureOf(PlanBuilder())}}},
      {"SlideInAFolderWithLowerCaseExtension", {File("dwg/plan.sld", kPlan)}, {"dwg/plan"},
       Drawn("dwg/plan.sld", "dwg/plan.svg") + PictureSummary(1, 0), 0,
       {{"dwg/plan.svg", PictureOf(PlanBuilder())}}},
      // The name up to the first dot, as the other programs derive theirs.
      {"SlideWithTwoDots", {File("PLAN.V2.SLD", kPlan)}, {"PLAN.V2.SLD"},
       Drawn("PLAN.V2.SLD", "PLAN.svg") + PictureSummary(1, 0), 0,
       {{"PLAN.svg", PictureOf(PlanBuilder())}}},
      {"LibraryIntoItsFolder", {door}, {"DOOR"},
       Drawn("DOOR.SLB(DOOR)", "DOOR/DOOR.svg") + Drawn("DOOR.SLB(WINDOW)", "DOOR/WINDOW.svg") +
           PictureSummary(2, 0),
       0, doorPictures("DOOR")},
      {"LowerCaseLibrary", {File("door.slb", DoorLibrary())}, {"door"},
       Drawn("door.slb(DOOR)", "door/DOOR.svg") + Drawn("door.slb(WINDOW)", "door/WINDOW.svg") +
           PictureSummary(2, 0),
       0, doorPictures("door")},
      // Told by the first bytes, whatever the extension says.
      {"LibraryNamedAsASlide", {File("DOOR.SLD", DoorLibrary())}, {"DOOR"},
       Drawn("DOOR.SLD(DOOR)", "DOOR/DOOR.svg") + Drawn("DOOR.SLD(WINDOW)", "DOOR/WINDOW.svg") +
           PictureSummary(2, 0),
       0, doorPictures("DOOR")},
      {"SlideNamedAsALibrary", {File("PLAN.SLB", kPlan)}, {"PLAN.SLB"},
       Drawn("PLAN.SLB", "PLAN.svg") + PictureSummary(1, 0), 0,
       {{"PLAN.svg", PictureOf(PlanBuilder())}}},
      // Names in the order given, each drawn in full before the next.
      {"SeveralNames", {plan, door}, {"DOOR", "PLAN.SLD"},
       Drawn("DOOR.SLB(DOOR)", "DOOR/DOOR.svg") + Drawn("DOOR.SLB(WINDOW)", "DOOR/WINDOW.svg") +
           Drawn("PLAN.SLD", "PLAN.svg") + PictureSummary(3, 0),
       0, with(doorPictures("DOOR"), {{"PLAN.svg", PictureOf(PlanBuilder())}})},
      // Slides and libraries by extension in either case, in name order; no
      // other file, no folder, nothing below.
      {"Folder",
       {File("dwg/b.slb", DoorLibrary()), File("dwg/A.SLD", kPlan), File("dwg/C.Sld", kPlan),
        File("dwg/notes.txt", kPlan), File("dwg/PLAN", kPlan), Directory("dwg/D.SLD"),
        File("dwg/sub/E.SLD", kPlan)},
       {"dwg"},
       Drawn("dwg/A.SLD", "dwg/A.svg") + Drawn("dwg/C.Sld", "dwg/C.svg") +
           Drawn("dwg/b.slb(DOOR)", "dwg/b/DOOR.svg") +
           Drawn("dwg/b.slb(WINDOW)", "dwg/b/WINDOW.svg") + PictureSummary(4, 0),
       0,
       with(doorPictures("dwg/b"),
            {{"dwg/A.svg", PictureOf(PlanBuilder())}, {"dwg/C.svg", PictureOf(PlanBuilder())}})},
      {"FolderGivenAsItsOwnPath", {File("dwg/A.SLD", kPlan)}, {"dwg/"},
       Drawn("dwg/A.SLD", "dwg/A.svg") + PictureSummary(1, 0), 0,
       {{"dwg/A.svg", PictureOf(PlanBuilder())}}},
      // A library whose name has no extension is found before the folder
      // that an earlier run drew its pictures into.
      {"LibraryBeforeItsPictureFolder", {door, Directory("DOOR")}, {"DOOR"},
       Drawn("DOOR.SLB(DOOR)", "DOOR/DOOR.svg") + Drawn("DOOR.SLB(WINDOW)", "DOOR/WINDOW.svg") +
           PictureSummary(2, 0),
       0, doorPictures("DOOR")},
      // A library whose name gives no folder name gets one of its own, as slb2dxf's does.
      {"NamelessLibrary", {File(".hidden.SLB", DoorLibrary()), File("dwg/...", DoorLibrary())},
       {".hidden.SLB", "dwg/...", "/D", "out"},
       Drawn(".hidden.SLB(DOOR)", "out/hidden/DOOR.svg") +
           Drawn(".hidden.SLB(WINDOW)", "out/hidden/WINDOW.svg") +
           Drawn("dwg/...(DOOR)", "out/SLIDES/DOOR.svg") +
           Drawn("dwg/...(WINDOW)", "out/SLIDES/WINDOW.svg") + PictureSummary(4, 0),
       0, with(with(doorPictures("out/hidden"), doorPictures("out/SLIDES")), {{"out", IsFolder()}})},
      {"NamelessLibraryBesideItself", {File(".SLB", DoorLibrary())}, {".SLB"},
       Drawn(".SLB(DOOR)", "SLB/DOOR.svg") + Drawn(".SLB(WINDOW)", "SLB/WINDOW.svg") +
           PictureSummary(2, 0),
       0, doorPictures("SLB")},
      // Every picture into the folder given, libraries in their own folders in it.
      {"FolderGiven", {File("dwg/PLAN.SLD", kPlan), File("lib/DOOR.SLB", DoorLibrary())},
       {"dwg/PLAN", "/D", "out", "lib/DOOR"},
       Drawn("dwg/PLAN.SLD", "out/PLAN.svg") + Drawn("lib/DOOR.SLB(DOOR)", "out/DOOR/DOOR.svg") +
           Drawn("lib/DOOR.SLB(WINDOW)", "out/DOOR/WINDOW.svg") + PictureSummary(3, 0),
       0,
       with(doorPictures("out/DOOR"), {{"out", IsFolder()}, {"out/PLAN.svg", PictureOf(PlanBuilder())}})},
      // Switches in either case, anywhere.
      {"WhitePaper", {plan}, {"/w", "PLAN"},
       Drawn("PLAN.SLD", "PLAN.svg") + PictureSummary(1, 0), 0,
       {{"PLAN.svg", PictureOf(PlanBuilder(), Paper::kWhite)}}},
      // Yellow, cyan and the light colours legible: every one but 0 black.
      {"Monochrome", {plan}, {"PLAN", "/m"},
       Drawn("PLAN.SLD", "PLAN.svg") + PictureSummary(1, 0), 0,
       {{"PLAN.svg", PictureOf(PlanBuilder(), Paper::kMonochrome)}}},
      // An existing picture is replaced; a killed run's leftover in the
      // folder goes, whatever it was for; a file of another kind stays.
      {"ExistingPictureAndLeftovers",
       {plan, File("PLAN.svg", "old"), File("OTHER.svg.4242-7-61aaf6d9.sld2dxf-tmp", "partial"),
        File("PLAN.svg.sld2svg-tmp", "not the output module's")},
       {"PLAN"}, Drawn("PLAN.SLD", "PLAN.svg") + PictureSummary(1, 0), 0,
       {{"PLAN.svg", PictureOf(PlanBuilder())}, {"OTHER.svg.4242-7-61aaf6d9.sld2dxf-tmp", kRemoved}}},
      // Slides named like temporary files are inputs, never a killed run's
      // leftovers, with a temporary name's check code or without, also when
      // the run has written into their folder before it reads them.
      {"LaterSlidesNamedAsTemporaryFiles",
       {plan, File("x.7-7.sld2dxf-tmp", kPlan), File("y.7-7-7e0766af.sld2dxf-tmp", kPlan)},
       {"PLAN", "x.7-7.sld2dxf-tmp", "y.7-7-7e0766af.sld2dxf-tmp"},
       Drawn("PLAN.SLD", "PLAN.svg") + Drawn("x.7-7.sld2dxf-tmp", "x.svg") +
           Drawn("y.7-7-7e0766af.sld2dxf-tmp", "y.svg") + PictureSummary(3, 0), 0,
       {{"PLAN.svg", PictureOf(PlanBuilder())}, {"x.svg", PictureOf(PlanBuilder())},
        {"y.svg", PictureOf(PlanBuilder())}}},
      // The longest name that a file may have: the temporary name is cut, never it.
      {"LongestPictureName", {File("dwg/" + std::string(251, 'L') + ".SLD", kPlan)},
       {"dwg", "/D", "out", "/H"},
       Drawn("dwg/" + std::string(251, 'L') + ".SLD", "out/" + std::string(251, 'L') + ".svg") +
           "Zapisuji galerii do souboru out/index.html ..." + std::string(kDone) +
           PictureSummary(1, 0), 0,
       {{"out", IsFolder()}, {"out/" + std::string(251, 'L') + ".svg", PictureOf(PlanBuilder())},
        {"out/index.html", [](const FileEntry& entry) {
           EXPECT_NE(entry.content.find(std::string(251, 'L') + ".svg"), std::string::npos);
         }}}},
      // A slide named as a temporary file is the input, and stays.
      {"SlideNamedAsATemporaryFile", {File("PLAN.svg.12-1-866675b5.sld2dxf-tmp", kPlan)},
       {"PLAN.svg.12-1-866675b5.sld2dxf-tmp"},
       Drawn("PLAN.svg.12-1-866675b5.sld2dxf-tmp", "PLAN.svg") + PictureSummary(1, 0), 0,
       {{"PLAN.svg", PictureOf(PlanBuilder())}}},
      // A link at a picture's name is replaced, never followed.
      {"SymbolicLinkAtPicture", {plan, File("../victim", "keep"), SymbolicLink("PLAN.svg", "../victim")},
       {"PLAN"}, Drawn("PLAN.SLD", "PLAN.svg") + PictureSummary(1, 0), 0,
       {{"PLAN.svg", PictureOf(PlanBuilder())}}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Drawing, PictureRun, testing::ValuesIn(DrawnCases()), CaseName);

// ---- The gallery.

// clang-format off
std::vector<PictureCase> GalleryCases() {
  const Placed plan = File("PLAN.SLD", kPlan);
  const Placed door = File("lib/DOOR.SLB", DoorLibrary());
  const std::vector<ExpectedGroup> beside = {
      {"./", {{"PLAN.svg", "PLAN.SLD", VgaCaption(3)}}},
      {"lib/DOOR.SLB", {{"lib/DOOR/DOOR.svg", "DOOR", VgaCaption(2)},
                        {"lib/DOOR/WINDOW.svg", "WINDOW", VgaCaption(2)}}}};
  const std::vector<ExpectedGroup> inFolder = {
      {"./", {{"PLAN.svg", "PLAN.SLD", VgaCaption(3)}}},
      {"lib/DOOR.SLB", {{"DOOR/DOOR.svg", "DOOR", VgaCaption(2)},
                        {"DOOR/WINDOW.svg", "WINDOW", VgaCaption(2)}}}};
  const std::string console = Drawn("PLAN.SLD", "PLAN.svg") +
                              Drawn("lib/DOOR.SLB(DOOR)", "lib/DOOR/DOOR.svg") +
                              Drawn("lib/DOOR.SLB(WINDOW)", "lib/DOOR/WINDOW.svg");
  // A name that the page must write as a link and as text.
  const std::string oddName = "A&B C%.SLD";
  SlideBuilder old = PlanBuilder();
  return {
      {"BesideTheSlides", {plan, door}, {"PLAN", "/H", "lib/DOOR"},
       console + "Zapisuji galerii do souboru index.html ... Hotovo.\r\n" + PictureSummary(3, 0),
       0,
       {{"PLAN.svg", PictureOf(PlanBuilder())},
        {"lib/DOOR", IsFolder()},
        {"lib/DOOR/DOOR.svg", PictureOf(DoorBuilder())},
        {"lib/DOOR/WINDOW.svg", PictureOf(WindowBuilder())},
        {"index.html", Gallery(beside)}}},
      {"InTheFolderGiven", {plan, door}, {"/h", "PLAN", "lib/DOOR", "/D", "out"},
       Drawn("PLAN.SLD", "out/PLAN.svg") + Drawn("lib/DOOR.SLB(DOOR)", "out/DOOR/DOOR.svg") +
           Drawn("lib/DOOR.SLB(WINDOW)", "out/DOOR/WINDOW.svg") +
           "Zapisuji galerii do souboru out/index.html ... Hotovo.\r\n" + PictureSummary(3, 0),
       0,
       {{"out", IsFolder()},
        {"out/PLAN.svg", PictureOf(PlanBuilder())},
        {"out/DOOR", IsFolder()},
        {"out/DOOR/DOOR.svg", PictureOf(DoorBuilder())},
        {"out/DOOR/WINDOW.svg", PictureOf(WindowBuilder())},
        {"out/index.html", Gallery(inFolder)}}},
      {"OddNamesAndOtherForms",
       {File(oddName, kPlan), File("OLD.SLD", old.OldFormBytes()), File("HIGH.SLD", old.HighByteFirstBytes())},
       {oddName, "OLD", "HIGH", "/H"},
       Drawn("A&B C%.SLD", "A&B C%.svg") + Drawn("OLD.SLD", "OLD.svg") + Drawn("HIGH.SLD", "HIGH.svg") +
           "Zapisuji galerii do souboru index.html ... Hotovo.\r\n" + PictureSummary(3, 0),
       0,
       {{"A&B C%.svg", PictureOf(PlanBuilder())},
        {"OLD.svg", PictureOf(PlanBuilder())},
        {"HIGH.svg", PictureOf(PlanBuilder())},
        {"index.html",
         // Loose slides of one folder share one grid under its name.
         Gallery({{"./", {{"A%26B%20C%25.svg", "A&amp;B C%.SLD", VgaCaption(3)},
                         {"OLD.svg", "OLD.SLD", TileCaption("640 x 480", "1.333", 1, false, 3, 0)},
                         {"HIGH.svg", "HIGH.SLD", TileCaption("640 x 480", "1.333", 2, true, 3, 0)}}}})}}},
      // A folder's loose slides under the folder's name, those after a
      // library in it too, the library under its own.
      {"FolderOfLooseSlides",
       {File("dwg/A.SLD", kPlan), File("dwg/B.SLD", kPlan), File("dwg/C.SLB", DoorLibrary()),
        File("dwg/D.SLD", kPlan)},
       {"dwg", "/H", "/D", "out"},
       Drawn("dwg/A.SLD", "out/A.svg") + Drawn("dwg/B.SLD", "out/B.svg") +
           Drawn("dwg/C.SLB(DOOR)", "out/C/DOOR.svg") + Drawn("dwg/C.SLB(WINDOW)", "out/C/WINDOW.svg") +
           Drawn("dwg/D.SLD", "out/D.svg") +
           "Zapisuji galerii do souboru out/index.html ... Hotovo.\r\n" + PictureSummary(5, 0),
       0,
       {{"out", IsFolder()},
        {"out/A.svg", PictureOf(PlanBuilder())},
        {"out/B.svg", PictureOf(PlanBuilder())},
        {"out/C", IsFolder()},
        {"out/C/DOOR.svg", PictureOf(DoorBuilder())},
        {"out/C/WINDOW.svg", PictureOf(WindowBuilder())},
        {"out/D.svg", PictureOf(PlanBuilder())},
        {"out/index.html",
         Gallery({{"dwg/", {{"A.svg", "A.SLD", VgaCaption(3)}, {"B.svg", "B.SLD", VgaCaption(3)},
                            {"D.svg", "D.SLD", VgaCaption(3)}}},
                  {"dwg/C.SLB", {{"C/DOOR.svg", "DOOR", VgaCaption(2)},
                                 {"C/WINDOW.svg", "WINDOW", VgaCaption(2)}}}})}}},
      // Named one by one with a library between them: one heading for each
      // folder, in the order of its first slide, whose grid takes the later ones.
      {"OneHeadingForEachFolder",
       {plan, door, File("B.SLD", kPlan), File("dwg/A.SLD", kPlan), File("dwg/C.SLD", kPlan)},
       {"PLAN", "dwg/A.SLD", "lib/DOOR", "B", "/H", "dwg/C"},
       Drawn("PLAN.SLD", "PLAN.svg") + Drawn("dwg/A.SLD", "dwg/A.svg") +
           Drawn("lib/DOOR.SLB(DOOR)", "lib/DOOR/DOOR.svg") +
           Drawn("lib/DOOR.SLB(WINDOW)", "lib/DOOR/WINDOW.svg") + Drawn("B.SLD", "B.svg") +
           Drawn("dwg/C.SLD", "dwg/C.svg") +
           "Zapisuji galerii do souboru index.html ... Hotovo.\r\n" + PictureSummary(6, 0),
       0,
       {{"PLAN.svg", PictureOf(PlanBuilder())},
        {"B.svg", PictureOf(PlanBuilder())},
        {"dwg/A.svg", PictureOf(PlanBuilder())},
        {"dwg/C.svg", PictureOf(PlanBuilder())},
        {"lib/DOOR", IsFolder()},
        {"lib/DOOR/DOOR.svg", PictureOf(DoorBuilder())},
        {"lib/DOOR/WINDOW.svg", PictureOf(WindowBuilder())},
        {"index.html",
         Gallery({{"./", {{"PLAN.svg", "PLAN.SLD", VgaCaption(3)}, {"B.svg", "B.SLD", VgaCaption(3)}}},
                  {"dwg/", {{"dwg/A.svg", "A.SLD", VgaCaption(3)}, {"dwg/C.svg", "C.SLD", VgaCaption(3)}}},
                  beside[1]})}}},
      // A file without pictures shows no group; the page is written all the same.
      {"NothingDrawn", {File("BAD.SLD", "AutoCAD Slide\r\n\x1a")}, {"BAD", "/H"},
       DrawingLine("BAD.SLD", "BAD.svg") + SlideErrorReport("Read error") +
           "Zapisuji galerii do souboru index.html ... Hotovo.\r\n" + PictureSummary(0, 1),
       1, {{"index.html", Gallery({})}}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(GalleryPage, PictureRun, testing::ValuesIn(GalleryCases()), CaseName);

// ---- Slides that fail, names that cannot be files, files that are inputs.

std::string NotFound(const std::string& name) { return "\aSoubor " + name + " nenalezen!\r\n"; }
// The bell leads the message and report follows the slide's name directly, so report must bring
// its own leading space and its line end.
std::string SlideReport(const std::string& slide, const std::string& report) {
  return "\aSlide " + slide + report;
}
// Starts with a space because SlideReport puts it straight after the name.
const std::string kUnsafe = " vynechan: jmeno nelze pouzit jako jmeno souboru!\r\n";

// clang-format off
std::vector<PictureCase> FaultCases() {
  const Placed plan = File("PLAN.SLD", kPlan);
  SlideHeaderFields lowerCase;
  lowerCase.signature = "AutoCAD slide\r\n\x1a";
  const std::string notASlide = SlideBuilder(lowerCase).Vector(0, 0, 1, 1).End().Bytes();
  const std::string cut = SlideBuilder().Color(2).Vector(1, 2, 3, 4).End().CutTo(36).Bytes();
  const auto library = [](std::vector<std::pair<std::string, std::string>> slides) {
    LibraryBuilder builder;
    for (const auto& [name, bytes] : slides) builder.Slide(name, bytes);
    return File("DOOR.SLB", builder.Bytes());
  };
  LibraryBuilder noEnd = LibraryBuilder().Slide("DOOR", kDoor);
  noEnd.CutTo(LibraryBuilder::kHeaderSize + LibraryBuilder::kEntrySize + 20);
  return {
      {"NoName", {}, {}, "\a" + std::string(kPictureUsage), 1, {}},
      {"FolderSwitchWithoutFolder", {plan}, {"PLAN", "/D"}, "\a" + std::string(kPictureUsage), 1, {}},
      {"EmptyFolderGiven", {plan}, {"PLAN", "/D", ""}, "\a" + std::string(kPictureUsage), 1, {}},
      // As the first argument only; what follows is not looked at.
      {"HelpAsked", {plan}, {"/?", "PLAN", "/D"},
       std::string(kPictureUsage) + std::string(kPictureUsageDetails), 0, {}},
      {"HelpAskedLater", {plan}, {"PLAN", "/?"},
       Drawn("PLAN.SLD", "PLAN.svg") + NotFound("/?.SLD ani /?.SLB") + PictureSummary(1, 0), 1,
       {{"PLAN.svg", PictureOf(PlanBuilder())}}},
      // Reported where it stands, by every name looked for; the others are drawn.
      {"NamesNotFound", {plan}, {"GATE", "PLAN", "gate.slb", "x\ty"},
       NotFound("GATE.SLD ani GATE.SLB") + Drawn("PLAN.SLD", "PLAN.svg") + NotFound("gate.slb") +
           NotFound("x\\x09y.SLD ani x\\x09y.SLB") + PictureSummary(1, 0),
       1, {{"PLAN.svg", PictureOf(PlanBuilder())}}},
      // The converter's reports; no picture, the old one stays.
      {"NotASlide", {File("PLAN.SLD", notASlide), File("PLAN.svg", "old")}, {"PLAN"},
       DrawingLine("PLAN.SLD", "PLAN.svg") + SlideErrorReport("Soubor neni AutoCAD-slide!") +
           PictureSummary(0, 1),
       1, {}},
      {"CutInARecord", {File("PLAN.SLD", cut)}, {"PLAN"},
       DrawingLine("PLAN.SLD", "PLAN.svg") + SlideErrorReport("Read error") + PictureSummary(0, 1),
       1, {}},
      {"TooShortForAHeader", {File("PLAN.SLD", "AutoCAD")}, {"PLAN"},
       DrawingLine("PLAN.SLD", "PLAN.svg") + SlideErrorReport("Read error") + PictureSummary(0, 1),
       1, {}},
      {"DamagedSlideInALibrary", {library({{"DOOR", kDoor}, {"BAD", cut}, {"WINDOW", kWindow}})},
       {"DOOR"},
       Drawn("DOOR.SLB(DOOR)", "DOOR/DOOR.svg") + DrawingLine("DOOR.SLB(BAD)", "DOOR/BAD.svg") +
           SlideErrorReport("Read error") + Drawn("DOOR.SLB(WINDOW)", "DOOR/WINDOW.svg") +
           PictureSummary(2, 1),
       1,
       {{"DOOR", IsFolder()},
        {"DOOR/DOOR.svg", PictureOf(DoorBuilder())},
        {"DOOR/WINDOW.svg", PictureOf(WindowBuilder())}}},
      // The library's report, and the run goes on.
      {"MalformedLibrary", {File("DOOR.SLB", noEnd.Bytes()), plan}, {"DOOR", "PLAN"},
       "\aKnihovna DOOR.SLB: adresar bez koncove polozky!\r\n" + Drawn("PLAN.SLD", "PLAN.svg") +
           PictureSummary(1, 0),
       1, {{"PLAN.svg", PictureOf(PlanBuilder())}}},
      {"NotALibrary", {File("DOOR.SLB", "AutoCAD Slide Library 1.0\r\n"), plan}, {"DOOR", "PLAN"},
       "\aSoubor DOOR.SLB neni knihovna slidu!\r\n" + Drawn("PLAN.SLD", "PLAN.svg") +
           PictureSummary(1, 0),
       1, {{"PLAN.svg", PictureOf(PlanBuilder())}}},
      {"UnsafeAndSameNames",
       {library({{"../UP", kDoor}, {"CON", kDoor}, {"BELL\a", kDoor}, {"Door", kDoor}, {"DOOR", kWindow}})},
       {"DOOR"},
       SlideReport("DOOR.SLB(../UP)", kUnsafe) + SlideReport("DOOR.SLB(CON)", kUnsafe) +
           SlideReport("DOOR.SLB(BELL\\x07)", kUnsafe) + Drawn("DOOR.SLB(Door)", "DOOR/Door.svg") +
           SlideReport("DOOR.SLB(DOOR)", " vynechan: stejne jmeno jako DOOR.SLB(Door)!\r\n") +
           PictureSummary(1, 4),
       1, {{"DOOR", IsFolder()}, {"DOOR/Door.svg", PictureOf(DoorBuilder())}}},
      // Two slides of one name into one folder: only the first.
      {"SameNameFromTwoFolders", {File("a/PLAN.SLD", kPlan), File("b/plan.sld", kDoor)},
       {"a/PLAN", "b/plan", "/D", "out"},
       Drawn("a/PLAN.SLD", "out/PLAN.svg") +
           SlideReport("b/plan.sld", " vynechan: stejne jmeno jako a/PLAN.SLD!\r\n") +
           PictureSummary(1, 1),
       1, {{"out", IsFolder()}, {"out/PLAN.svg", PictureOf(PlanBuilder())}}},
      // Nothing that the run reads is written over: the slide itself...
      {"PictureWouldBeTheSlide", {File("PLAN.svg", kPlan)}, {"PLAN.svg"},
       "\aSoubor PLAN.svg je zdrojovy slide!\r\n" + PictureSummary(0, 1), 1, {}},
      // ... another input of the run, before it is read ...
      {"PictureWouldBeALaterInput", {plan, File("PLAN.svg", kDoor)}, {"PLAN", "PLAN.svg"},
       "\aSoubor PLAN.svg je zdrojovy slide!\r\n\aSoubor PLAN.svg je zdrojovy slide!\r\n" +
           PictureSummary(0, 2),
       1, {}},
      // ... the library, by another name ...
      {"PictureWouldBeTheLibrary",
       {File("DOOR.SLB", LibraryBuilder().Slide("X", kDoor).Slide("WINDOW", kWindow).Bytes()),
        HardLink("DOOR/X.svg", "DOOR.SLB")},
       {"DOOR"},
       "\aSoubor DOOR/X.svg je zdrojova knihovna!\r\n" +
           Drawn("DOOR.SLB(WINDOW)", "DOOR/WINDOW.svg") + PictureSummary(1, 1),
       1, {{"DOOR/WINDOW.svg", PictureOf(WindowBuilder())}}},
      // ... and the gallery, which is then not written at all.
      {"GalleryWouldBeAnInput", {plan, File("index.html", kDoor)}, {"PLAN", "index.html", "/H"},
       "\aSoubor index.html je zdrojovy slide!\r\n" + Drawn("PLAN.SLD", "PLAN.svg") +
           Drawn("index.html", "index.svg") + PictureSummary(2, 0),
       1, {{"PLAN.svg", PictureOf(PlanBuilder())}, {"index.svg", PictureOf(DoorBuilder())}}},
      // A folder at a picture's name: that slide is not drawn, the others are.
      {"FolderAtPicture", {File("DOOR.SLB", DoorLibrary()), Directory("DOOR/DOOR.svg")}, {"DOOR"},
       DrawingLine("DOOR.SLB(DOOR)", "DOOR/DOOR.svg") + "\r\n\aSoubor DOOR/DOOR.svg nelze nahradit! @" +
           std::to_string(EISDIR) + "\r\n" + Drawn("DOOR.SLB(WINDOW)", "DOOR/WINDOW.svg") +
           PictureSummary(1, 1),
       1, {{"DOOR/WINDOW.svg", PictureOf(WindowBuilder())}}},
      // A folder that cannot be made ends the run before any file.
      {"FolderIsAFile", {File("DOOR.SLB", DoorLibrary()), File("DOOR", "file")}, {"DOOR"},
       "\aAdresar DOOR nelze vytvorit! @" + std::to_string(ENOTDIR) + "\r\n", 81, {}},
      {"FolderIsALink",
       {File("DOOR.SLB", DoorLibrary()), Directory("ELSEWHERE"), SymbolicLink("DOOR", "ELSEWHERE")},
       {"DOOR"}, "\aAdresar DOOR nelze vytvorit! @" + std::to_string(ENOTDIR) + "\r\n", 81, {}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Faults, PictureRun, testing::ValuesIn(FaultCases()), CaseName);

// ---- Fills: drawn in the slide's order, so later lines cover them.

// ---- A slide of a folder that the run finds but may not read is reported
// with the system's error, not as not found.

TEST(UnreadableSlideInAFolder, IsReportedWithItsError) {
  if (const std::string problem = UnprivilegedRunUnavailable(); !problem.empty()) {
    GTEST_SKIP() << problem;
  }
  ScratchDirectory scratch;
  scratch.Place(File("dwg/A.SLD", kPlan));
  scratch.SetMode("dwg/A.SLD", 0);
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"dwg"};
  run.unprivileged = true;
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, std::string(kPictureBanner) + "\aSoubor dwg/A.SLD nelze cist! @" +
                               std::to_string(EACCES) + "\r\n" + PictureSummary(0, 0));
}

TEST(PictureFills, AreDrawnInTheSlidesOrderInTheirColour) {
  SlideBuilder slide;
  slide.Color(1).Vector(10, 10, 20, 20);
  // A triangle: the three corners stand between the records that open and close the fill. It lies
  // between the two lines in the slide, and that position is what the test is about.
  slide.Color(2).FillOpen().Fill(10, 10).Fill(50, 10).Fill(50, 50).FillClose();
  slide.Color(1).Vector(20, 20, 30, 30).End();
  ScratchDirectory scratch;
  scratch.Place(File("FILL.SLD", slide.Bytes()));
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"FILL"};
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);
  EXPECT_EQ(result.exitCode, 0);
  // Written out by hand, since PictureOf starts from the slide's vectors. The flag is true for a
  // fill and false for a line. Colour 1 is red, FF0000, and colour 2 yellow, FFFF00.
  ExpectedPicture expected;
  // The order of the items is part of the expectation: a picture with its fills gathered before or
  // after the lines would draw the same shapes but cover others with them, and must fail.
  expected.items = {{false, 0xFF0000, {{10, 10}, {20, 20}}},
                    {true, 0xFFFF00, {{10, 10}, {50, 10}, {50, 50}}},
                    {false, 0xFF0000, {{20, 20}, {30, 30}}}};
  // If the run left no picture, at throws std::out_of_range, which GoogleTest reports as a failure
  // of this test.
  ExpectPicture(scratch.Snapshot().at("FILL.svg").content, expected);
}

}  // namespace
