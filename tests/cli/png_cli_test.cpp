// SPDX-License-Identifier: MIT
// End-to-end runs of sld2png: the console bytes, the exit code, and the PNG
// files left behind, decoded for their size and the pixels that matter.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/cli/expected_output.h"
#include "tests/cli/expected_pictures.h"
#include "tests/cli/run_program.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

// Upper limit for one run, so that a program that hangs becomes a failed test and does not block
// the suite.
constexpr int kTimeoutSeconds = 20;

// The test puts this before every case's console text, so usage errors and /? must show the banner
// too.
constexpr std::string_view kPngBanner =
    "\r\nAutoCAD Slide --> PNG   (o.o) Marbelo Rev.9125\r\n\r\n";
// Shown both for wrong arguments, through Usage(), and at the head of the /? text.
constexpr std::string_view kPngUsage =
    "Pouziti: sld2png JMENO ... [/D ADRESAR] [/H] [/W] [/M] [/T] [/S N] [/O SOUBOR] [/Q]\r\n";

// 0xRRGGBBAA.
constexpr std::uint32_t kOpaqueBlack = 0x000000FF;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr std::uint32_t kOpaqueRed = 0xFF0000FF;
constexpr std::uint32_t kOpaqueGreen = 0x00FF00FF;
// Pixels are compared on all four bytes, so a transparent pixel must also have zero red, green and
// blue, not only zero alpha.
constexpr std::uint32_t kTransparent = 0x00000000;

// A pixel that a picture must have, from its top left corner.
struct ExpectedPixel {
  int column;
  int row;
  std::uint32_t rgba;
};

// The size is checked in full, the pixels only where listed. A failure therefore names a few
// telling points, such as line ends, corners and the neighbour of a line.
struct ExpectedPng {
  std::uint32_t width = 640;
  std::uint32_t height = 480;
  std::vector<ExpectedPixel> pixels;
};

// Decodes with libpng's simplified API and compares. The ASSERT macros return from this function
// only, so after a bad picture the calling test still goes on to its other paths.
void ExpectPng(const std::string& file, const ExpectedPng& expected) {
  // libpng needs the structure zeroed and the version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()))
      << image.message;
  // Must be set between the two read calls: PNG_IMAGE_SIZE and the finishing read both depend on
  // it. libpng then converts whatever the file holds to four bytes per pixel, so palette or grey
  // files compare the same way.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // The result is kept, not asserted at once, because a failing ASSERT would return before
  // png_image_free. The width and height stay readable after the free.
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  ASSERT_TRUE(read);
  // Both sizes are asserted before any pixel is looked up, since the offsets below are only in
  // bounds if the picture is as large as expected.
  ASSERT_EQ(image.width, expected.width);
  ASSERT_EQ(image.height, expected.height);
  for (const ExpectedPixel& pixel : expected.pixels) {
    // Rows are packed without padding, as the stride of 0 above asks. Pixel 100,469 of a 640 wide
    // picture starts at byte (469 * 640 + 100) * 4 = 1201040.
    const std::uint8_t* at =
        pixels.data() + (static_cast<std::size_t>(pixel.row) * image.width +
                         static_cast<std::size_t>(pixel.column)) *
                            4;
    // The bytes lie in memory as R, G, B, A on any machine. Widening before the shift matters: 255
    // << 24 would overflow a plain int.
    const std::uint32_t rgba = std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 |
                               std::uint32_t{at[2]} << 8 | at[3];
    EXPECT_EQ(rgba, pixel.rgba) << "at " << pixel.column << "," << pixel.row;
  }
}

// A white line along row 479 - 10 from column 10, then a red one up column 100.
SlideBuilder PlanBuilder() {
  // Slide rows count from the bottom and picture rows from the top, so y 10 is row 469 and y 200
  // is row 279, the two ends of the red line in kPlanPicture.
  SlideBuilder slide;
  slide.Vector(10, 10, 100, 10).Color(1).Vector(100, 10, 100, 200);
  return slide.End();
}
const std::string kPlan = PlanBuilder().Bytes();
const std::string kDoor = SlideBuilder().Color(3).Vector(300, 100, 300, 400).End().Bytes();
const std::string kWindow = SlideBuilder().Color(1).Vector(0, 0, 639, 0).End().Bytes();

