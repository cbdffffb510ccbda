// SPDX-License-Identifier: MIT
// Heap allocations of whole conversions: their number must not grow with the slide.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "programs/sld2dxf/run.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/process_ended.h"
#include "tests/support/slide_builder.h"
#include "tests/support/slide_conversion.h"
#include "tests/support/test_system.h"

namespace {

// Every record kind once per repeat, colour 0 (no colour group) included.
SlideBuilder SlideOfRepeats(int repeatCount) {
  SlideBuilder slide;
  for (int repeat = 0; repeat < repeatCount; ++repeat) {
    const auto step = static_cast<std::int16_t>(repeat % 400);
    slide.Color(static_cast<std::uint8_t>(1 + repeat % 7))
        .Vector(step, 20, static_cast<std::int16_t>(639 - step), 470)
        .OffsetVector(3, -2, 40, 50)
        .CommonEndpoint(5, 7)
        .CommonEndpoint(-5, -7)
        .FillOpen()
        .Fill(100, 200)
        .Fill(300, 400)
        .FillClose()
        .Ignored(static_cast<std::uint8_t>(0x80 + repeat % 0x7B))
        .Color(0)
        .Vector(639, 479, 0, 0);
  }
  slide.End();
  return slide;
}

struct Conversion {
  int exitCode = -1;
  std::size_t allocationCount = 0;
  std::uintmax_t dxfSize = 0;
};

// Runs the real program on the slide, in process, with the console on
// nowhere. Every conversion of a process uses the same names, so that the
// names' own allocations are the same in each; CTest runs the forms in
// processes of their own, side by side.
Conversion Convert(const SlideBuilder& slide, DxfForm form) {
  const std::string stem =
      ::testing::TempDir() + "allocation_test_" + std::to_string(ProcessNumber());
  const std::string slideName = stem + ".sld";
  const std::string dxfStem = stem + "_output";
  slide.WriteTo(slideName);
  std::vector<std::string> texts = {"sld2dxf", slideName, dxfStem};
  if (form == DxfForm::kAscii) texts.push_back("/A");
  std::vector<char*> arguments;
  for (std::string& text : texts) arguments.push_back(text.data());
  arguments.push_back(nullptr);
  KeepArguments(static_cast<int>(texts.size()), arguments.data());

  Conversion conversion;
  // A fresh run, made before the count; it keeps its slide open to its end,
  // here when it goes.
  auto run = std::make_unique<ConversionRun>();
  DiscardConsole([&] {
    StartCountingAllocations();
    try {
      run->RunConversion();
    } catch (const ProcessEnded& ended) {
      conversion.exitCode = ended.exitCode;
    }
    conversion.allocationCount = StopCountingAllocations();
  });
  run.reset();

  const std::string dxfName = dxfStem + ".DXF";
  std::error_code missing;
  conversion.dxfSize = std::filesystem::file_size(dxfName, missing);
  if (missing) conversion.dxfSize = 0;
  std::filesystem::remove(dxfName, missing);
  std::filesystem::remove(slideName, missing);
  return conversion;
}

constexpr int kSmallRepeatCount = 1;
constexpr int kLargeRepeatCount = 5000;

class AllocationTest : public ::testing::TestWithParam<DxfForm> {
 protected:
  static void SetUpTestSuite() { InterceptProcessEnd(); }
};

TEST_P(AllocationTest, DoNotGrowWithTheRecords) {
  const DxfForm form = GetParam();
  // A first run takes whatever is allocated once per process.
  Convert(SlideOfRepeats(kSmallRepeatCount), form);
  const Conversion small = Convert(SlideOfRepeats(kSmallRepeatCount), form);
  const Conversion large = Convert(SlideOfRepeats(kLargeRepeatCount), form);
  ASSERT_EQ(small.exitCode, 0);
  ASSERT_EQ(large.exitCode, 0);
  // The large run really wrote thousands of entities more.
  ASSERT_GT(large.dxfSize, 1000 * small.dxfSize);
  // The names are heap strings, so a count of 0 would mean nothing was counted.
  ASSERT_GT(small.allocationCount, 0u) << "the counting operator new is not in use";
  EXPECT_EQ(large.allocationCount, small.allocationCount);
}

INSTANTIATE_TEST_SUITE_P(Forms, AllocationTest,
                         ::testing::Values(DxfForm::kBinary, DxfForm::kAscii),
                         [](const ::testing::TestParamInfo<DxfForm>& form) {
                           return form.param == DxfForm::kAscii ? "Ascii" : "Binary";
                         });

}  // namespace
