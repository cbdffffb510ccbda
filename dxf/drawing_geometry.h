// SPDX-License-Identifier: MIT
// Drawing geometry: points, the transforms of blocks and extrusion
// directions, curves flattened within a tolerance, linetype dashes, and the
// pen that takes the result as lines and filled polygons seen from above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DxfPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// An affine map of space: rows of a 3 x 4 matrix, the last column the move.
class DxfTransform {
 public:
  // The identity.
  DxfTransform();

  static DxfTransform Translation(const DxfPoint& by);
  static DxfTransform Scaling(double x, double y, double z);
  // A linear map of the plane: x' = xx x + xy y, y' = yx x + yy y.
  static DxfTransform Plane(double xx, double xy, double yx, double yy);
  // A turn about the Z axis by angle radians, counter-clockwise seen from above.
  static DxfTransform RotationZ(double angle);
  // From the object coordinate system of an extrusion direction to the world,
  // by the arbitrary-axis rule; the identity for (0, 0, 1) and for a direction
  // of zero length.
  static DxfTransform FromObjectSystem(const DxfPoint& extrusion);

  DxfPoint Apply(const DxfPoint& point) const;
  // This map followed by outer.
  DxfTransform Then(const DxfTransform& outer) const;
  // The largest factor by which the map stretches a length seen from above
  // (never below a tiny positive value): a tolerance in the world divided by
  // it is one in the map's own units.
  double LargestStretch() const;
  // True when the map turns the plane over seen from above (a mirrored block).
  bool Mirrors() const;
  // The map's linear part: how far the world's row (0 X, 1 Y) moves for a
  // step along the map's own column (0 X, 1 Y, 2 Z).
  double Linear(int row, int column) const { return m_[row][column]; }

 private:
  double m_[3][4];
};

// Drawings give angles in degrees; the geometry turns by radians.
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;

// A colour given as red, green and blue (0xRRGGBB) instead of a number.
constexpr int kTrueColorFlag = 1 << 24;

// Where the drawing goes, seen from above: lines and filled polygons in the
// world's X and Y, each in a colour number 1-255 or kTrueColorFlag | 0xRRGGBB.
class DrawingPen {
 public:
  virtual void Line(double x0, double y0, double x1, double y1, int color) = 0;
  // A filled polygon of count vertices (3 or more), valid during the call.
  virtual void Fill(const DxfPoint* vertices, std::size_t count, int color) = 0;

 protected:
  DrawingPen() = default;
  DrawingPen(const DrawingPen&) = default;
  DrawingPen& operator=(const DrawingPen&) = default;
  ~DrawingPen() = default;
};

// A linetype's dashes in drawing units: positive a dash, negative a gap, 0 a dot.
struct DxfDashes {
  std::vector<double> lengths;
  double patternLength = 0.0;
};

// The most segments one curve becomes, whatever its size against the tolerance.
constexpr std::size_t kMostCurveSegments = 1 << 14;

// Segments that an arc of radius and sweep (radians, either sign) needs so
// that no point of it lies further than tolerance from its chords; 1 at least.
std::size_t ArcSegmentCount(double radius, double sweep, double tolerance);

// The point of a bulge arc between a and b (DXF's bulge: the tangent of a
// quarter of the sweep, positive counter-clockwise): its centre, radius and
// the sweep from a. A bulge of 0 gives radius 0.
struct BulgeArc {
  DxfPoint center;
  double radius = 0.0;
  double startAngle = 0.0;
  double sweep = 0.0;
};
BulgeArc ArcOfBulge(const DxfPoint& a, const DxfPoint& b, double bulge);

// The highest spline degree evaluated.
constexpr int kMostSplineDegree = 15;

// The point at parameter t of the B-spline of degree with control points and
// knots (weights empty or one per control point); degree at most
// kMostSplineDegree, knots numbering controls + degree + 1 and t lie in their span.
DxfPoint SplinePoint(int degree, const std::vector<DxfPoint>& controls,
                     const std::vector<double>& knots, const std::vector<double>& weights,
                     double t);

// The degree of every spline given by fit points alone, whatever degree it states.
constexpr int kFitSplineDegree = 3;

