// SPDX-License-Identifier: MIT
// The view of a drawing on a slide's screen.
#include "programs/dxf2sld/screen_view.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kAspectUnit = 10000000.0;
// Slide readers refuse an aspect below 0.1; the header holds up to 214.
constexpr double kLeastAspect = 0.1;
// Times kAspectUnit this gives 2,000,000,000, which still fits the signed 32 bits of AspectValue.
constexpr double kMostAspect = 200.0;

}  // namespace

void ExtentsPen::Add(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // The box starts with x1_ below x0_, which marks it as empty; the first finite point sets all
  // four sides.
  if (IsEmpty()) {
    x0_ = x1_ = x;
    y0_ = y1_ = y;
    return;
  }
  x0_ = std::min(x0_, x);
  x1_ = std::max(x1_, x);
  y0_ = std::min(y0_, y);
  y1_ = std::max(y1_, y);
}

void ExtentsPen::Line(double x0, double y0, double x1, double y1, int) {
  // Most lines start where the last one ended, which is in the box already.
  if (!(x0 == lastX_ && y0 == lastY_)) Add(x0, y0);
  Add(x1, y1);
  lastX_ = x1;
  lastY_ = y1;
}

void ExtentsPen::Fill(const DxfPoint* vertices, std::size_t count, int) {
  for (std::size_t index = 0; index < count; ++index) Add(vertices[index].x, vertices[index].y);
}

// A box of 10 by 10 on 1024x768 has a ratio of 1023/767, about 1.334, so the width grows to about
// 13.34 and x runs from -1.67 to 11.67. The sides count less one because the corners map to the
// first and last pixel.
ViewWindow FitView(const ViewWindow& box, const ScreenSize& screen) {
  const double screenRatio =
      static_cast<double>(screen.width - 1) / static_cast<double>(screen.height - 1);
  double width = box.x1 - box.x0;
  double height = box.y1 - box.y0;
  if (width > height * screenRatio) {
    height = width / screenRatio;
  } else {
    width = height * screenRatio;
  }
  const double centerX = box.x0 + (box.x1 - box.x0) / 2.0;
  const double centerY = box.y0 + (box.y1 - box.y0) / 2.0;
  return {centerX - width / 2.0, centerY - height / 2.0, centerX + width / 2.0,
          centerY + height / 2.0};
}

bool IsUsableView(const ViewWindow& view) {
  const double width = view.x1 - view.x0;
  const double height = view.y1 - view.y0;
  // Written as negated comparisons so that NaN is refused too.
  if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height)) {
    return false;
  }
  const double aspect = width / height;
  return aspect >= kLeastAspect && aspect <= kMostAspect;
}

// Needs a view that IsUsableView accepts. A view of 4 by 3 gives 13333333.
std::int32_t AspectValue(const ViewWindow& view) {
  return static_cast<std::int32_t>(
      std::lround((view.x1 - view.x0) / (view.y1 - view.y0) * kAspectUnit));
}

// A view of no width or height divides by zero here; Prepare tests the scales for being finite
// when it has fitted the view itself.
ScreenMapping::ScreenMapping(const ViewWindow& view, const ScreenSize& screen)
    : originX(view.x0),
      originY(view.y0),
      pixelsPerUnitX((screen.width - 1) / (view.x1 - view.x0)),
      pixelsPerUnitY((screen.height - 1) / (view.y1 - view.y0)),
      highX(screen.width - 1),
      highY(screen.height - 1) {}

// The larger scale gives the smaller tolerance: with 100 and 50 pixels per unit, 0.25 pixels
// become 0.0025 units, which is 0.125 pixels on the coarser axis.
double ScreenMapping::UnitsFor(double pixels) const {
  return pixels / std::max(pixelsPerUnitX, pixelsPerUnitY);
}
