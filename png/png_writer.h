// SPDX-License-Identifier: MIT
// The raster picture writer: a slide's screen drawn at a size of pixels, its
// vectors as lines and its fills as polygons, then written as a PNG file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_sink.h"
#include "png/png_encoder.h"
#include "png/raster_canvas.h"

// The screen that a picture shows: its highest pixels, as a slide records them.
struct PngScreen {
  std::int16_t highX = 0;
  std::int16_t highY = 0;
};

// A pixel of that screen; y counts upwards.
struct PngPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// The size of the picture in pixels.
struct PngSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// The most vertices of a polygon that the writer draws.
constexpr std::size_t kMostPngVertices = 64;

// Writes one picture at a time: Begin, then Line and Polygon in the slide's
// order, then End. The screen is stretched over the picture along each axis,
// a screen pixel's centre to where it falls; at one pixel per screen pixel
// every point is its own pixel. Lines stay one pixel wide at every size.
class PngWriter {
 public:
  // Has the memory for a picture of size ready, or says why it cannot.
  RasterStart Reserve(PngSize size) { return canvas_.Reserve(size.width, size.height); }

  // Starts a picture of size showing the screen, every pixel the background.
  // Nothing can be drawn unless it gives kStarted.
  RasterStart Begin(const PngScreen& screen, PngSize size, Rgba background);

  // The straight segment between two pixels of the screen, both ends lit.
  void Line(PngPoint from, PngPoint to, Rgba color);

  // A filled polygon of vertexCount vertices (none draws nothing; only the
  // first kMostPngVertices count, far more than a slide's fill holds), its
  // outline drawn as lines are.
  void Polygon(const PngPoint* vertices, std::size_t vertexCount, Rgba color);

  // Writes the picture as a PNG file to sink: kFileOk, the sink's result code
  // of the first write that failed, or kPngEncodingFailed.
  int End(ByteSink& sink) { return encoder_.Encode(canvas_, sink); }

  // Bytes of the last file End wrote, and the form it took.
  std::int64_t ByteCount() const { return encoder_.ByteCount(); }
  PngForm Form() const { return encoder_.Form(); }

  const RasterCanvas& Canvas() const { return canvas_; }

 private:
  RasterPoint PixelOf(PngPoint point) const;

  RasterCanvas canvas_;
  PngEncoder encoder_;
  // Where a screen point falls: column = (x - lowestX + 1/2) * columnScale - 1/2,
  // and the rows from the highest y down.
  std::int64_t lowestX_ = 0;
  std::int64_t topY_ = 0;
  double columnScale_ = 1.0;
  double rowScale_ = 1.0;
};