// The order matters: /O with a whole library takes the first slide, and that case expects DOOR.
std::string DoorLibrary() {
  return LibraryBuilder().Slide("DOOR", kDoor).Slide("WINDOW", kWindow).Bytes();
}

const ExpectedPng kPlanPicture{640,
                               480,
                               {{10, 469, kOpaqueWhite},
                                {100, 469, kOpaqueRed},
                                {100, 279, kOpaqueRed},
                                {0, 0, kOpaqueBlack}}};
// The line runs from y 100 to y 400, thus from row 379 up to row 79. The black pixel at column 301
// proves that it is one pixel wide.
const ExpectedPng kDoorPicture{
    640, 480, {{300, 379, kOpaqueGreen}, {300, 79, kOpaqueGreen}, {301, 200, kOpaqueBlack}}};
const ExpectedPng kWindowPicture{640, 480, {{0, 479, kOpaqueRed}, {639, 479, kOpaqueRed}}};

struct PngCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores, as GoogleTest requires.
  std::string name;
  std::vector<Placed> placed;
  std::vector<std::string> arguments;
  std::string console;  // after the banner
  int exitCode;
  // Every file that the run makes; every other path stays as placed.
  std::map<std::string, ExpectedPng> pictures;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name; without it, it
// would dump the raw bytes of the case.
void PrintTo(const PngCase& pngCase, std::ostream* out) { *out << pngCase.name; }

class PngRun : public testing::TestWithParam<PngCase> {};

TEST_P(PngRun, ShowsConsoleEndsWithCodeAndLeavesPictures) {
  const PngCase& pngCase = GetParam();
  ScratchDirectory scratch;
  for (const Placed& placed : pngCase.placed) scratch.Place(placed);
  // Taken after placing and before the run, so that the later comparison can tell new paths from
  // placed ones.
  const FileTree before = scratch.Snapshot();
  ProgramRun run;
  run.program = SLD2PNG_PROGRAM;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = pngCase.arguments;
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);
  // Stops here on a timeout, as the output of an unfinished run would only add misleading
  // failures.
  ASSERT_FALSE(result.timedOut) << "the run did not end";
  EXPECT_EQ(result.output, std::string(kPngBanner) + pngCase.console);
  // Error messages are expected in the ordinary output as well, so this stream stays empty even in
  // failing cases.
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.exitCode, pngCase.exitCode);
  const FileTree after = scratch.Snapshot();
  // Sorts each path found after the run into one of three groups: an expected picture, something
  // new, or something that was placed.
  for (const auto& [path, entry] : after) {
    SCOPED_TRACE(path);
    const auto picture = pngCase.pictures.find(path);
    if (picture != pngCase.pictures.end()) {
      ASSERT_EQ(entry.kind, FileEntry::Kind::kFile);
      ExpectPng(entry.content, picture->second);
    } else if (before.count(path) == 0) {
      // New directories are accepted, because library slides go into one: DOOR/DOOR.png brings the
      // entry DOOR with it.
      EXPECT_EQ(entry.kind, FileEntry::Kind::kDirectory) << "a file the run should not make";
    } else {
      EXPECT_EQ(entry, before.at(path)) << "changed by the run";
    }
  }
  // The loop above sees only paths that exist, so a picture that was never written is caught here.
  for (const auto& [path, picture] : pngCase.pictures) EXPECT_EQ(after.count(path), 1u) << path;
}

std::string CaseName(const testing::TestParamInfo<PngCase>& testInfo) {
  return testInfo.param.name;
}

// Wrong arguments ring the bell before the usage line; /? prints the same line without it.
std::string Usage() { return "\a" + std::string(kPngUsage); }

