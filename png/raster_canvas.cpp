// SPDX-License-Identifier: MIT
// The raster a picture is drawn into: lines by integer steps, polygons by rows.
#include "png/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Colours are copied to and from pixels as this many raw bytes, so an Rgba must fill exactly one
// pixel.
constexpr std::size_t kBytesPerPixel = 4;

std::int64_t Magnitude(std::int64_t value) { return value < 0 ? -value : value; }

// The key keeps the colour's bytes in their memory order, as the encoder does when it reads a key
// from a pixel, so keys from both sides compare equal.
std::uint32_t ColorKey(Rgba color) {
  std::uint32_t key = 0;
  std::memcpy(&key, &color, kBytesPerPixel);
  return key;
}

}  // namespace

// Only ever grows the buffer: a smaller picture reuses it. The pixels are left unset and the
// current width and height untouched; Start sees to both.
RasterStart RasterCanvas::Reserve(std::int64_t width, std::int64_t height) {
  // Each side is bounded before the product is formed, so the multiplication runs only on sides
  // within the limit.
  if (width < 1 || height < 1 || width > kMostRasterPixels || height > kMostRasterPixels ||
      width * height > kMostRasterPixels) {
    return RasterStart::kTooLarge;
  }
  const auto pixelCount = static_cast<std::size_t>(width * height);
  if (pixelCount > pixelCapacity_) {
    // The old buffer goes before the new one is asked for, so both are never held at once; the
    // zero capacity keeps a failed allocation from passing for a usable buffer.
    pixels_.reset();
    pixelCapacity_ = 0;
    pixels_.reset(new (std::nothrow) std::uint8_t[pixelCount * kBytesPerPixel]);
    if (!pixels_) return RasterStart::kNoMemory;
    pixelCapacity_ = pixelCount;
  }
  return RasterStart::kStarted;
}

RasterStart RasterCanvas::Start(std::int64_t width, std::int64_t height, Rgba background) {
  const RasterStart reserved = Reserve(width, height);
  if (reserved != RasterStart::kStarted) return reserved;
  const auto pixelCount = static_cast<std::size_t>(width * height);
  width_ = width;
  height_ = height;
  drawnColors_.clear();
  drawnColors_.reserve(kMostListedColors);
  tooManyColors_ = false;
  // The background counts as the first drawn colour, since it fills every pixel before anything is
  // drawn.
  lastColor_ = ColorKey(background);
  drawnColors_.push_back(lastColor_);
  std::uint8_t* pixel = pixels_.get();
  for (std::size_t index = 0; index < pixelCount; ++index, pixel += kBytesPerPixel) {
    std::memcpy(pixel, &background, kBytesPerPixel);
  }
  return RasterStart::kStarted;
}

// The column and row must lie on the raster; they go straight into the offset.
Rgba RasterCanvas::PixelAt(std::int64_t column, std::int64_t row) const {
  Rgba color;
  std::memcpy(&color,
              pixels_.get() + static_cast<std::size_t>(row * width_ + column) * kBytesPerPixel,
              kBytesPerPixel);
  return color;
}

// Keeps the list of distinct colours from which the encoder builds its palette. Runs of one colour
// stop at the comparison with the last key, without a search.
void RasterCanvas::NoteColor(Rgba color) {
  const std::uint32_t key = ColorKey(color);
  if (key == lastColor_ || tooManyColors_) return;
  lastColor_ = key;
  if (std::find(drawnColors_.begin(), drawnColors_.end(), key) != drawnColors_.end()) return;
  if (drawnColors_.size() == kMostListedColors) {
    // An emptied list tells the encoder to count the colours from the pixels instead. The flag
    // keeps it empty until the next Start, as a partial list would be taken for a complete one.
    tooManyColors_ = true;
    drawnColors_.clear();
    return;
  }
  drawnColors_.push_back(key);
}

void RasterCanvas::Plot(std::int64_t column, std::int64_t row, Rgba color) {
  // A clipped line may still begin or end on the frame just outside the raster, at column -1 or
  // width_ for instance; those steps are dropped here.
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return;
  std::memcpy(pixels_.get() + static_cast<std::size_t>(row * width_ + column) * kBytesPerPixel,
              &color, kBytesPerPixel);
}

// Both columns are included and must already be clamped to the raster, as Polygon does.
void RasterCanvas::Span(std::int64_t row, std::int64_t firstColumn, std::int64_t lastColumn,
                        Rgba color) {
  std::uint8_t* pixel =
      pixels_.get() + static_cast<std::size_t>(row * width_ + firstColumn) * kBytesPerPixel;
  for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
    std::memcpy(pixel, &color, kBytesPerPixel);
    pixel += kBytesPerPixel;
  }
}

