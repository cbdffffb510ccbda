// SPDX-License-Identifier: MIT
// The in-memory fuzz target of the DXF reader: arbitrary bytes as a drawing,
// made into a slide on a small screen (its extents fitted, then through a
// fixed view), the slide written to memory and read back by the slide reader,
// every vector and fill on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/byte_sink.h"
#include "platform/files.h"
#include "programs/dxf2sld/drawing_slide.h"
#include "slide/slide_reader.h"

namespace {

// Small, so that the fuzzer spends its time in the reader.
constexpr int kScreenWidth = 64;
constexpr int kScreenHeight = 48;

class MemorySink final : public ByteSink {
 public:
  int Write(const std::uint8_t* bytes, std::size_t size) override {
    bytes_.append(reinterpret_cast<const char*>(bytes), size);
    return kFileOk;
  }
  std::string bytes_;
};

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "drawing: %s\n", what);
  std::abort();
}

bool OnScreen(SlidePoint point) {
  return point.x >= 0 && point.x < kScreenWidth && point.y >= 0 && point.y < kScreenHeight;
}

class ScreenCheck final : public SlideOutput {
 public:
  void Header(const SlideHeader& header) override {
    Require(header.highX == kScreenWidth - 1 && header.highY == kScreenHeight - 1,
            "the screen");
  }
  void Vector(const SlideVector& vector) override {
    Require(OnScreen(vector.from) && OnScreen(vector.to), "a vector off the screen");
  }
  void Fill(const SlideFill& fill) override {
    Require(fill.vertexCount >= 3 && fill.vertexCount <= 10, "a fill of another size");
    for (std::size_t index = 0; index < fill.vertexCount; ++index) {
      Require(OnScreen(fill.vertices[index]), "a fill vertex off the screen");
    }
  }
  void Progress(std::int64_t) override {}
};

DrawingSlide slide;
ScreenCheck check;
SlideReader reader(check);

void MakeSlide(const std::uint8_t* data, std::size_t size, const SlideOptions& options) {
  if (slide.Prepare(data, size, options).Failed()) return;
  MemorySink sink;
  const DrawingResult written = slide.Write(sink);
  Require(written.fault != DrawingFault::kSinkFailed, "a failed write to memory");
  if (written.Failed()) return;
  reader.UseSlideBytes(reinterpret_cast<const std::uint8_t*>(sink.bytes_.data()),
                       sink.bytes_.size());
  Require(!reader.ReadSlide().Failed(), "a slide that does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SlideOptions options;
  options.screen = {kScreenWidth, kScreenHeight};
  MakeSlide(data, size, options);
  options.viewGiven = true;
  options.view = {-10.0, -10.0, 100.0, 72.5};
  options.bigEndian = true;
  MakeSlide(data, size, options);
  return 0;
}