// What /? shows below the usage line: sld2png's own switches, then the lines
// of /C and /? that every picture program shows.
constexpr std::string_view kPngUsageDetails =
    "  JMENO       slide (.SLD), knihovna slidu (.SLB), KNIHOVNA.SLB(SLIDE) nebo adresar s "
    "nimi\r\n"
    "  /D ADRESAR  adresar pro obrazky a galerii; bez nej obrazky vedle slidu\r\n"
    "  /H          i galerie index.html: vsechny obrazky na jedne strance\r\n"
    "  /W          bily papir: bile pozadi, barva 7 cerne\r\n"
    "  /M          jednobarevne: bile pozadi, vse krome barvy 0 cerne\r\n"
    "  /T          pruhledne pozadi; barva 0 kresli pruhledne\r\n"
    "  /S N        obrazek vepsany do N x N bodu (1 az 8192), napr. ikona 16, 32, 48\r\n"
    "  /O SOUBOR   jediny slide (i KNIHOVNA.SLB(SLIDE), z knihovny jinak prvni) do SOUBORU\r\n"
    "  /Q          potichu: bez uvodu, jen radky o slidech\r\n"
    "  /C STRANKA  kodova stranka jmen slidu v knihovne (1250, 852, 65001 ...);\r\n"
    "              bez ni kodova stranka systemu\r\n"
    "  /?          tato napoveda (take -h, --help)\r\n"
    "  --version   verze programu\r\n";

