// SPDX-License-Identifier: MIT
// Polylines drawn from their vertices: bulge arcs, wide segments filled
// inside their outline, polyface meshes and vertex grids; solids and faces.
#include "dxf/entity_polylines.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr std::int64_t kPolylineClosed = 1;

// Whether a and b are one point but for the rounding of their coordinates.
bool SamePoint(const DxfPoint& a, const DxfPoint& b) {
  const double scale = std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y);
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) <= scale * 1e-12;
}

// The end (0 start, 1 end) of the side own moved to where it crosses the
// line through other. It stays where it is when the two are all but
// parallel (within pi/100 either way), where a mitre would reach beyond
// reason, and when the crossing lies beyond the side's other end, where
// the side would turn back on itself.
DxfPoint MitrePoint(const DxfPoint own[2], const DxfPoint other[2], std::size_t end) {
  const double ax = own[1].x - own[0].x;
  const double ay = own[1].y - own[0].y;
  const double bx = other[1].x - other[0].x;
  const double by = other[1].y - other[0].y;
  const double cross = ax * by - ay * bx;
  const double lengths = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
  if (!(std::fabs(cross) > std::sin(kPi / 100.0) * lengths)) return own[end];
  const double t = ((other[0].x - own[0].x) * by - (other[0].y - own[0].y) * bx) / cross;
  if (end == 1 ? !(t > 0.0) : !(t < 1.0)) return own[end];
  return {own[0].x + ax * t, own[0].y + ay * t, own[end].z};
}

}  // namespace

DxfPolylineDrawing::DxfPolylineDrawing(DrawingPath& path) : path_(path) {}

// The vertices as read, then drawn: lines and bulge arcs, wide segments as
// fills inside the outline of each run of them.
void DxfPolylineDrawing::DrawVertices(bool closed) {
  const std::size_t count = vertices_.size();
  if (count == 0) return;
  if (count == 1) return path_.Dot(vertices_[0].point);
  const std::size_t segmentCount = closed ? count : count - 1;
  const auto wide = [&](std::size_t index) {
    return vertices_[index].startWidth > 0.0 || vertices_[index].endWidth > 0.0;
  };
  // A closed polyline's run of wide segments may pass its first vertex: the
  // drawing starts after a thin segment so that no run is cut in two.
  std::size_t start = 0;
  bool wideAllRound = closed;
  for (std::size_t index = 0; closed && index < segmentCount; ++index) {
    if (wide(index)) continue;
    start = (index + 1) % segmentCount;
    wideAllRound = false;
    break;
  }
  leftSide_.clear();
  rightSide_.clear();
  bool joined = false;
  for (std::size_t step = 0; step < segmentCount; ++step) {
    const std::size_t index = (start + step) % segmentCount;
    const DxfVertex& from = vertices_[index];
    const DxfVertex& to = vertices_[(index + 1) % count];
    if (wide(index)) {
      AddWideSegment(index, closed);
      joined = false;
      continue;
    }
    DrawWideOutline(false);
    if (!joined) path_.MoveTo(from.point);
    joined = true;
    const BulgeArc arc = ArcOfBulge(from.point, to.point, from.bulge);
    if (arc.radius > 0.0) {
      path_.Arc(arc.center, arc.radius, arc.startAngle, arc.sweep, true, &to.point);
    } else {
      path_.LineTo(to.point);
    }
  }
  DrawWideOutline(wideAllRound);
}

// The outline of the run of wide segments gathered, then a new run: each
// side once, so that readers that skip fills show the shape and no line
// across it. A closed polyline wide all round is two rings; any other run
// is its left side forward, its end, its right side back and its start.
void DxfPolylineDrawing::DrawWideOutline(bool rings) {
  if (leftSide_.empty()) return;
  const auto through = [&](const std::vector<DxfPoint>& side, bool forward) {
    const std::size_t last = side.size() - 1;
    for (std::size_t step = 1; step <= last; ++step) {
      path_.LineTo(side[forward ? step : last - step]);
    }
  };
  if (rings) {
    CloseSide(&leftSide_);
    CloseSide(&rightSide_);
    path_.MoveTo(leftSide_[0]);
    through(leftSide_, true);
    path_.MoveTo(rightSide_[0]);
    through(rightSide_, true);
  } else {
    path_.MoveTo(leftSide_[0]);
    through(leftSide_, true);
    path_.LineTo(rightSide_.back());
    through(rightSide_, false);
    path_.LineTo(leftSide_[0]);
  }
  leftSide_.clear();
  rightSide_.clear();
}

