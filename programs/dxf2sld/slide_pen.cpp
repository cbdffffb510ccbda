// SPDX-License-Identifier: MIT
// The pen that puts a drawing on a slide's screen.
#include "programs/dxf2sld/slide_pen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "programs/common/screen_colors.h"

namespace {

bool FitsOffset(int delta) { return delta >= -128 && delta <= 127; }

// The screen reaches half a pixel beyond its first and last pixels: every
// point within rounds onto it, and an end that lies on the extents' edge,
// a rounding error beyond it, is kept.
constexpr double kScreenMargin = 0.5 - 1e-9;

bool operator==(SlidePoint a, SlidePoint b) { return a.x == b.x && a.y == b.y; }

}  // namespace

int NearestScreenColor(std::uint32_t rgb) {
  const auto channel = [](std::uint32_t color, int shift) {
    return static_cast<long>((color >> shift) & 0xFF);
  };
  int nearest = kSlideStartColor;
  long nearestDistance = std::numeric_limits<long>::max();
  for (int index = 1; index < 256; ++index) {
    const std::uint32_t screen = kScreenColors[index];
    long distance = 0;
    for (const int shift : {16, 8, 0}) {
      const long difference = channel(screen, shift) - channel(rgb, shift);
      distance += difference * difference;
    }
    if (distance < nearestDistance) {
      nearest = index;
      nearestDistance = distance;
    }
  }
  return nearest;
}

void SlidePen::UseColor(int color) {
  // Lines in a row mostly share their colour, and the screen colour nearest
  // to a true colour is a search.
  if (askedKnown_ && color == asked_) return;
  askedKnown_ = true;
  asked_ = color;
  if (color & kTrueColorFlag)
    color = NearestScreenColor(static_cast<std::uint32_t>(color) & 0xFFFFFF);
  if (color < 1 || color > 255) color = kSlideStartColor;
  if (color == color_) return;
  color_ = color;
  writer_.WriteColor(static_cast<std::uint8_t>(color));
}

SlidePoint SlidePen::Rounded(double x, double y) const {
  // On the screen and its margin, value + 0.5 is not negative: the cut to an
  // integer is the floor. A clipped end of a vector from far beyond the screen
  // may stray by the rounding of huge numbers; it stays on the screen.
  const auto round = [](double value, int high) {
    return static_cast<std::int16_t>(std::clamp(value + 0.5, 0.0, static_cast<double>(high)));
  };
  return {round(x, mapping_.highX), round(y, mapping_.highY)};
}

// The shortest record that says it: from the last point (3 bytes), both
// ends near it (5 bytes), or both ends in full (8 bytes).
void SlidePen::Vector(SlidePoint from, SlidePoint to) {
  ++vectorCount_;
  const SlidePoint last = writer_.LastPoint();
  const int fromDx = from.x - last.x;
  const int fromDy = from.y - last.y;
  const int toDx = to.x - last.x;
  const int toDy = to.y - last.y;
  // Until a full vector, readers may each start from a last point of their own.
  const bool lastKnown = lastKnown_;
  lastKnown_ = true;
  if (!lastKnown) {
    writer_.WriteVector(from, to);
  } else if (from == last && FitsOffset(toDx) && FitsOffset(toDy)) {
    writer_.WriteCommonEndpoint(static_cast<std::int8_t>(toDx), static_cast<std::int8_t>(toDy));
  } else if (FitsOffset(fromDx) && FitsOffset(fromDy) && FitsOffset(toDx) && FitsOffset(toDy)) {
    writer_.WriteOffsetVector(static_cast<std::int8_t>(fromDx),
                              static_cast<std::int8_t>(fromDy), static_cast<std::int8_t>(toDx),
                              static_cast<std::int8_t>(toDy));
  } else {
    writer_.WriteVector(from, to);
  }
}