// clang-format off
std::vector<PngCase> PngCases() {
  const Placed plan = File("PLAN.SLD", kPlan);
  const Placed door = File("DOOR.SLB", DoorLibrary());
  SlideBuilder transparent;
  // The second line covers columns 5 to 9 of the first in colour 0, so columns 0 to 4 stay red and
  // 5 to 9 turn transparent.
  transparent.Color(1).Vector(0, 0, 9, 0).Color(0).Vector(5, 0, 9, 0);
  // Screen takes the highest coordinates, so this one is 32768 x 32768, or 1073741824 pixels.
  SlideBuilder huge(Screen(32767, 32767, 10000000));
  huge.Vector(0, 0, 1, 1);
  SlideBuilder square(Screen(639, 479, 10000000));
  // A single point in the top left corner. The picture becomes 640 x 640, and black at row 1 shows
  // that the point is not stretched with it.
  square.Vector(0, 479, 0, 479);
  const std::string cut = SlideBuilder().Color(2).Vector(1, 2, 3, 4).End().CutTo(36).Bytes();
  // An empty picture map means the run may leave no new file. PictureSummary takes pictures drawn,
  // then failures; a missing slide or an empty library counts as neither, yet the exit code is 1.
  // One failure also gives 1 when other slides succeed, as in PictureTooLarge. With /S the longer
  // side gets N: 640 x 480 at 48 becomes 48 x 36, and column 300 lands at 300 * 48 / 640 = 22.5,
  // in column 22.
  return {
      {"NoName", {}, {}, Usage(), 1, {}},
      {"HelpAsked", {plan}, {"/?", "PLAN"}, std::string(kPngUsage) + std::string(kPngUsageDetails), 0, {}},
      {"SizeOfNothing", {plan}, {"PLAN", "/S", "0"}, Usage(), 1, {}},
      {"SizeNotANumber", {plan}, {"PLAN", "/S", "32px"}, Usage(), 1, {}},
      {"SizeTooLarge", {plan}, {"PLAN", "/S", "8193"}, Usage(), 1, {}},
      {"SizeMissing", {plan}, {"PLAN", "/S"}, Usage(), 1, {}},
      {"OutputFileOfTwoSlides", {plan}, {"PLAN", "PLAN", "/O", "x.png"}, Usage(), 1, {}},
      {"OutputFileAndGallery", {plan}, {"PLAN", "/O", "x.png", "/H"}, Usage(), 1, {}},
      {"OutputFileIsAFolder", {plan}, {"PLAN", "/O", "out/"}, Usage(), 1, {}},
      {"Slide", {plan}, {"PLAN"}, Drawn("PLAN.SLD", "PLAN.png") + PictureSummary(1, 0), 0,
       {{"PLAN.png", kPlanPicture}}},
      {"WhitePaper", {plan}, {"PLAN", "/W"}, Drawn("PLAN.SLD", "PLAN.png") + PictureSummary(1, 0), 0,
       {{"PLAN.png", {640, 480, {{10, 469, kOpaqueBlack}, {100, 469, kOpaqueRed},
                                 {0, 0, kOpaqueWhite}}}}}},
      // Colour 0 makes its pixels transparent again.
      {"Transparent", {File("T.SLD", transparent.End().Bytes())}, {"T", "/t"},
       Drawn("T.SLD", "T.png") + PictureSummary(1, 0), 0,
       {{"T.png", {640, 480, {{0, 479, kOpaqueRed}, {4, 479, kOpaqueRed}, {5, 479, kTransparent},
                              {9, 479, kTransparent}, {0, 0, kTransparent}}}}}},
      // Fitted into 32 x 32 and drawn there: the lines stay.
      {"Icon", {plan}, {"/S", "32", "PLAN"}, Drawn("PLAN.SLD", "PLAN.png") + PictureSummary(1, 0), 0,
       {{"PLAN.png", {32, 24, {{1, 23, kOpaqueWhite}, {5, 23, kOpaqueRed}, {5, 14, kOpaqueRed}}}}}},
      // Square pixels' slide on a 4:3 screen header: the proportions the aspect gives.
      {"AspectKept", {File("SQ.SLD", square.End().Bytes())}, {"SQ"},
       Drawn("SQ.SLD", "SQ.png") + PictureSummary(1, 0), 0,
       {{"SQ.png", {640, 640, {{0, 0, kOpaqueWhite}, {0, 1, kOpaqueBlack}}}}}},
      {"LibrarySlides", {door}, {"DOOR"},
       Drawn("DOOR.SLB(DOOR)", "DOOR/DOOR.png") + Drawn("DOOR.SLB(WINDOW)", "DOOR/WINDOW.png") +
           PictureSummary(2, 0), 0,
       {{"DOOR/DOOR.png", kDoorPicture}, {"DOOR/WINDOW.png", kWindowPicture}}},
      {"OneSlideOfALibrary", {door}, {"DOOR.SLB(window)"},
       Drawn("DOOR.SLB(WINDOW)", "DOOR/WINDOW.png") + PictureSummary(1, 0), 0,
       {{"DOOR/WINDOW.png", kWindowPicture}}},
      // What a thumbnailer asks for: exactly that file; a library's first slide.
      {"OutputFile", {plan, Directory("thumbs")}, {"PLAN.SLD", "/O", "thumbs/p.png"},
       Drawn("PLAN.SLD", "thumbs/p.png") + PictureSummary(1, 0), 0,
       {{"thumbs/p.png", kPlanPicture}}},
      {"OutputFileOfALibrary", {door, Directory("thumbs")}, {"DOOR.SLB", "/O", "thumbs/d.png", "/S", "48"},
       Drawn("DOOR.SLB(DOOR)", "thumbs/d.png") + PictureSummary(1, 0), 0,
       {{"thumbs/d.png", {48, 36, {{22, 28, kOpaqueGreen}}}}}},
      {"OutputFileOfANamedSlide", {door}, {"/O", "w.png", "DOOR.SLB(WINDOW)"},
       Drawn("DOOR.SLB(WINDOW)", "w.png") + PictureSummary(1, 0), 0, {{"w.png", kWindowPicture}}},
      {"NamedSlideMissing", {door}, {"DOOR.SLB(GATE)"},
       "\aSlide DOOR.SLB(GATE) nenalezen!\r\n" + PictureSummary(0, 0), 1, {}},
      {"EmptyLibrary", {File("E.SLB", LibraryBuilder().Bytes())}, {"E", "/O", "e.png"},
       "\aKnihovna E.SLB je prazdna!\r\n" + PictureSummary(0, 0), 1, {}},
      {"OutputFileIsTheSlide", {plan}, {"PLAN.SLD", "/O", "PLAN.SLD"},
       "\aSoubor PLAN.SLD je zdrojovy slide!\r\n" + PictureSummary(0, 1), 1, {}},
      // Refused, not attempted: a screen of a thousand million pixels.
      {"PictureTooLarge", {File("HUGE.SLD", huge.End().Bytes()), plan}, {"HUGE", "PLAN"},
       DrawingLine("HUGE.SLD", "HUGE.png") + SlideErrorReport("Obrazek je prilis velky!") +
           Drawn("PLAN.SLD", "PLAN.png") + PictureSummary(1, 1), 1,
       {{"PLAN.png", kPlanPicture}}},
      {"DamagedSlide", {File("CUT.SLD", cut)}, {"CUT"},
       DrawingLine("CUT.SLD", "CUT.png") + SlideErrorReport("Read error") + PictureSummary(0, 1), 1,
       {}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Runs, PngRun, testing::ValuesIn(PngCases()), CaseName);

}  // namespace
