// SPDX-License-Identifier: MIT
// Curves drawn from their groups: ellipses, splines, and hatches with their
// boundary paths, solid fills and pattern lines.
#include "dxf/entity_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dxf/entity_polylines.h"

namespace {

constexpr std::int64_t kSplineClosed = 1;
constexpr std::int64_t kHatchSolid = 1;

double Distance(const DxfPoint& a, const DxfPoint& b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                   (b.z - a.z) * (b.z - a.z));
}

}  // namespace

double DxfSweep(double start, double end) {
  double sweep = std::fmod(end - start, 2.0 * kPi);
  if (sweep <= 0.0) sweep += 2.0 * kPi;
  return sweep;
}

DxfCurveDrawing::DxfCurveDrawing(DrawingPath& path) : path_(path) {}

void DxfCurveDrawing::DrawEllipse(const DxfRecord& record) {
  const DxfPoint center = record.Point(10);
  const DxfPoint major = record.Point(11);
  const DxfPoint normal = record.Extrusion();
  const double ratio = record.Real(40, 1.0);
  const double normalLength =
      std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
  if (!(normalLength > 0.0)) return;
  const DxfPoint minor = {(normal.y * major.z - normal.z * major.y) / normalLength * ratio,
                          (normal.z * major.x - normal.x * major.z) / normalLength * ratio,
                          (normal.x * major.y - normal.y * major.x) / normalLength * ratio};
  const double start = record.Real(41, 0.0);
  const double sweep = DxfSweep(start, record.Real(42, 2.0 * kPi));
  const double radius = std::sqrt(major.x * major.x + major.y * major.y + major.z * major.z);
  const std::size_t count = ArcSegmentCount(radius, sweep, path_.Tolerance(radius));
  for (std::size_t index = 0; index <= count; ++index) {
    const double t = start + sweep * static_cast<double>(index) / static_cast<double>(count);
    const double c = std::cos(t);
    const double s = std::sin(t);
    const DxfPoint point = {center.x + major.x * c + minor.x * s,
                            center.y + major.y * c + minor.y * s,
                            center.z + major.z * c + minor.z * s};
    if (index == 0) {
      path_.MoveTo(point);
    } else {
      path_.LineTo(point);
    }
  }
}

// A spline path: the curve through the vertices, leaving along the first
// segment and arriving along the last; false when the vertices make none
// (all in one place).
bool DxfCurveDrawing::DrawCurveThrough(const std::vector<DxfPoint>& vertices) {
  const std::size_t last = vertices.size() - 1;
  const auto direction = [](const DxfPoint& from, const DxfPoint& to) {
    return DxfPoint{to.x - from.x, to.y - from.y, to.z - from.z};
  };
  const DxfPoint startTangent =
      direction(vertices[0], vertices[std::min<std::size_t>(1, last)]);
  const DxfPoint endTangent = direction(vertices[last > 0 ? last - 1 : 0], vertices[last]);
  if (!InterpolateSpline(vertices, startTangent, endTangent, false, &points_, &knots_)) {
    return false;
  }
  weights_.clear();
  return DrawSplineCurve(kFitSplineDegree);
}

// Whether the control points, knots and weights read last make a spline of
// the degree: the counts fit together and the knots never fall.
bool DxfCurveDrawing::SplineFits(std::int64_t degree) const {
  return degree >= 1 && degree <= kMostSplineDegree &&
         points_.size() >= static_cast<std::size_t>(degree) + 1 &&
         knots_.size() == points_.size() + static_cast<std::size_t>(degree) + 1 &&
         (weights_.empty() || weights_.size() == points_.size()) &&
         std::is_sorted(knots_.begin(), knots_.end());
}

// False when the spline's counts do not fit together.
bool DxfCurveDrawing::DrawSpline(const DxfRecord& record) {
  std::int64_t degree = record.Integer(71, 3);
  record.CollectPoints(10, &points_);
  record.CollectPoints(11, &fitPoints_);
  record.CollectReals(40, &knots_);
  record.CollectReals(41, &weights_);
  if (points_.empty() && fitPoints_.size() >= 2) {
    // Fit points alone: the curve through them, whose control points the
    // drawing leaves to its reader.
    const bool closed = (record.Integer(70, 0) & kSplineClosed) != 0;
    if (!InterpolateSpline(fitPoints_, record.Point(12), record.Point(13), closed, &points_,
                           &knots_)) {
      // Points all in one place, or beyond what a double can span: their
      // polyline, which shows where they are.
      path_.MoveTo(fitPoints_[0]);
      for (std::size_t index = 1; index < fitPoints_.size(); ++index)
        path_.LineTo(fitPoints_[index]);
      if (closed) path_.LineTo(fitPoints_[0]);
      return true;
    }
    degree = kFitSplineDegree;
    weights_.clear();
  }
  return DrawSplineCurve(degree);
}

