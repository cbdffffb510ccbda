// SPDX-License-Identifier: MIT
// The pen that puts a drawing on a slide's screen: lines clipped to it and
// rounded to its pixels, fills clipped and cut to the slide's size, colours
// numbered, each record in its most compact form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dxf/drawing_geometry.h"
#include "programs/dxf2sld/screen_view.h"
#include "slide/slide_writer.h"

// The most vertices of one fill polygon that the pen writes; larger ones are cut.
constexpr std::size_t kMostPenFillVertices = 10;

// The colour of the slide's vectors before its first colour record.
constexpr int kSlideStartColor = 7;

// The number of the screen colour nearest to red, green and blue (0xRRGGBB), 1-255.
int NearestScreenColor(std::uint32_t rgb);

class SlidePen final : public DrawingPen {
 public:
  // Writes through writer, whose header is written; a failed write shows in
  // the writer's next result.
  SlidePen(const ScreenMapping& mapping, SlideWriter& writer)
      : mapping_(mapping), writer_(writer) {}

  void Line(double x0, double y0, double x1, double y1, int color) override;
  // A fill whose edges the entity draws as lines of its own.
  void Fill(const DxfPoint* vertices, std::size_t count, int color) override;

  std::uint64_t VectorCount() const { return vectorCount_; }
  std::uint64_t FillCount() const { return fillCount_; }

 private:
  struct ScreenPoint {
    double x;
    double y;
  };
  void UseColor(int color);
  SlidePoint Rounded(double x, double y) const;
  void Vector(SlidePoint from, SlidePoint to);
  void ClipPolygon();

  const ScreenMapping& mapping_;
  SlideWriter& writer_;
  int color_ = kSlideStartColor;
  // The colour last asked for, which color_ is the screen colour of.
  bool askedKnown_ = false;
  int asked_ = 0;
  bool lastKnown_ = false;
  std::vector<ScreenPoint> polygon_;
  std::vector<ScreenPoint> clipped_;
  std::vector<SlidePoint> pixels_;
  std::uint64_t vectorCount_ = 0;
  std::uint64_t fillCount_ = 0;
};
