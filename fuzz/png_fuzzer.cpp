// SPDX-License-Identifier: MIT
// The fuzz target of the raster picture: arbitrary bytes read as a slide and
// drawn by the PNG writer, at the slide's size when that is small and fitted
// into a few sizes otherwise; the PNG file, decoded by libpng, must give back
// the canvas pixel for pixel.
#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/byte_sink.h"
#include "png/png_writer.h"
#include "programs/common/screen_colors.h"
#include "slide/slide_reader.h"

namespace {

// A fuzzer's single allocation stays far below its limit (64 MiB).
constexpr std::int64_t kMostFuzzedPixels = std::int64_t{1} << 20;
// Longer sides of a fitted picture, in pixels: 1 and 16 get runs of their own, 255 is used when a
// slide at its own size would exceed kMostFuzzedPixels.
constexpr std::int64_t kFittedSizes[] = {1, 16, 255};

class StringSink final : public ByteSink {
 public:
  int Write(const std::uint8_t* bytes, std::size_t size) override {
    text.append(reinterpret_cast<const char*>(bytes), size);
    return 0;
  }
  std::string text;
};

class DrawingOutput final : public SlideOutput {
 public:
  void Start(std::int64_t fittedSize, bool transparent) {
    fittedSize_ = fittedSize;
    transparent_ = transparent;
    started = false;
  }

  void Header(const SlideHeader& header) override {
    // Widened before abs and the addition, so that a negative or extreme high coordinate cannot
    // overflow a narrower type; 639 gives 640 and -5 gives 6.
    const std::int64_t width = std::abs(std::int64_t{header.highX}) + 1;
    const std::int64_t height = std::abs(std::int64_t{header.highY}) + 1;
    PngSize size{width, height};
    if (fittedSize_ != 0 || width * height > kMostFuzzedPixels) {
      const std::int64_t side = fittedSize_ != 0 ? fittedSize_ : kFittedSizes[2];
      // The longer side becomes side and the other shrinks in proportion, rounded down: 640 by 480
      // at 16 gives 16 by 12. At 640 by 10 the division gives 0, which max raises to 1, as a
      // picture needs at least one row and column.
      size = width >= height ? PngSize{side, std::max<std::int64_t>(1, side * height / width)}
                             : PngSize{std::max<std::int64_t>(1, side * width / height), side};
    }
    const Rgba background = transparent_ ? Rgba{0, 0, 0, 0} : OpaqueRgb(0);
    started =
        writer.Begin({header.highX, header.highY}, size, background) == RasterStart::kStarted;
    if (!started) std::abort();
  }
  void Vector(const SlideVector& vector) override {
    writer.Line({vector.from.x, vector.from.y}, {vector.to.x, vector.to.y},
                ColorOf(vector.color));
  }
  void Fill(const SlideFill& fill) override {
    std::vector<PngPoint> vertices;
    for (std::size_t index = 0; index < fill.vertexCount; ++index) {
      vertices.push_back({fill.vertices[index].x, fill.vertices[index].y});
    }
    writer.Polygon(vertices.data(), vertices.size(), ColorOf(fill.color));
  }
  void Progress(std::int64_t) override {}

  PngWriter writer;
  bool started = false;

 private:
  Rgba ColorOf(std::uint16_t color) const {
    // Only the low byte of the colour counts, so 263 draws as 7. On a transparent picture the
    // background colour is written as clear pixels, the same value Begin fills the canvas with.
    const auto number = static_cast<std::uint8_t>(color);
    if (number == kBackgroundColorNumber && transparent_) return Rgba{0, 0, 0, 0};
    return OpaqueRgb(ScreenRgb(number, Paper::kBlack));
  }

  // Zero asks for the slide's own size, as long as the pixel limit allows it.
  std::int64_t fittedSize_ = 0;
  bool transparent_ = false;
};

DrawingOutput output;
SlideReader reader(output);

void CheckFile(const std::string& file, const RasterCanvas& canvas) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) std::abort();
  // Set after the begin call, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it: libpng then converts to four bytes a pixel, the layout compared with the
  // canvas.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  // The sizes must agree before memcmp, because its length comes from the decoded file and could
  // otherwise run past the canvas. Freeing the image leaves its width and height readable.
  if (!read || image.width != canvas.Width() || image.height != canvas.Height()) std::abort();
  if (std::memcmp(pixels.data(), canvas.Pixels(), pixels.size()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Three sizes on two backgrounds make six runs of each input. The reader and output are shared
  // between them, so Start has to clear started, or a run without a header would check the
  // previous canvas.
  for (const std::int64_t fitted : {std::int64_t{0}, kFittedSizes[0], kFittedSizes[1]}) {
    for (const bool transparent : {false, true}) {
      output.Start(fitted, transparent);
      reader.UseSlideBytes(data, size);
      reader.ReadSlide();
      if (!output.started) continue;
      StringSink sink;
      if (output.writer.End(sink) != 0) std::abort();
      CheckFile(sink.text, output.writer.Canvas());
    }
  }
  return 0;
}