// The control points and knots (degree kFitSplineDegree) of the spline that
// passes through fit points in order, as CAD programs draw a spline given by
// fit points alone: knots by chord length, the ends along startTangent and
// endTangent, or where one has no length, along the direction that the
// points near that end give; closed (three points or more), periodic: it
// runs on through its first point with no break in direction or bend, and
// needs no tangents. Repeated consecutive points count once. False, controls
// and knots empty, when fewer than two distinct points remain or the numbers
// overflow.
bool InterpolateSpline(const std::vector<DxfPoint>& fitPoints, const DxfPoint& startTangent,
                       const DxfPoint& endTangent, bool closed, std::vector<DxfPoint>* controls,
                       std::vector<double>* knots);

// A closed outline; its last point joins its first.
using DxfLoop = std::vector<DxfPoint>;

// Where the line base + t direction crosses the loops, sorted: between the
// first and second crossing, the third and fourth, ..., the line lies
// inside them (even-odd, as a hatch fills).
void LoopCrossings(const std::vector<DxfLoop>& loops, const DxfPoint& base,
                   const DxfPoint& direction, std::vector<double>* crossings);

// How far chords may stray from their curves: absolute, in world units, or
// relative times the curve's own size (its radius), whichever is larger. A
// relative tolerance alone needs no scale: it settles the extents before the
// scale is known.
struct DxfTolerance {
  double absolute = 0.0;
  double relative = 0.0;
};

// The pieces of one entity, drawn in its own coordinates: transformed into
// the world, dashed by its linetype, handed to the pen in its colour. One per
// drawing reader, set up again for every entity.
class DrawingPath {
 public:
  explicit DrawingPath(DrawingPen& pen) : pen_(pen) {}

  // Everything after this goes through transform in colour, dashed by dashes
  // (nullptr or an empty pattern: continuous), curves within tolerance.
  void Start(const DxfTransform& transform, int color, const DxfDashes* dashes,
             const DxfTolerance& tolerance);

  // How far chords may stray from a curve of size (its radius) in the
  // entity's own units.
  double Tolerance(double size) const {
    const double relative = relativeTolerance_ * size;
    return relative > localTolerance_ ? relative : localTolerance_;
  }

  // A new open path at point, then lines on from the last point. The dash
  // pattern runs on along a path, and starts again with each MoveTo.
  void MoveTo(const DxfPoint& point);
  void LineTo(const DxfPoint& point);
  // A circular arc from its start angle through sweep (radians, either sign),
  // its first point joined to the path when joined, else starting a new one;
  // its last point end when given, the vertex it is known to end at.
  void Arc(const DxfPoint& center, double radius, double startAngle, double sweep, bool joined,
           const DxfPoint* end = nullptr);
  // A filled polygon, never dashed; its outline is the caller's.
  void Fill(const DxfPoint* vertices, std::size_t count);
  // A dot.
  void Dot(const DxfPoint& point);
  // The area inside loops (even-odd) as filled trapezoids, never dashed.
  void FillLoops(const std::vector<DxfLoop>& loops);
  // The line from + t direction for t in [t0, t1], dashed by dashes (nullptr:
  // continuous) whose pattern starts at t = 0.
  void PatternLine(const DxfPoint& from, const DxfPoint& direction, double t0, double t1,
                   const DxfDashes* dashes);

  // Pieces handed to the pen since the reader's start.
  std::uint64_t PieceCount() const { return pieceCount_; }

 private:
  void WorldLine(const DxfPoint& from, const DxfPoint& to);
  void ArcExtremes(const DxfPoint& center, double radius, double startAngle, double sweep);
  void DashedLine(const DxfPoint& from, const DxfPoint& to);

  DrawingPen& pen_;
  DxfTransform transform_;
  int color_ = 7;
  const DxfDashes* dashes_ = nullptr;
  double localTolerance_ = 0.0;
  double relativeTolerance_ = 0.0;
  // A relative tolerance alone draws for the extents: an arc as its ends
  // and the points where it turns on each axis, all that a box around it needs.
  bool extentsOnly_ = false;
  DxfPoint last_;
  // last_ mapped through the transform.
  DxfPoint lastSeen_;
  // Where along the dash pattern the path stands, and in which of its pieces.
  double dashOffset_ = 0.0;
  std::size_t dashIndex_ = 0;
  std::vector<DxfPoint> worldVertices_;
  std::uint64_t pieceCount_ = 0;
};
