// SPDX-License-Identifier: MIT
// The view of a drawing on a slide's screen: the extents of what is drawn,
// the window fitted to the screen, and the map from drawing units to pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "dxf/drawing_geometry.h"
#include "programs/dxf2sld/drawing_command.h"

// The smallest box around every finite point drawn through it.
class ExtentsPen final : public DrawingPen {
 public:
  void Line(double x0, double y0, double x1, double y1, int color) override;
  void Fill(const DxfPoint* vertices, std::size_t count, int color) override;

  bool IsEmpty() const { return !(x1_ >= x0_); }
  // The box; meaningful when not empty.
  ViewWindow Box() const { return {x0_, y0_, x1_, y1_}; }

 private:
  void Add(double x, double y);
  double x0_ = 1.0;
  double y0_ = 1.0;
  double x1_ = 0.0;
  double y1_ = 0.0;
  // The end of the last line, added; none before the first line.
  double lastX_ = std::numeric_limits<double>::quiet_NaN();
  double lastY_ = std::numeric_limits<double>::quiet_NaN();
};

// The window that shows box whole and centred on a screen of square pixels:
// widened along one axis so that its proportions are the screen's. A box of
// no size on one axis takes its size from the other; on both, the result has
// no size either.
ViewWindow FitView(const ViewWindow& box, const ScreenSize& screen);

// True when the window has a size on both axes and its proportions are a
// slide's (an aspect of 0.1 to 200).
bool IsUsableView(const ViewWindow& view);

// The slide header's aspect value: the window's width over its height times 10,000,000.
std::int32_t AspectValue(const ViewWindow& view);

// Drawing units to pixels: the window's corners on the screen's corners
// (pixel 0 and the highest pixel of each axis).
struct ScreenMapping {
  ScreenMapping(const ViewWindow& view, const ScreenSize& screen);
  double PixelX(double x) const { return (x - originX) * pixelsPerUnitX; }
  double PixelY(double y) const { return (y - originY) * pixelsPerUnitY; }
  // A tolerance of the given pixels in drawing units, along the finer axis.
  double UnitsFor(double pixels) const;

  double originX;
  double originY;
  double pixelsPerUnitX;
  double pixelsPerUnitY;
  int highX;
  int highY;
};