// The B-spline of points, knots and weights, over its knots' whole span;
// false when their counts do not fit together.
bool DxfCurveDrawing::DrawSplineCurve(std::int64_t degree) {
  if (!SplineFits(degree)) return false;
  const int order = static_cast<int>(degree);
  const double first = knots_[static_cast<std::size_t>(degree)];
  const double last = knots_[points_.size()];
  if (!(last > first)) return false;
  path_.MoveTo(SplinePoint(order, points_, knots_, weights_, first));
  std::size_t segmentCount = 0;
  for (std::size_t span = static_cast<std::size_t>(degree); span < points_.size(); ++span) {
    const double low = knots_[span];
    const double high = knots_[span + 1];
    if (!(high > low)) continue;
    SplineSpan(order, low, high, SplinePoint(order, points_, knots_, weights_, low),
               SplinePoint(order, points_, knots_, weights_, high), 0, &segmentCount);
  }
  return true;
}

// Halves a piece of the spline until its middle lies within the tolerance
// of its chord, at least twice so that no wave hides between samples.
void DxfCurveDrawing::SplineSpan(int degree, double low, double high, const DxfPoint& from,
                                 const DxfPoint& to, int depth, std::size_t* segmentCount) {
  const double middle = (low + high) / 2.0;
  const DxfPoint mid = SplinePoint(degree, points_, knots_, weights_, middle);
  const double ex = mid.x - (from.x + to.x) / 2.0;
  const double ey = mid.y - (from.y + to.y) / 2.0;
  const double ez = mid.z - (from.z + to.z) / 2.0;
  const double deviation = std::sqrt(ex * ex + ey * ey + ez * ez);
  constexpr int kLeastDepth = 3;
  constexpr int kMostDepth = 14;
  if (depth < kMostDepth && *segmentCount < kMostCurveSegments &&
      (depth < kLeastDepth || deviation > path_.Tolerance(Distance(from, to)) / 2.0)) {
    SplineSpan(degree, low, middle, from, mid, depth + 1, segmentCount);
    SplineSpan(degree, middle, high, mid, to, depth + 1, segmentCount);
    return;
  }
  path_.LineTo(to);
  ++*segmentCount;
}

// HATCH: its boundary paths read in order (polylines with bulges; lines,
// arcs, elliptic arcs and splines), drawn as lines; a solid fill as filled
// trapezoids, a pattern as its lines clipped to the boundary. False when
// the groups do not make a hatch.
bool DxfCurveDrawing::DrawHatch(const DxfRecord& record, const std::function<bool()>& mayGoOn) {
  const std::vector<DxfGroup>& groups = record.Groups();
  std::size_t at = 0;
  const auto next = [&](int code) -> const DxfGroup* {
    while (at < groups.size() && groups[at].code != code) ++at;
    return at < groups.size() ? &groups[at++] : nullptr;
  };
  // The value of code if it comes next among the groups of this item.
  const auto value = [&](int code, double fallback) {
    if (at < groups.size() && groups[at].code == code) return groups[at++].real;
    return fallback;
  };
  const bool solid = (record.Integer(70, 0) & kHatchSolid) != 0;
  const DxfGroup* pathCount = next(91);
  if (!pathCount || pathCount->integer < 0) return false;
  loops_.clear();
  for (std::int64_t pathIndex = 0; pathIndex < pathCount->integer; ++pathIndex) {
    const DxfGroup* type = next(92);
    if (!type) return false;
    loops_.emplace_back();
    DxfLoop& loop = loops_.back();
    if (type->integer & 2) {
      const DxfGroup* hasBulge = next(72);
      const DxfGroup* count = next(93);
      if (!hasBulge || !count || count->integer < 0) return false;
      loopVertices_.clear();
      for (std::int64_t index = 0; index < count->integer; ++index) {
        DxfVertex vertex;
        if (!next(10)) return false;
        vertex.point.x = groups[at - 1].real;
        vertex.point.y = value(20, 0.0);
        if (hasBulge->integer) vertex.bulge = value(42, 0.0);
        loopVertices_.push_back(vertex);
      }
      DxfLoopOfVertices(loopVertices_, path_, &loop);
      continue;
    }
    const DxfGroup* edgeCount = next(93);
    if (!edgeCount || edgeCount->integer < 0) return false;
    for (std::int64_t edge = 0; edge < edgeCount->integer; ++edge) {
      const DxfGroup* edgeType = next(72);
      if (!edgeType || !AddHatchEdge(groups, edgeType->integer, &at, &loop)) return false;
    }
  }
  for (const DxfLoop& loop : loops_) {
    if (loop.empty()) continue;
    path_.MoveTo(loop[0]);
    for (std::size_t index = 1; index < loop.size(); ++index) path_.LineTo(loop[index]);
    path_.LineTo(loop[0]);
  }
  if (solid) {
    path_.FillLoops(loops_);
    return true;
  }
  const DxfGroup* lineCount = next(78);
  if (!lineCount) return true;
  for (std::int64_t line = 0; line < lineCount->integer; ++line) {
    const DxfGroup* angle = next(53);
    if (!angle) return false;
    const double baseX = value(43, 0.0);
    const double baseY = value(44, 0.0);
    const double offsetX = value(45, 0.0);
    const double offsetY = value(46, 0.0);
    const std::size_t dashCount = static_cast<std::size_t>(std::max<std::int64_t>(
        at < groups.size() && groups[at].code == 79 ? groups[at++].integer : 0, 0));
    DxfDashes dashes;
    for (std::size_t dash = 0; dash < dashCount && at < groups.size() && groups[at].code == 49;
         ++dash) {
      dashes.lengths.push_back(groups[at].real);
      dashes.patternLength += std::fabs(groups[at++].real);
    }
    DrawPatternLines(angle->real * kRadiansPerDegree, {baseX, baseY, 0.0},
                     {offsetX, offsetY, 0.0}, dashes);
    if (!mayGoOn()) return true;
  }
  return true;
}

