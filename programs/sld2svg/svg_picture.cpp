// SPDX-License-Identifier: MIT
// sld2svg's picture writer: the SVG writer behind the picture programs'
// interface.
#include "programs/sld2svg/svg_picture.h"

namespace {

// Turns slide headers, points and fills into the SVG writer's own types and forwards each call to
// the single writer_ member, whose result goes back to the caller unchanged.
SvgScreen ScreenOf(const SlideHeader& header) {
  return {header.highX, header.highY, header.aspect};
}

SvgPoint PointOf(SlidePoint point) { return {point.x, point.y}; }

}  // namespace

PictureSize SvgPicture::NaturalSize(const SlideHeader& header) const {
  const SvgSize size = SvgPictureSize(ScreenOf(header));
  return {size.width, size.height};
}

int SvgPicture::Begin(ByteSink& sink, const SlideHeader& header, std::uint32_t paperRgb) {
  return writer_.Begin(sink, ScreenOf(header), paperRgb);
}

int SvgPicture::Line(SlidePoint from, SlidePoint to, std::uint32_t rgb) {
  return writer_.Line(PointOf(from), PointOf(to), rgb);
}

int SvgPicture::Polygon(const SlidePoint* vertices, std::size_t vertexCount,
                        std::uint32_t rgb) {
  SvgPoint points[kMostFillVertices];
  // The local array has room for kMostFillVertices points, so a longer outline is cut to that many
  // and its remaining vertices are dropped without an error; a shorter one keeps its count.
  const std::size_t pointCount =
      vertexCount < kMostFillVertices ? vertexCount : kMostFillVertices;
  for (std::size_t index = 0; index < pointCount; ++index)
    points[index] = PointOf(vertices[index]);
  return writer_.Polygon(points, pointCount, rgb);
}
