// SPDX-License-Identifier: MIT
// sld2png's picture writer: the PNG writer behind the picture programs'
// interface.
#include "programs/sld2png/png_picture.h"

#include "svg/svg_writer.h"

namespace {

// Adapts the picture programs' calls to the PNG writer, converting points, colours and sizes on
// the way. Refusal reserves the pixels, Begin notes the sink and the paper, Line and Polygon draw
// into memory, and End alone hands the sink to the encoder.
constexpr Rgba kTransparent{0, 0, 0, 0};

// The marker is tested first, since OpaqueRgb would make a solid colour of it.
Rgba RgbaOf(std::uint32_t rgb) { return rgb == kClearRgb ? kTransparent : OpaqueRgb(rgb); }

PngPoint PointOf(SlidePoint point) { return {point.x, point.y}; }

}  // namespace

PictureSize PngPicture::NaturalSize(const SlideHeader& header) const {
  const SvgSize size = SvgPictureSize({header.highX, header.highY, header.aspect});
  return {size.width, size.height};
}

// Asking also reserves the pixels in the writer; an empty answer means the size is accepted.
std::string_view PngPicture::Refusal(PictureSize size) {
  switch (writer_.Reserve({size.width, size.height})) {
    case RasterStart::kStarted: return {};
    case RasterStart::kTooLarge: return kPictureTooLarge;
    case RasterStart::kNoMemory: break;
  }
  return kPictureWithoutMemory;
}

int PngPicture::Begin(ByteSink& sink, const SlideHeader& header, PictureSize size,
                      std::uint32_t paperRgb) {
  // Only the pointer is kept, so the sink must outlive the drawing until End.
  sink_ = &sink;
  writer_.Begin({header.highX, header.highY}, {size.width, size.height}, RgbaOf(paperRgb));
  return 0;
}

int PngPicture::Line(SlidePoint from, SlidePoint to, std::uint32_t rgb) {
  writer_.Line(PointOf(from), PointOf(to), RgbaOf(rgb));
  return 0;
}

int PngPicture::Polygon(const SlidePoint* vertices, std::size_t vertexCount,
                        std::uint32_t rgb) {
  PngPoint points[kMostFillVertices];
  // Vertices beyond the fixed array's room are dropped.
  const std::size_t pointCount =
      vertexCount < kMostFillVertices ? vertexCount : kMostFillVertices;
  for (std::size_t index = 0; index < pointCount; ++index)
    points[index] = PointOf(vertices[index]);
  writer_.Polygon(points, pointCount, RgbaOf(rgb));
  return 0;
}

int PngPicture::End() { return writer_.End(*sink_); }
