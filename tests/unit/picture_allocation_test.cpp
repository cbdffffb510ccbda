// SPDX-License-Identifier: MIT
// Heap allocations of a picture program's drawing, slide to SVG picture:
// none, whatever the slide's size.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "programs/common/picture_drawing.h"
#include "programs/sld2svg/svg_picture.h"
#include "slide/slide_reader.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/slide_builder.h"
#include "tests/support/test_system.h"

namespace {

// Counts what it is given, keeping nothing.
class CountingSink final : public ByteSink {
 public:
  // Returning 0 reports each block as written, so the drawing has no write error to pass to
  // WriteFailed.
  int Write(const std::uint8_t*, std::size_t size) override {
    byteCount += size;
    ++writeCount;
    return 0;
  }
  std::size_t byteCount = 0;
  int writeCount = 0;
};

[[noreturn]] void WriteFailed(int) { std::abort(); }

SvgPicture svgPicture;
PictureDrawing drawing(svgPicture);

// Every record kind once per repeat, colours and fills among the lines.
SlideBuilder SlideOfRepeats(int repeatCount) {
  SlideBuilder slide;
  for (int repeat = 0; repeat < repeatCount; ++repeat) {
    // step runs from 0 to 399, so 639 - step stays between 639 and 240. Colours run from 1 to 250
    // and the ignored codes from 0x80 to 0xFA, so each cast fits its type however large the repeat
    // count.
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

struct Drawing {
  std::size_t allocationCount = 0;
  std::size_t pictureSize = 0;
  int writeCount = 0;
};

Drawing Draw(const SlideBuilder& slide, const std::string& path) {
  slide.WriteTo(path);
  FileHandle file = kNoFile;
  EXPECT_EQ(OpenForReading(path, &file), kFileOk);
  CountingSink sink;
  StartCountingAllocations();
  const bool headerRead = !drawing.ReadHeader(file, kWholeFile).Failed();
  const bool drawn = headerRead && !drawing.Draw(sink, Paper::kWhite, WriteFailed).Failed();
  const std::size_t allocationCount = StopCountingAllocations();
  CloseFile(file);
  EXPECT_TRUE(drawn);
  return {allocationCount, sink.byteCount, sink.writeCount};
}

TEST(PictureDrawing, AllocatesNothingWhateverTheSlidesSize) {
  const std::string folder = MakeScratchDirectory("picture_allocation");
  const Drawing small = Draw(SlideOfRepeats(10), folder + "/small.sld");
  const Drawing large = Draw(SlideOfRepeats(100000), folder + "/large.sld");
  EXPECT_EQ(small.allocationCount, 0u);
  EXPECT_EQ(large.allocationCount, 0u);
  // The large picture went out in many blocks, each of them from the writer's own buffer.
  EXPECT_GT(large.writeCount, 50);
  // The large slide has 10000 times the repeats of the small one; asking for 1000 times the size
  // leaves room for the parts of a picture that do not grow.
  EXPECT_GT(large.pictureSize, small.pictureSize * 1000);
}

}  // namespace