// One edge of a hatch's boundary path after its type, read from *at.
bool DxfCurveDrawing::AddHatchEdge(const std::vector<DxfGroup>& groups, std::int64_t type,
                                   std::size_t* at, DxfLoop* loop) {
  const auto real = [&](int code) {
    while (*at < groups.size() && groups[*at].code != code && groups[*at].code != 72 &&
           groups[*at].code != 92) {
      ++*at;
    }
    return *at < groups.size() && groups[*at].code == code ? groups[(*at)++].real : 0.0;
  };
  const auto integer = [&](int code, std::int64_t fallback) {
    if (*at < groups.size() && groups[*at].code == code) return groups[(*at)++].integer;
    return fallback;
  };
  const auto add = [&](const DxfPoint& point) {
    if (loop->empty() || loop->back().x != point.x || loop->back().y != point.y) {
      loop->push_back(point);
    }
  };
  if (type == 1) {
    const DxfPoint from = {real(10), real(20), 0.0};
    const DxfPoint to = {real(11), real(21), 0.0};
    add(from);
    add(to);
    return true;
  }
  if (type == 2 || type == 3) {
    const DxfPoint center = {real(10), real(20), 0.0};
    DxfPoint major;
    double ratio = 1.0;
    if (type == 2) {
      major.x = real(40);
    } else {
      major.x = real(11);
      major.y = real(21);
      ratio = real(40);
    }
    double start = real(50) * kRadiansPerDegree;
    double end = real(51) * kRadiansPerDegree;
    const bool counterClockwise = integer(73, 1) != 0;
    if (!counterClockwise) {
      // Angles of a clockwise edge are measured clockwise.
      start = -start;
      end = -end;
    }
    const double sweep = counterClockwise ? DxfSweep(start, end) : -DxfSweep(end, start);
    const double radius = std::sqrt(major.x * major.x + major.y * major.y);
    const std::size_t count = ArcSegmentCount(radius, sweep, path_.Tolerance(radius));
    const double minorX = -major.y * ratio;
    const double minorY = major.x * ratio;
    for (std::size_t index = 0; index <= count; ++index) {
      const double t = start + sweep * static_cast<double>(index) / static_cast<double>(count);
      add({center.x + major.x * std::cos(t) + minorX * std::sin(t),
           center.y + major.y * std::cos(t) + minorY * std::sin(t), 0.0});
    }
    return true;
  }
  if (type == 4) {
    std::int64_t degree = integer(94, 3);
    integer(73, 0);
    const bool periodic = integer(74, 0) != 0;
    const std::int64_t knotCount = integer(95, 0);
    const std::int64_t controlCount = integer(96, 0);
    if (knotCount < 0 || controlCount < 0 ||
        knotCount > static_cast<std::int64_t>(groups.size()) ||
        controlCount > static_cast<std::int64_t>(groups.size())) {
      return false;
    }
    knots_.clear();
    for (std::int64_t index = 0; index < knotCount; ++index) knots_.push_back(real(40));
    points_.clear();
    weights_.clear();
    for (std::int64_t index = 0; index < controlCount; ++index) {
      const double x = real(10);
      points_.push_back({x, real(20), 0.0});
      if (*at < groups.size() && groups[*at].code == 42)
        weights_.push_back(groups[(*at)++].real);
    }
    if (points_.empty()) {
      if (!HatchSplineFitPoints(groups, at, periodic, real)) return false;
      degree = kFitSplineDegree;
    }
    if (!SplineFits(degree)) return false;
    const int order = static_cast<int>(degree);
    const double first = knots_[static_cast<std::size_t>(degree)];
    const double last = knots_[points_.size()];
    const std::size_t samples = std::min<std::size_t>(kMostCurveSegments, 16 * points_.size());
    for (std::size_t index = 0; index <= samples; ++index) {
      const double t =
          first + (last - first) * static_cast<double>(index) / static_cast<double>(samples);
      add(SplinePoint(order, points_, knots_, weights_, t));
    }
    return true;
  }
  return false;
}

