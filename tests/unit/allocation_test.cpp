// SPDX-License-Identifier: MIT
// Heap allocations of whole conversions and of a picture program's drawing:
// their number must not grow with the slide.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/byte_sink.h"
#include "platform/files.h"
#include "programs/common/picture_drawing.h"
#include "programs/sld2dxf/run.h"
#include "programs/sld2svg/svg_picture.h"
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

constexpr int kSmallRepeatCount = 1;
constexpr int kLargeRepeatCount = 5000;

// Every record kind once per repeat, colours and fills among the lines, for
// a picture.
SlideBuilder PictureSlideOfRepeats(int repeatCount) {
  SlideBuilder slide;
  for (int repeat = 0; repeat < repeatCount; ++repeat) {
    const auto step = static_cast<std::int16_t>(repeat % 400);
    slide.Color(static_cast<std::uint8_t>(1 + repeat % 250))
        .Vector(step, 20, static_cast<std::int16_t>(639 - step), 470)
        .OffsetVector(3, -2, 40, 50)
        .CommonEndpoint(5, 7)
        .CommonEndpoint(-5, -7)
        .FillOpen()
        .Fill(100, 200)
        .Fill(300, 400)
        .Fill(step, 100)
        .FillClose()
        .Ignored(static_cast<std::uint8_t>(0x80 + repeat % 0x7B))
        .Color(0)
        .Vector(639, 479, 0, 0);
  }
  slide.End();
  return slide;
}

// What a measured run did.
struct Measured {
  int exitCode = -1;
  std::size_t allocationCount = 0;
  std::uintmax_t outputSize = 0;
  int writeCount = 0;  // of the output, where it is counted
};

// The name every run of a process uses, so that the names' own allocations
// are the same in each; CTest runs the cases in processes of their own, side
// by side.
std::string RunStem() {
  return ::testing::TempDir() + "allocation_test_" + std::to_string(ProcessNumber());
}

// Runs the real program on the slide, in process, with the console on nowhere.
Measured Convert(const SlideBuilder& slide, DxfForm form) {
  const std::string stem = RunStem();
  const std::string slideName = stem + ".sld";
  const std::string dxfStem = stem + "_output";
  slide.WriteTo(slideName);
  std::vector<std::string> texts = {"sld2dxf", slideName, dxfStem};
  if (form == DxfForm::kAscii) texts.push_back("/A");
  std::vector<char*> arguments;
  for (std::string& text : texts) arguments.push_back(text.data());
  arguments.push_back(nullptr);
  KeepArguments(static_cast<int>(texts.size()), arguments.data());

  Measured conversion;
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
  conversion.outputSize = std::filesystem::file_size(dxfName, missing);
  if (missing) conversion.outputSize = 0;
  std::filesystem::remove(dxfName, missing);
  std::filesystem::remove(slideName, missing);
  return conversion;
}

Measured ConvertBinary(int repeatCount) {
  return Convert(SlideOfRepeats(repeatCount), DxfForm::kBinary);
}

Measured ConvertAscii(int repeatCount) {
  return Convert(SlideOfRepeats(repeatCount), DxfForm::kAscii);
}

// Counts what it is given, keeping nothing.
class CountingSink final : public ByteSink {
 public:
  int Write(const std::uint8_t*, std::size_t size) override {
    byteCount += size;
    ++writeCount;
    return 0;
  }
  std::size_t byteCount = 0;
  int writeCount = 0;
};

[[noreturn]] void WriteFailed(int) { std::abort(); }

// The drawing of a slide into an SVG picture on white paper, as sld2svg draws.
Measured DrawPicture(int repeatCount) {
  static SvgPicture svgPicture;
  static PictureDrawingOf<SvgPicture> drawing(svgPicture);
  const std::string path = RunStem() + ".sld";
  PictureSlideOfRepeats(repeatCount).WriteTo(path);
  FileHandle file = kNoFile;
  EXPECT_EQ(OpenForReading(path, &file), kFileOk);
  CountingSink sink;
  StartCountingAllocations();
  const bool headerRead = !drawing.ReadHeader(file, kWholeFile).Failed();
  const bool drawn =
      headerRead && !drawing.Draw(sink, PictureLook{Paper::kWhite}, WriteFailed).Failed();
  const std::size_t allocationCount = StopCountingAllocations();
  CloseFile(file);
  std::error_code missing;
  std::filesystem::remove(path, missing);
  return {drawn ? 0 : 1, allocationCount, sink.byteCount, sink.writeCount};
}

struct AllocationCase {
  const char* name;
  Measured (*run)(int repeatCount);
  int largeRepeatCount;
  // None at all, not only as many as a small slide's.
  bool allocatesNothing;
  // The large output went out in at least this many blocks, each of them
  // from the writer's own buffer.
  int leastLargeWriteCount;
};

void PrintTo(const AllocationCase& allocationCase, std::ostream* out) {
  *out << allocationCase.name;
}

class AllocationTest : public ::testing::TestWithParam<AllocationCase> {
 protected:
  static void SetUpTestSuite() { InterceptProcessEnd(); }
};

TEST_P(AllocationTest, DoNotGrowWithTheRecords) {
  const AllocationCase& allocationCase = GetParam();
  // A first run takes whatever is allocated once per process.
  allocationCase.run(kSmallRepeatCount);
  const Measured small = allocationCase.run(kSmallRepeatCount);
  const Measured large = allocationCase.run(allocationCase.largeRepeatCount);
  ASSERT_EQ(small.exitCode, 0);
  ASSERT_EQ(large.exitCode, 0);
  // The large run really wrote thousands of entities more.
  ASSERT_GT(large.outputSize, 1000 * small.outputSize);
  EXPECT_GE(large.writeCount, allocationCase.leastLargeWriteCount);
  if (allocationCase.allocatesNothing) {
    EXPECT_EQ(small.allocationCount, 0u);
    EXPECT_EQ(large.allocationCount, 0u);
    return;
  }
  // The names are heap strings, so a count of 0 would mean nothing was counted.
  ASSERT_GT(small.allocationCount, 0u) << "the counting operator new is not in use";
  EXPECT_EQ(large.allocationCount, small.allocationCount);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AllocationTest,
    ::testing::Values(AllocationCase{"Binary", ConvertBinary, kLargeRepeatCount, false, 0},
                      AllocationCase{"Ascii", ConvertAscii, kLargeRepeatCount, false, 0},
                      AllocationCase{"Picture", DrawPicture, 100000, true, 51}),
    [](const ::testing::TestParamInfo<AllocationCase>& testInfo) {
      return std::string(testInfo.param.name);
    });

}  // namespace