// The segment from vertex index to the next: the one before it or after
// it (step -1 or 1) if the polyline has one there.
std::optional<std::size_t> DxfPolylineDrawing::Neighbour(std::size_t index, int step,
                                                         bool closed) const {
  const std::size_t segmentCount = closed ? vertices_.size() : vertices_.size() - 1;
  if (step < 0) {
    if (index > 0) return index - 1;
    return closed ? std::optional<std::size_t>(segmentCount - 1) : std::nullopt;
  }
  if (index + 1 < segmentCount) return index + 1;
  return closed ? std::optional<std::size_t>(0) : std::nullopt;
}

// The left and right sides of the straight segment from vertex index, each
// from its start to its end; false for an arc or a segment of no length.
bool DxfPolylineDrawing::StraightSides(std::size_t index, DxfPoint* left,
                                       DxfPoint* right) const {
  const DxfVertex& from = vertices_[index];
  const DxfVertex& to = vertices_[(index + 1) % vertices_.size()];
  const double dx = to.point.x - from.point.x;
  const double dy = to.point.y - from.point.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (from.bulge != 0.0 || !(length > 0.0)) return false;
  const double nx = -dy / length;
  const double ny = dx / length;
  const auto side = [&](const DxfPoint& at, double width, double sign) {
    return DxfPoint{at.x + sign * nx * width / 2.0, at.y + sign * ny * width / 2.0, at.z};
  };
  left[0] = side(from.point, from.startWidth, 1.0);
  left[1] = side(to.point, from.endWidth, 1.0);
  right[0] = side(from.point, from.startWidth, -1.0);
  right[1] = side(to.point, from.endWidth, -1.0);
  return true;
}

// Straight segments meet in a mitre: the sides of the one from vertex
// index (left and right, each from its start to its end) run on to where
// they cross the sides of a straight neighbour, so that no notch opens on
// the outside of the bend.
void DxfPolylineDrawing::MitreJoints(std::size_t index, bool closed, DxfPoint* left,
                                     DxfPoint* right) const {
  const DxfPoint ownLeft[2] = {left[0], left[1]};
  const DxfPoint ownRight[2] = {right[0], right[1]};
  for (const int step : {-1, 1}) {
    const std::optional<std::size_t> neighbour = Neighbour(index, step, closed);
    DxfPoint otherLeft[2];
    DxfPoint otherRight[2];
    if (!neighbour || !StraightSides(*neighbour, otherLeft, otherRight)) continue;
    const std::size_t end = step < 0 ? 0 : 1;
    left[end] = MitrePoint(ownLeft, otherLeft, end);
    right[end] = MitrePoint(ownRight, otherRight, end);
  }
}

