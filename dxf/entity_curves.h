// SPDX-License-Identifier: MIT
// Curves drawn from their groups: ellipses, splines, and hatches with their
// boundary paths, solid fills and pattern lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "dxf/drawing_geometry.h"
#include "dxf/dxf_records.h"
#include "dxf/entity_polylines.h"

// The sweep from angle start to end (radians), counter-clockwise, in (0, 2pi].
double DxfSweep(double start, double end);

// Draws curves through a path that the caller has started.
class DxfCurveDrawing {
 public:
  explicit DxfCurveDrawing(DrawingPath& path);

  // An ELLIPSE, whole or partial, from its record.
  void DrawEllipse(const DxfRecord& record);
  // A SPLINE from its control points, knots and weights, or from its fit
  // points alone; false when its counts do not fit together.
  bool DrawSpline(const DxfRecord& record);
  // The curve through vertices, leaving along the first segment and
  // arriving along the last; false when they make none (all in one place).
  bool DrawCurveThrough(const std::vector<DxfPoint>& vertices);
  // A HATCH: its boundary paths as lines, a solid fill as fills, a pattern
  // as its lines clipped to the boundary, asking mayGoOn after each line
  // family and ending when it says no. False when the groups make no hatch.
  bool DrawHatch(const DxfRecord& record, const std::function<bool()>& mayGoOn);

 private:
  bool SplineFits(std::int64_t degree) const;
  bool DrawSplineCurve(std::int64_t degree);
  void SplineSpan(int degree, double low, double high, const DxfPoint& from, const DxfPoint& to,
                  int depth, std::size_t* segmentCount);
  bool AddHatchEdge(const std::vector<DxfGroup>& groups, std::int64_t type, std::size_t* at,
                    DxfLoop* loop);
  template <typename RealOf>
  bool HatchSplineFitPoints(const std::vector<DxfGroup>& groups, std::size_t* at, bool periodic,
                            const RealOf& real);
  void DrawPatternLines(double angle, const DxfPoint& base, const DxfPoint& offset,
                        const DxfDashes& dashes);

  DrawingPath& path_;
  // The spline being drawn.
  std::vector<DxfPoint> points_;
  std::vector<DxfPoint> fitPoints_;
  std::vector<double> knots_;
  std::vector<double> weights_;
  // The hatch being drawn: its boundary paths, a polyline path's vertices,
  // and where a pattern line crosses the boundary.
  std::vector<DxfLoop> loops_;
  std::vector<DxfVertex> loopVertices_;
  std::vector<double> crossings_;
};