// Liang and Barsky's clipping to the screen.
void SlidePen::Line(double x0, double y0, double x1, double y1, int color) {
  // Most vectors lie on the screen: they need no clipping.
  const double fromX = mapping_.PixelX(x0);
  const double fromY = mapping_.PixelY(y0);
  const double toX = mapping_.PixelX(x1);
  const double toY = mapping_.PixelY(y1);
  const double lowest = -kScreenMargin;
  const double highestX = mapping_.highX + kScreenMargin;
  const double highestY = mapping_.highY + kScreenMargin;
  if (fromX >= lowest && fromX < highestX && toX >= lowest && toX < highestX &&
      fromY >= lowest && fromY < highestY && toY >= lowest && toY < highestY) {
    UseColor(color);
    Vector(Rounded(fromX, fromY), Rounded(toX, toY));
    return;
  }
  const double ax = mapping_.PixelX(x0) + kScreenMargin;
  const double ay = mapping_.PixelY(y0) + kScreenMargin;
  const double dx = mapping_.PixelX(x1) + kScreenMargin - ax;
  const double dy = mapping_.PixelY(y1) + kScreenMargin - ay;
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(dx) || !std::isfinite(dy)) {
    return;
  }
  double enter = 0.0;
  double leave = 1.0;
  const double sides[4][2] = {{-dx, ax},
                              {dx, mapping_.highX + 2 * kScreenMargin - ax},
                              {-dy, ay},
                              {dy, mapping_.highY + 2 * kScreenMargin - ay}};
  for (const auto& side : sides) {
    const double p = side[0];
    const double q = side[1];
    if (p == 0.0) {
      if (q < 0.0) return;
      continue;
    }
    const double share = q / p;
    if (p < 0.0) {
      if (share > leave) return;
      if (share > enter) enter = share;
    } else {
      if (share < enter) return;
      if (share < leave) leave = share;
    }
  }
  UseColor(color);
  const SlidePoint from =
      Rounded(ax + dx * enter - kScreenMargin, ay + dy * enter - kScreenMargin);
  const SlidePoint to =
      Rounded(ax + dx * leave - kScreenMargin, ay + dy * leave - kScreenMargin);
  Vector(from, to);
}

// Sutherland and Hodgman's clipping of polygon_ to the screen, into clipped_.
void SlidePen::ClipPolygon() {
  const double low = -kScreenMargin;
  const double high[2] = {mapping_.highX + kScreenMargin, mapping_.highY + kScreenMargin};
  for (int side = 0; side < 4; ++side) {
    const int axis = side / 2;
    const bool upper = side % 2 == 1;
    const auto coordinate = [axis](const ScreenPoint& point) {
      return axis == 0 ? point.x : point.y;
    };
    const auto inside = [&](const ScreenPoint& point) {
      return upper ? coordinate(point) <= high[axis] : coordinate(point) >= low;
    };
    const double bound = upper ? high[axis] : low;
    clipped_.clear();
    for (std::size_t index = 0; index < polygon_.size(); ++index) {
      const ScreenPoint& a = polygon_[index];
      const ScreenPoint& b = polygon_[(index + 1) % polygon_.size()];
      if (inside(a)) clipped_.push_back(a);
      if (inside(a) != inside(b)) {
        const double share = (bound - coordinate(a)) / (coordinate(b) - coordinate(a));
        clipped_.push_back({a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share});
      }
    }
    polygon_.swap(clipped_);
    if (polygon_.empty()) return;
  }
}

// Cut as a fan from the first vertex, each piece of at most ten vertices
// starting where the last one ended.
void SlidePen::Fill(const DxfPoint* vertices, std::size_t count, int color) {
  polygon_.clear();
  for (std::size_t index = 0; index < count; ++index) {
    const ScreenPoint point = {mapping_.PixelX(vertices[index].x),
                               mapping_.PixelY(vertices[index].y)};
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    polygon_.push_back(point);
  }
  ClipPolygon();
  pixels_.clear();
  for (const ScreenPoint& point : polygon_) {
    const SlidePoint pixel = Rounded(point.x, point.y);
    if (pixels_.empty() || !(pixels_.back() == pixel)) pixels_.push_back(pixel);
  }
  while (pixels_.size() > 1 && pixels_.back() == pixels_.front()) pixels_.pop_back();
  if (pixels_.size() < 3) return;
  UseColor(color);
  for (std::size_t start = 1; start + 1 < pixels_.size(); start += kMostPenFillVertices - 2) {
    const std::size_t end = std::min(pixels_.size(), start + kMostPenFillVertices - 1);
    // The opening record's X, which readers skip, tells the vertices to come.
    writer_.WriteFillStart({static_cast<std::int16_t>(end - start + 1), -1});
    writer_.WriteFillVertex(pixels_[0]);
    for (std::size_t index = start; index < end; ++index)
      writer_.WriteFillVertex(pixels_[index]);
    writer_.WriteFillEnd();
    ++fillCount_;
  }
}