// A line with an end off the raster is cut where it meets a frame one pixel
// outside it (Liang and Barsky's parameters), so that a line of any length
// costs no more steps than the raster is wide; the pixels it lights on the
// raster stay within half a pixel of the line.
bool RasterCanvas::ClipLine(RasterPoint& from, RasterPoint& to) const {
  const auto inside = [this](const RasterPoint& point) {
    return point.column >= 0 && point.row >= 0 && point.column < width_ && point.row < height_;
  };
  // A line wholly on the raster keeps its exact ends, so clipping cannot shift its pixels.
  if (inside(from) && inside(to)) return true;
  const double x0 = static_cast<double>(from.column);
  const double y0 = static_cast<double>(from.row);
  const double dx = static_cast<double>(to.column) - x0;
  const double dy = static_cast<double>(to.row) - y0;
  double enter = 0.0;
  double leave = 1.0;
  // Each side of the frame as p * t <= q.
  const double sides[4][2] = {{-dx, x0 + 1.0},
                              {dx, static_cast<double>(width_) - x0},
                              {-dy, y0 + 1.0},
                              {dy, static_cast<double>(height_) - y0}};
  for (const auto& side : sides) {
    const double p = side[0];
    const double q = side[1];
    // The line runs parallel to this side: it is either wholly beyond it or not limited by it, and
    // dividing by p is ruled out.
    if (p == 0.0) {
      if (q < 0.0) return false;
      continue;
    }
    const double t = q / p;
    // A negative p means the line comes in across this side, a positive one that it goes out. On a
    // raster 10 wide, a line from column -5 to 5 has p = -10 and q = -4 at the left side, so it
    // enters at t = 0.4, which is column -1.
    if (p < 0.0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
    if (enter > leave) return false;
  }
  const RasterPoint start = from;
  from = {std::llround(x0 + enter * dx), std::llround(y0 + enter * dy)};
  to = {std::llround(x0 + leave * dx), std::llround(y0 + leave * dy)};
  // A start that was not cut keeps its integer coordinates instead of those that went through
  // double.
  if (enter == 0.0) from = start;
  return true;
}

void RasterCanvas::Line(RasterPoint from, RasterPoint to, Rgba color) {
  // The colour is noted even if the line then misses the raster; a listed colour that no pixel has
  // costs only a palette entry.
  NoteColor(color);
  if (!ClipLine(from, to)) return;
  std::int64_t column = from.column;
  std::int64_t row = from.row;
  const std::int64_t columnSteps = Magnitude(to.column - column);
  // Kept negative, so that one error term serves both axes and every slope.
  const std::int64_t rowSteps = -Magnitude(to.row - row);
  const std::int64_t columnStep = column < to.column ? 1 : -1;
  const std::int64_t rowStep = row < to.row ? 1 : -1;
  std::int64_t error = columnSteps + rowSteps;
  for (;;) {
    Plot(column, row, color);
    if (column == to.column && row == to.row) break;
    // Both tests use the error from before either step, so one pass can move along both axes. From
    // (0,0) to (3,1) the error starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
    const std::int64_t doubled = 2 * error;
    if (doubled >= rowSteps) {
      error += rowSteps;
      column += columnStep;
    }
    if (doubled <= columnSteps) {
      error += columnSteps;
      row += rowStep;
    }
  }
}

void RasterCanvas::Polygon(const RasterPoint* vertices, std::size_t vertexCount, Rgba color) {
  if (vertexCount == 0) return;
  NoteColor(color);
  std::int64_t lowestRow = vertices[0].row;
  std::int64_t highestRow = vertices[0].row;
  for (std::size_t index = 1; index < vertexCount; ++index) {
    lowestRow = std::min(lowestRow, vertices[index].row);
    highestRow = std::max(highestRow, vertices[index].row);
  }
  // A polygon wholly above or below the raster ends up with lowestRow past highestRow, and the
  // loop fills nothing.
  lowestRow = std::max<std::int64_t>(lowestRow, 0);
  highestRow = std::min(highestRow, height_ - 1);
  for (std::int64_t row = lowestRow; row <= highestRow; ++row) {
    // Each edge counts at the rows from its upper end to just before its
    // lower end, so that a vertex between two edges counts once.
    crossings_.clear();
    for (std::size_t index = 0; index < vertexCount; ++index) {
      const RasterPoint& a = vertices[index];
      const RasterPoint& b = vertices[(index + 1) % vertexCount];
      // A level edge crosses no row at a single column, and would divide by zero below; the
      // outline draws it.
      if (a.row == b.row) continue;
      const bool downwards = a.row < b.row;
      const RasterPoint& upper = downwards ? a : b;
      const RasterPoint& lower = downwards ? b : a;
      if (row < upper.row || row >= lower.row) continue;
      const double along =
          static_cast<double>(row - upper.row) / static_cast<double>(lower.row - upper.row);
      crossings_.push_back({static_cast<double>(upper.column) +
                                along * static_cast<double>(lower.column - upper.column),
                            downwards ? 1 : -1});
    }
    // Crossings at equal columns may come in either order, as the span between them is empty.
    std::sort(crossings_.begin(), crossings_.end(),
              [](const Crossing& a, const Crossing& b) { return a.column < b.column; });
    int winding = 0;
    for (std::size_t index = 0; index + 1 < crossings_.size(); ++index) {
      winding += crossings_[index].winding;
      // Nonzero winding: parts that the outline goes round twice in the same direction are filled
      // too, and only a sum of zero is outside.
      if (winding == 0) continue;
      // The pixels whose centres lie from this crossing to before the next.
      const double first = std::max(std::ceil(crossings_[index].column), 0.0);
      // Crossings at 2.3 and 6.0 fill columns 3 to 5. Clamping comes before the conversion to
      // integers, so Span stays within the row.
      const double last = std::min(std::ceil(crossings_[index + 1].column) - 1.0,
                                   static_cast<double>(width_ - 1));
      if (first <= last) {
        Span(row, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last), color);
      }
    }
  }
  // The outline lights the edge pixels that the half-open rows and columns leave out, and shows
  // polygons with no area: one vertex gives a point, two give a line.
  for (std::size_t index = 0; index < vertexCount; ++index) {
    Line(vertices[index], vertices[(index + 1) % vertexCount], color);
  }
}