// A segment with widths: each chord of it a filled quadrilateral, its sides
// added to the run's. Where the sides do not meet the run's last ones (a
// square joint), a triangle from the vertex fills the notch that the
// outline's step from one to the other closes.
void DxfPolylineDrawing::AddWideSegment(std::size_t segment, bool closed) {
  const DxfVertex& from = vertices_[segment];
  const DxfVertex& to = vertices_[(segment + 1) % vertices_.size()];
  const BulgeArc arc = ArcOfBulge(from.point, to.point, from.bulge);
  const double dx = to.point.x - from.point.x;
  const double dy = to.point.y - from.point.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0)) return;
  const std::size_t count =
      arc.radius > 0.0 ? ArcSegmentCount(arc.radius, arc.sweep, path_.Tolerance(arc.radius))
                       : 1;
  const auto along = [&](std::size_t index) {
    if (arc.radius <= 0.0) return index == 0 ? from.point : to.point;
    const double angle =
        arc.startAngle + arc.sweep * static_cast<double>(index) / static_cast<double>(count);
    return DxfPoint{arc.center.x + arc.radius * std::cos(angle),
                    arc.center.y + arc.radius * std::sin(angle), from.point.z};
  };
  // Each point's two sides: across the chord for a line, along the radius
  // for an arc, left of the way the segment runs on either.
  leftPoints_.clear();
  rightPoints_.clear();
  for (std::size_t index = 0; index <= count; ++index) {
    const DxfPoint at = along(index);
    const double share = static_cast<double>(index) / static_cast<double>(count);
    const double half = (from.startWidth + (from.endWidth - from.startWidth) * share) / 2.0;
    double nx = -dy / length;
    double ny = dx / length;
    if (arc.radius > 0.0) {
      const double inward = arc.sweep > 0.0 ? -1.0 : 1.0;
      nx = inward * (at.x - arc.center.x) / arc.radius;
      ny = inward * (at.y - arc.center.y) / arc.radius;
    }
    leftPoints_.push_back({at.x + nx * half, at.y + ny * half, at.z});
    rightPoints_.push_back({at.x - nx * half, at.y - ny * half, at.z});
  }
  if (arc.radius <= 0.0) MitreJoints(segment, closed, leftPoints_.data(), rightPoints_.data());
  for (std::size_t index = 0; index < count; ++index) {
    const DxfPoint quad[4] = {leftPoints_[index], leftPoints_[index + 1],
                              rightPoints_[index + 1], rightPoints_[index]};
    path_.Fill(quad, 4);
  }
  AddToSide(from.point, leftPoints_, &leftSide_);
  AddToSide(from.point, rightPoints_, &rightSide_);
}

// A ring's side back at its start, across the first vertex as at any other.
void DxfPolylineDrawing::CloseSide(std::vector<DxfPoint>* side) {
  const DxfPoint start = side->front();
  if (SamePoint(side->back(), start)) {
    side->back() = start;
  } else {
    AddToSide(vertices_[0].point, {start}, side);
  }
}

// A segment's side (from its start at vertex) on from the run's side, each
// point once: a side that shrinks to a point (the inside of a dot) draws
// nothing.
void DxfPolylineDrawing::AddToSide(const DxfPoint& vertex, const std::vector<DxfPoint>& own,
                                   std::vector<DxfPoint>* side) {
  if (!side->empty() && !SamePoint(side->back(), own[0])) {
    const DxfPoint notch[3] = {vertex, side->back(), own[0]};
    path_.Fill(notch, 3);
  }
  for (const DxfPoint& point : own) {
    if (side->empty() || !SamePoint(side->back(), point)) side->push_back(point);
  }
}

void DxfPolylineDrawing::DrawLightPolyline(const DxfRecord& record) {
  vertices_.clear();
  const double elevation = record.Real(38, 0.0);
  const double constantWidth = record.Real(43, 0.0);
  for (const DxfGroup& group : record.Groups()) {
    if (group.code == 10) {
      DxfVertex vertex;
      vertex.point = {group.real, 0.0, elevation};
      vertex.startWidth = vertex.endWidth = constantWidth;
      vertices_.push_back(vertex);
    } else if (!vertices_.empty()) {
      DxfVertex& vertex = vertices_.back();
      if (group.code == 20) vertex.point.y = group.real;
      if (group.code == 40) vertex.startWidth = group.real;
      if (group.code == 41) vertex.endWidth = group.real;
      if (group.code == 42) vertex.bulge = group.real;
    }
  }
  DrawVertices((record.Integer(70, 0) & kPolylineClosed) != 0);
}

// A polyface mesh: each face record names up to four vertices (from 1; a
// negative index hides the edge that starts there).
void DxfPolylineDrawing::DrawFaces(const std::vector<DxfVertex>& faces) {
  for (const DxfVertex& face : faces) {
    const std::int64_t indexes[4] = {static_cast<std::int64_t>(face.point.x),
                                     static_cast<std::int64_t>(face.point.y),
                                     static_cast<std::int64_t>(face.point.z),
                                     static_cast<std::int64_t>(face.bulge)};
    std::size_t cornerCount = 0;
    while (cornerCount < 4 && indexes[cornerCount] != 0) ++cornerCount;
    for (std::size_t corner = 0; corner < cornerCount; ++corner) {
      const std::int64_t from = indexes[corner];
      const std::int64_t to = std::llabs(indexes[(corner + 1) % cornerCount]);
      if (from < 0 || from > static_cast<std::int64_t>(vertices_.size()) ||
          to > static_cast<std::int64_t>(vertices_.size())) {
        continue;
      }
      path_.MoveTo(vertices_[static_cast<std::size_t>(from - 1)].point);
      path_.LineTo(vertices_[static_cast<std::size_t>(to - 1)].point);
    }
  }
}

