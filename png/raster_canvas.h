// SPDX-License-Identifier: MIT
// The raster a picture is drawn into: RGBA pixels, one-pixel lines with both
// ends lit and filled polygons, each covering what was drawn before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A pixel's colour as it lies in memory: red, green, blue, then alpha (0 is
// transparent, 255 opaque).
struct Rgba {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;
};

// An opaque colour from 0xRRGGBB.
constexpr Rgba OpaqueRgb(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb), 255};
}

// A pixel position: column from the left, row from the top. Positions off the
// raster are allowed; what lies there is not drawn.
struct RasterPoint {
  std::int64_t column = 0;
  std::int64_t row = 0;
};

// The most pixels a raster holds: 256 MiB of memory at 4 bytes a pixel.
constexpr std::int64_t kMostRasterPixels = std::int64_t{64} * 1024 * 1024;

// What Start gives back.
enum class RasterStart {
  kStarted,
  kTooLarge,  // more than kMostRasterPixels, or a side of 0
  kNoMemory,  // the pixels cannot be had
};

// One picture at a time; the pixels' memory stays for the next picture of no
// more pixels, so that a run's peak is its largest picture.
class RasterCanvas {
 public:
  // Has the memory for a width x height raster ready, or says why it cannot.
  RasterStart Reserve(std::int64_t width, std::int64_t height);

  // Makes every pixel of a width x height raster the background, after
  // Reserve as it does.
  RasterStart Start(std::int64_t width, std::int64_t height, Rgba background);

  // Lights every pixel of the straight line between the two pixels, both
  // included, one pixel for each step along the longer axis.
  void Line(RasterPoint from, RasterPoint to, Rgba color);

  // Fills the polygon of vertexCount vertices (the last joins the first):
  // every pixel whose centre lies inside it, by the non-zero winding rule,
  // then its edges as lines, so that a polygon lights at least its outline.
  void Polygon(const RasterPoint* vertices, std::size_t vertexCount, Rgba color);

  std::int64_t Width() const { return width_; }
  std::int64_t Height() const { return height_; }

  // The rows from the top, each Width() pixels of 4 bytes, one after another.
  const std::uint8_t* Pixels() const { return pixels_.get(); }

  // The colour at a pixel on the raster.
  Rgba PixelAt(std::int64_t column, std::int64_t row) const;

  // The most colours the raster keeps a list of.
  static constexpr std::size_t kMostListedColors = 256;

  // The colours drawn since Start, the background first, each once: every
  // pixel has one of them (some may be drawn over). Empty when more than
  // kMostListedColors were drawn.
  const std::vector<std::uint32_t>& DrawnColors() const { return drawnColors_; }

 private:
  void Plot(std::int64_t column, std::int64_t row, Rgba color);
  void Span(std::int64_t row, std::int64_t firstColumn, std::int64_t lastColumn, Rgba color);
  // Cuts the line to the part of it near the raster; false when none is.
  bool ClipLine(RasterPoint& from, RasterPoint& to) const;

  // Adds the colour to the list of those drawn unless it is there.
  void NoteColor(Rgba color);

  std::unique_ptr<std::uint8_t[]> pixels_;
  // The colours drawn, as a pixel's 4 bytes read as one number; the last
  // noted, which most calls draw in again.
  std::vector<std::uint32_t> drawnColors_;
  bool tooManyColors_ = false;
  std::uint32_t lastColor_ = 0;
  std::size_t pixelCapacity_ = 0;
  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
  // Where a polygon's edges cross a row, and which way each runs; kept from
  // polygon to polygon.
  struct Crossing {
    double column;
    int winding;
  };
  std::vector<Crossing> crossings_;
};
