// SPDX-License-Identifier: MIT
// A slide drawn as a raster picture: vectors and fills to the PNG writer.
#include "programs/sld2png/png_picture.h"

#include <algorithm>
#include <cmath>

#include "png/png_writer.h"
#include "svg/screen_colors.h"
#include "svg/svg_writer.h"

namespace {

constexpr Rgba kTransparent{0, 0, 0, 0};

PngPoint PointOf(SlidePoint point) { return {point.x, point.y}; }

// The picture's pixels: the slide's proportions as the screen showed them,
// one pixel a point across; for /S N fitted into N x N, its longer side N.
PngSize SizeFor(const SlideHeader& header, std::int64_t askedSize) {
  const SvgSize natural = PictureSize({header.highX, header.highY, header.aspect});
  if (askedSize == 0) return {natural.width, natural.height};
  const double width = static_cast<double>(natural.width);
  const double height = static_cast<double>(natural.height);
  const double scale = static_cast<double>(askedSize) / std::max(width, height);
  return {std::max<std::int64_t>(1, std::llround(width * scale)),
          std::max<std::int64_t>(1, std::llround(height * scale))};
}

class PngOutput final : public PictureOutput {
 public:
  SlideResult StartPicture(ByteSink& sink, const PictureCommand& command,
                           const SlideHeader& header, PictureWriteFailed writeFailed) override {
    sink_ = &sink;
    writeFailed_ = writeFailed;
    counts_ = PictureCounts{};
    // Colour 0 draws the background again, transparent with /T.
    const Rgba background =
        command.transparent ? kTransparent
                            : OpaqueRgb(ScreenRgb(kBackgroundColorNumber, command.whitePaper));
    for (std::size_t number = 0; number < kColorCount; ++number) {
      colors_[number] =
          OpaqueRgb(ScreenRgb(static_cast<std::uint16_t>(number), command.whitePaper));
    }
    colors_[kBackgroundColorNumber] = background;
    switch (writer_.Begin({header.highX, header.highY}, SizeFor(header, command.size),
                          background)) {
      case RasterStart::kStarted: return {};
      case RasterStart::kTooLarge: return {kPictureTooLarge};
      case RasterStart::kNoMemory: break;
    }
    return {kPictureWithoutMemory};
  }

  void EndPicture() override {
    const int written = writer_.End(*sink_);
    counts_.byteCount = writer_.ByteCount();
    if (written != kFileOk) writeFailed_(written);
  }

  PictureCounts Counts() const override { return counts_; }

  void Vector(const SlideVector& vector) override {
    ++counts_.vectorCount;
    writer_.Line(PointOf(vector.from), PointOf(vector.to), ColorOf(vector.color));
  }

  void Fill(const SlideFill& fill) override {
    PngPoint vertices[kMostFillVertices];
    const std::size_t vertexCount = std::min(fill.vertexCount, kMostFillVertices);
    for (std::size_t index = 0; index < vertexCount; ++index) {
      vertices[index] = PointOf(fill.vertices[index]);
    }
    ++counts_.fillCount;
    writer_.Polygon(vertices, vertexCount, ColorOf(fill.color));
  }

 private:
  static constexpr std::size_t kColorCount = 256;

  Rgba ColorOf(std::uint16_t color) const { return colors_[color & 0xFF]; }

  PngWriter writer_;
  Rgba colors_[kColorCount];
  ByteSink* sink_ = nullptr;
  PictureWriteFailed writeFailed_ = nullptr;
  PictureCounts counts_;
};

PngOutput pngOutput;

}  // namespace

PictureOutput& PngPictureOutput() { return pngOutput; }