// A hatch's spline edge given by fit points alone (groups 97, 11/21, and
// the end tangents 12/22, 13/23 when given after them): its control
// points and knots into points and knots. False when they make no curve.
template <typename RealOf>
bool DxfCurveDrawing::HatchSplineFitPoints(const std::vector<DxfGroup>& groups, std::size_t* at,
                                           bool periodic, const RealOf& real) {
  if (!(*at < groups.size() && groups[*at].code == 97)) return false;
  const std::int64_t fitCount = groups[(*at)++].integer;
  if (fitCount < 2 || fitCount > static_cast<std::int64_t>(groups.size())) return false;
  fitPoints_.clear();
  for (std::int64_t index = 0; index < fitCount; ++index) {
    const double x = real(11);
    fitPoints_.push_back({x, real(21), 0.0});
  }
  const auto tangent = [&](int code) {
    DxfPoint direction;
    if (*at < groups.size() && groups[*at].code == code) {
      direction.x = real(code);
      direction.y = real(code + 10);
    }
    return direction;
  };
  const DxfPoint startTangent = tangent(12);
  const DxfPoint endTangent = tangent(13);
  weights_.clear();
  return InterpolateSpline(fitPoints_, startTangent, endTangent, periodic, &points_, &knots_);
}

// One family of a pattern: lines at angle through base and every offset
// from it, each clipped to the boundary and dashed.
void DxfCurveDrawing::DrawPatternLines(double angle, const DxfPoint& base,
                                       const DxfPoint& offset, const DxfDashes& dashes) {
  const DxfPoint direction = {std::cos(angle), std::sin(angle), 0.0};
  // How far apart the lines stand across their direction.
  const double across = -direction.y * offset.x + direction.x * offset.y;
  if (!(std::fabs(across) > path_.Tolerance(0.0))) return;
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -std::numeric_limits<double>::infinity();
  for (const DxfLoop& loop : loops_) {
    for (const DxfPoint& point : loop) {
      const double distance =
          -direction.y * (point.x - base.x) + direction.x * (point.y - base.y);
      lowest = std::min(lowest, distance);
      highest = std::max(highest, distance);
    }
  }
  if (!(highest >= lowest)) return;
  const double first = std::ceil(lowest / across);
  const double last = std::floor(highest / across);
  const double from = std::min(first, last);
  const double to = std::max(first, last);
  // More lines than any screen has pixels draw nothing but grey; so far
  // from the base, one more line would not change the count.
  constexpr double kMostPatternLines = 65536.0;
  constexpr double kMostLineNumber = 4503599627370496.0;  // 2^52
  if (!(to - from <= kMostPatternLines) || !(std::fabs(from) < kMostLineNumber) ||
      !(std::fabs(to) < kMostLineNumber)) {
    return;
  }
  for (double k = from; k <= to; k += 1.0) {
    const DxfPoint origin = {base.x + offset.x * k, base.y + offset.y * k, 0.0};
    LoopCrossings(loops_, origin, direction, &crossings_);
    for (std::size_t index = 0; index + 1 < crossings_.size(); index += 2) {
      path_.PatternLine(origin, direction, crossings_[index], crossings_[index + 1],
                        dashes.lengths.empty() ? nullptr : &dashes);
    }
  }
}