void DxfPolylineDrawing::DrawMesh(std::int64_t columns, std::int64_t rows, bool closedM,
                                  bool closedN) {
  const auto vertexCount = static_cast<std::int64_t>(vertices_.size());
  if (columns > vertexCount || rows > vertexCount || columns * rows > vertexCount) return;
  const auto at = [&](std::int64_t m, std::int64_t n) {
    return vertices_[static_cast<std::size_t>(m * rows + n)].point;
  };
  for (std::int64_t m = 0; m < columns; ++m) {
    path_.MoveTo(at(m, 0));
    for (std::int64_t n = 1; n < rows; ++n) path_.LineTo(at(m, n));
    if (closedN && rows > 1) path_.LineTo(at(m, 0));
  }
  for (std::int64_t n = 0; n < rows; ++n) {
    path_.MoveTo(at(0, n));
    for (std::int64_t m = 1; m < columns; ++m) path_.LineTo(at(m, n));
    if (closedM && columns > 1) path_.LineTo(at(0, n));
  }
}

// Corners 1, 2, 4, 3 of DXF's order make the outline; a triangle repeats its third.
void DxfPolylineDrawing::DrawSolid(const DxfRecord& record) {
  const DxfPoint c1 = record.Point(10);
  const DxfPoint c2 = record.Point(11);
  const DxfPoint c3 = record.Point(12);
  const DxfPoint c4 = record.Point(13, c3);
  DxfPoint outline[4] = {c1, c2, c4, c3};
  const bool triangle = c3.x == c4.x && c3.y == c4.y && c3.z == c4.z;
  const std::size_t count = triangle ? 3 : 4;
  if (triangle) outline[2] = c3;
  DrawFilled(outline, count);
}

// A filled polygon with its edges, which readers that skip fills still show.
void DxfPolylineDrawing::DrawFilled(const DxfPoint* outline, std::size_t count) {
  path_.Fill(outline, count);
  path_.MoveTo(outline[0]);
  for (std::size_t index = 1; index <= count; ++index) path_.LineTo(outline[index % count]);
}

// Only the visible edges: bit n of flag 70 hides edge n + 1.
void DxfPolylineDrawing::DrawFace(const DxfRecord& record) {
  const DxfPoint corners[4] = {record.Point(10), record.Point(11), record.Point(12),
                               record.Point(13, record.Point(12))};
  const std::int64_t hidden = record.Integer(70, 0);
  for (std::size_t edge = 0; edge < 4; ++edge) {
    if (hidden & (std::int64_t{1} << edge)) continue;
    const DxfPoint& from = corners[edge];
    const DxfPoint& to = corners[(edge + 1) % 4];
    if (from.x == to.x && from.y == to.y && from.z == to.z) continue;
    path_.MoveTo(from);
    path_.LineTo(to);
  }
}

// The polyline path of vertices (bulges flattened) as a loop.
void DxfLoopOfVertices(const std::vector<DxfVertex>& vertices, const DrawingPath& path,
                       DxfLoop* loop) {
  for (std::size_t index = 0; index < vertices.size(); ++index) {
    const DxfVertex& from = vertices[index];
    const DxfVertex& to = vertices[(index + 1) % vertices.size()];
    loop->push_back(from.point);
    const BulgeArc arc = ArcOfBulge(from.point, to.point, from.bulge);
    if (!(arc.radius > 0.0)) continue;
    const std::size_t count =
        ArcSegmentCount(arc.radius, arc.sweep, path.Tolerance(arc.radius));
    for (std::size_t step = 1; step < count; ++step) {
      const double angle =
          arc.startAngle + arc.sweep * static_cast<double>(step) / static_cast<double>(count);
      loop->push_back({arc.center.x + arc.radius * std::cos(angle),
                       arc.center.y + arc.radius * std::sin(angle), 0.0});
    }
  }
}
