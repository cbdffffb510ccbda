// SPDX-License-Identifier: MIT
// Heap allocations of whole slb2dxf /F runs: their number must not grow with
// the fills.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/allocation_counter.h"
#include "tests/support/library_builder.h"
#include "tests/support/library_conversion.h"
#include "tests/support/slide_builder.h"
#include "tests/support/test_system.h"

namespace {

SlideBuilder& AddFill(SlideBuilder& slide,
                      std::initializer_list<std::pair<int, int>> vertices) {
  slide.FillOpen();
  for (const auto& [x, y] : vertices) {
    slide.Fill(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  }
  return slide.FillClose();
}

// Every kind of fill the cut meets once per repeat: a triangle, a convex and
// a concave quadrilateral, a bow tie, a concave polygon of fifteen vertices
// and a fill in colour 0, with a line among them.
std::string LibraryOfFills(int repeatCount) {
  SlideBuilder slide;
  for (int repeat = 0; repeat < repeatCount; ++repeat) {
    const int step = repeat % 300;
    slide.Color(static_cast<std::uint8_t>(1 + repeat % 200));
    AddFill(slide, {{step, 10}, {step + 50, 15}, {step + 20, 60}});
    AddFill(slide, {{step, 100}, {step + 80, 100}, {step + 80, 160}, {step, 160}});
    AddFill(slide, {{step, 200}, {step + 30, 230}, {step + 60, 200}, {step + 30, 280}});
    AddFill(slide, {{step, 300}, {step + 60, 360}, {step + 60, 300}, {step, 360}});
    AddFill(slide, {{step, 400},
                    {step + 90, 400},
                    {step + 90, 470},
                    {step + 80, 470},
                    {step + 80, 410},
                    {step + 70, 410},
                    {step + 70, 470},
                    {step + 60, 470},
                    {step + 60, 410},
                    {step + 50, 410},
                    {step + 50, 470},
                    {step + 40, 470},
                    {step + 40, 410},
                    {step + 30, 410},
                    {step + 30, 470}});
    slide.Vector(static_cast<std::int16_t>(step), 0, 639, 479).Color(0);
    AddFill(slide, {{step, 10}, {step + 50, 15}, {step + 20, 60}});
  }
  slide.End();
  return LibraryBuilder().Slide("FILLS", slide.Bytes()).Bytes();
}

struct Conversion {
  int exitCode = -1;
  std::size_t allocationCount = 0;
  std::uintmax_t dxfSize = 0;
};

Conversion Convert(const std::string& library) {
  Conversion conversion;
  DiscardConsole([&] {
    StartCountingAllocations();
    conversion.exitCode = ConvertLibrary(library, LibraryOutput::kBinaryDxfWithFills);
    conversion.allocationCount = StopCountingAllocations();
  });
  std::error_code missing;
  conversion.dxfSize =
      std::filesystem::file_size(ConvertedFolderPath() + "/FILLS.DXF", missing);
  ClearConvertedFolder();
  return conversion;
}

TEST(FillAllocation, DoesNotGrowWithTheFills) {
  PrepareLibraryConversions();
  const std::string smallLibrary = LibraryOfFills(1);
  const std::string largeLibrary = LibraryOfFills(3000);
  // A first run takes whatever is allocated once per process.
  Convert(smallLibrary);
  const Conversion small = Convert(smallLibrary);
  const Conversion large = Convert(largeLibrary);
  ASSERT_EQ(small.exitCode, 0);
  ASSERT_EQ(large.exitCode, 0);
  // The large run really wrote thousands of SOLIDs more.
  ASSERT_GT(large.dxfSize, 1000 * small.dxfSize / 2);
  ASSERT_GT(small.allocationCount, 0u) << "the counting operator new is not in use";
  EXPECT_EQ(large.allocationCount, small.allocationCount);
}

}  // namespace
