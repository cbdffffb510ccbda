// SPDX-License-Identifier: MIT
// The raster picture writer: screen points to pixels, then the canvas and the encoder.
#include "png/png_writer.h"

#include <cmath>
#include <cstdlib>

RasterStart PngWriter::Begin(const PngScreen& screen, PngSize size, Rgba background) {
  const std::int64_t highX = screen.highX;
  const std::int64_t highY = screen.highY;
  // A screen's side may run to a negative highest pixel: it then spans from
  // there to 0.
  lowestX_ = highX < 0 ? highX : 0;
  topY_ = highY < 0 ? 0 : highY;
  columnScale_ = static_cast<double>(size.width) / static_cast<double>(std::abs(highX) + 1);
  rowScale_ = static_cast<double>(size.height) / static_cast<double>(std::abs(highY) + 1);
  return canvas_.Start(size.width, size.height, background);
}

RasterPoint PngWriter::PixelOf(PngPoint point) const {
  const double column = static_cast<double>(point.x - lowestX_) + 0.5;
  const double row = static_cast<double>(topY_ - point.y) + 0.5;
  return {std::llround(column * columnScale_ - 0.5), std::llround(row * rowScale_ - 0.5)};
}

void PngWriter::Line(PngPoint from, PngPoint to, Rgba color) {
  canvas_.Line(PixelOf(from), PixelOf(to), color);
}

void PngWriter::Polygon(const PngPoint* vertices, std::size_t vertexCount, Rgba color) {
  RasterPoint pixels[kMostPngVertices];
  const std::size_t count = vertexCount < kMostPngVertices ? vertexCount : kMostPngVertices;
  for (std::size_t index = 0; index < count; ++index) pixels[index] = PixelOf(vertices[index]);
  canvas_.Polygon(pixels, count, color);
}
