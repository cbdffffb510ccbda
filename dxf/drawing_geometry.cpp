// SPDX-License-Identifier: MIT
// Drawing geometry: transforms, flattening, dashes, the path to the pen.
#include "dxf/drawing_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The arbitrary-axis rule's threshold: a direction this close to the Z axis
// takes its X axis from the world's Y axis.
constexpr double kNearZAxis = 1.0 / 64.0;
// A transform never claims to shrink lengths below this, so that a tolerance
// divided by its stretch stays finite.
constexpr double kLeastStretch = 1e-300;
constexpr double kMostDashPeriods = 65536.0;

DxfPoint Cross(const DxfPoint& a, const DxfPoint& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(const DxfPoint& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

DxfPoint Normalised(const DxfPoint& a) {
  const double length = Length(a);
  if (!(length > 0.0)) return a;
  return {a.x / length, a.y / length, a.z / length};
}

DxfPoint Difference(const DxfPoint& a, const DxfPoint& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

DxfPoint Scaled(const DxfPoint& a, double by) { return {a.x * by, a.y * by, a.z * by}; }

// from + by times step.
DxfPoint Along(const DxfPoint& from, const DxfPoint& step, double by) {
  return {from.x + step.x * by, from.y + step.y * by, from.z + step.z * by};
}

bool SamePoint(const DxfPoint& a, const DxfPoint& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Past an open end, chords that go on turning as the last two did.
DxfPoint ChordBeyond(const DxfPoint& last, const DxfPoint& beforeLast) {
  return {2.0 * last.x - beforeLast.x, 2.0 * last.y - beforeLast.y,
          2.0 * last.z - beforeLast.z};
}

// The curve's direction at a fit point from the two chords that lead into
// it and the two that lead on (nearest ones inner), by Akima's rule: it leans
// toward the side that bends less, and halves the turn where neither bends.
DxfPoint AkimaDirection(const DxfPoint& farIn, const DxfPoint& in, const DxfPoint& out,
                        const DxfPoint& farOut) {
  const double bendIn = Length(Cross(farIn, in));
  const double bendOut = Length(Cross(out, farOut));
  const double lean = bendIn + bendOut > 0.0 ? bendIn / (bendIn + bendOut) : 0.5;
  return Normalised(Along(Scaled(in, 1.0 - lean), out, lean));
}

// The values at knots[at] of the three cubic B-spline basis functions that
// do not vanish there (controls at - 3, at - 2, at - 1), for a simple knot
// with distinct neighbours.
struct KnotBasis {
  double before;
  double on;
  double after;
};
KnotBasis CubicBasisAtKnot(const std::vector<double>& knots, std::size_t at) {
  const double u = knots[at];
  const double before = (knots[at + 1] - u) * (knots[at + 1] - u) /
                        ((knots[at + 1] - knots[at - 2]) * (knots[at + 1] - knots[at - 1]));
  const double after = (u - knots[at - 1]) * (u - knots[at - 1]) /
                       ((knots[at + 2] - knots[at - 1]) * (knots[at + 1] - knots[at - 1]));
  return {before, 1.0 - before - after, after};
}

bool Finite(const DxfPoint& a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// Rows of a tridiagonal system: below[i] x[i - 1] + on[i] x[i] + above[i] x[i + 1].
struct TridiagonalRows {
  std::vector<double> below;
  std::vector<double> on;
  std::vector<double> above;
};

// Solves the rows for the right-hand sides in right, in their place, by
// elimination without pivoting: B-spline collocation matrices are totally
// positive, so they need none.
void SolveTridiagonal(const TridiagonalRows& rows, std::vector<DxfPoint>* right) {
  std::vector<DxfPoint>& x = *right;
  const std::size_t count = x.size();
  // What is left of above[i] once row i is divided by its pivot.
  std::vector<double> aboveLeft(count, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    double pivot = rows.on[i];
    if (i > 0) {
      pivot -= rows.below[i] * aboveLeft[i - 1];
      x[i] = Along(x[i], x[i - 1], -rows.below[i]);
    }
    aboveLeft[i] = rows.above[i] / pivot;
    x[i] = Scaled(x[i], 1.0 / pivot);
  }
  for (std::size_t i = count; i-- > 1;) x[i - 1] = Along(x[i - 1], x[i], -aboveLeft[i - 1]);
}

// The parameters of a path's points, 0 at the first and 1 at the last, spaced
// by the chords between them; empty when a chord is lost against the whole
// or the lengths overflow.
std::vector<double> ChordParameters(const std::vector<DxfPoint>& points) {
  std::vector<double> parameters(points.size(), 0.0);
  for (std::size_t k = 1; k < points.size(); ++k)
    parameters[k] = parameters[k - 1] + Length(Difference(points[k], points[k - 1]));
  const double total = parameters.back();
  if (!(total > 0.0 && std::isfinite(total))) return {};
  for (double& parameter : parameters) parameter /= total;
  parameters.back() = 1.0;
  for (std::size_t k = 1; k < parameters.size(); ++k) {
    if (!(parameters[k] > parameters[k - 1])) return {};
  }
  return parameters;
}

// The clamped cubic through distinct points (two or more): fit point k at
// knot k + 3, its ends along the given tangents or, where one has no length,
// the direction that the points near that end give.
bool OpenSplineThrough(const std::vector<DxfPoint>& through, const DxfPoint& startTangent,
                       const DxfPoint& endTangent, std::vector<DxfPoint>* controls,
                       std::vector<double>* knots) {
  const std::vector<double> parameters = ChordParameters(through);
  if (parameters.empty()) return false;
  const std::size_t chordCount = through.size() - 1;
  knots->assign(3, 0.0);
  knots->insert(knots->end(), parameters.begin(), parameters.end());
  knots->insert(knots->end(), 3, 1.0);

  const auto chord = [&](std::size_t k) { return Difference(through[k], through[k - 1]); };
  DxfPoint startDirection = Normalised(chord(1));
  DxfPoint endDirection = startDirection;
  if (chordCount > 1) {
    const DxfPoint beforeStart = ChordBeyond(chord(1), chord(2));
    startDirection =
        AkimaDirection(ChordBeyond(beforeStart, chord(1)), beforeStart, chord(1), chord(2));
    const DxfPoint afterEnd = ChordBeyond(chord(chordCount), chord(chordCount - 1));
    endDirection = AkimaDirection(chord(chordCount - 1), chord(chordCount), afterEnd,
                                  ChordBeyond(afterEnd, chord(chordCount)));
  }
  if (Length(startTangent) > 0.0) startDirection = Normalised(startTangent);
  if (Length(endTangent) > 0.0) endDirection = Normalised(endTangent);

  // The end derivatives, the total length along each direction, fix the
  // second and the last but one control point; each fit point between gives
  // an equation in the three control points about it.
  std::vector<DxfPoint>& p = *controls;
  p.resize(chordCount + 3);
  p[0] = through[0];
  p[1] = Along(through[0], startDirection, Length(chord(1)) / 3.0);
  p[chordCount + 1] =
      Along(through[chordCount], endDirection, -Length(chord(chordCount)) / 3.0);
  p[chordCount + 2] = through[chordCount];
  const std::size_t rowCount = chordCount - 1;
  TridiagonalRows rows{std::vector<double>(rowCount), std::vector<double>(rowCount),
                       std::vector<double>(rowCount)};
  std::vector<DxfPoint> right(through.begin() + 1, through.end() - 1);
  for (std::size_t row = 0; row < rowCount; ++row) {
    const KnotBasis basis = CubicBasisAtKnot(*knots, row + 4);
    rows.below[row] = basis.before;
    rows.on[row] = basis.on;
    rows.above[row] = basis.after;
  }
  if (rowCount > 0) {
    right.front() = Along(right.front(), p[1], -rows.below.front());
    right.back() = Along(right.back(), p[chordCount + 1], -rows.above.back());
    rows.above.back() = 0.0;
    SolveTridiagonal(rows, &right);
  }
  std::copy(right.begin(), right.end(), p.begin() + 2);
  return true;
}

// The periodic cubic through a loop of distinct points (three or more, the
// first again at the end): curvature runs on without a break where the loop
// closes, as CAD programs close a spline. Fit point k at knot k + 3.
bool PeriodicSplineThrough(const std::vector<DxfPoint>& loop, std::vector<DxfPoint>* controls,
                           std::vector<double>* knots) {
  const std::vector<double> parameters = ChordParameters(loop);
  if (parameters.empty()) return false;
  const std::size_t count = loop.size() - 1;
  // Knots repeat with the loop, one parameter period on; three each side of it.
  knots->clear();
  for (std::size_t k = count - 3; k < count; ++k) knots->push_back(parameters[k] - 1.0);
  knots->insert(knots->end(), parameters.begin(), parameters.end());
  for (std::size_t k = 1; k <= 3; ++k) knots->push_back(parameters[k] + 1.0);

  // Control k + 1 (k = 0 ... count - 1) and the ones either side of it meet
  // fit point k. The first row reaches round to the last control and the
  // last row to the first; the Sherman-Morrison formula takes these two
  // corners out of the matrix into a correction, so that two plain
  // tridiagonal solves do.
  TridiagonalRows rows{std::vector<double>(count), std::vector<double>(count),
                       std::vector<double>(count)};
  for (std::size_t row = 0; row < count; ++row) {
    const KnotBasis basis = CubicBasisAtKnot(*knots, row + 3);
    rows.below[row] = basis.before;
    rows.on[row] = basis.on;
    rows.above[row] = basis.after;
  }
  const double cornerTop = rows.below.front();    // row 0, the last control
  const double cornerBottom = rows.above.back();  // the last row, the first control
  // Any value that keeps the pivots away from 0; minus the first diagonal
  // doubles it.
  const double shift = -rows.on.front();
  rows.on.front() -= shift;
  rows.on.back() -= cornerBottom * cornerTop / shift;
  std::vector<DxfPoint> solved(loop.begin(), loop.end() - 1);
  SolveTridiagonal(rows, &solved);
  std::vector<DxfPoint> correction(count);
  correction.front() = {shift, 0.0, 0.0};
  correction.back() = {cornerBottom, 0.0, 0.0};
  SolveTridiagonal(rows, &correction);
  const double share = cornerTop / shift;
  const DxfPoint factor =
      Scaled(Along(solved.front(), solved.back(), share),
             1.0 / (1.0 + correction.front().x + share * correction.back().x));
  std::vector<DxfPoint>& p = *controls;
  p.resize(count + 3);
  for (std::size_t k = 0; k < count; ++k) p[k + 1] = Along(solved[k], factor, -correction[k].x);
  p[0] = p[count];
  p[count + 1] = p[1];
  p[count + 2] = p[2];
  return true;
}

}  // namespace

DxfTransform::DxfTransform() : m_{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}} {}

DxfTransform DxfTransform::Translation(const DxfPoint& by) {
  DxfTransform transform;
  transform.m_[0][3] = by.x;
  transform.m_[1][3] = by.y;
  transform.m_[2][3] = by.z;
  return transform;
}

DxfTransform DxfTransform::Scaling(double x, double y, double z) {
  DxfTransform transform;
  transform.m_[0][0] = x;
  transform.m_[1][1] = y;
  transform.m_[2][2] = z;
  return transform;
}

DxfTransform DxfTransform::Plane(double xx, double xy, double yx, double yy) {
  DxfTransform transform;
  transform.m_[0][0] = xx;
  transform.m_[0][1] = xy;
  transform.m_[1][0] = yx;
  transform.m_[1][1] = yy;
  return transform;
}

DxfTransform DxfTransform::RotationZ(double angle) {
  DxfTransform transform;
  const double cosine = std::cos(angle);
  const double sine = std::sin(angle);
  transform.m_[0][0] = cosine;
  transform.m_[0][1] = -sine;
  transform.m_[1][0] = sine;
  transform.m_[1][1] = cosine;
  return transform;
}

DxfTransform DxfTransform::FromObjectSystem(const DxfPoint& extrusion) {
  const DxfPoint normal = Normalised(extrusion);
  const double length = normal.x * normal.x + normal.y * normal.y + normal.z * normal.z;
  DxfTransform transform;
  if (!(length > 0.5) || (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0)) {
    return transform;
  }
  const DxfPoint axisX =
      Normalised(std::fabs(normal.x) < kNearZAxis && std::fabs(normal.y) < kNearZAxis
                     ? Cross({0, 1, 0}, normal)
                     : Cross({0, 0, 1}, normal));
  const DxfPoint axisY = Normalised(Cross(normal, axisX));
  const DxfPoint axes[3] = {axisX, axisY, normal};
  for (int column = 0; column < 3; ++column) {
    transform.m_[0][column] = axes[column].x;
    transform.m_[1][column] = axes[column].y;
    transform.m_[2][column] = axes[column].z;
  }
  return transform;
}

DxfPoint DxfTransform::Apply(const DxfPoint& p) const {
  return {m_[0][0] * p.x + m_[0][1] * p.y + m_[0][2] * p.z + m_[0][3],
          m_[1][0] * p.x + m_[1][1] * p.y + m_[1][2] * p.z + m_[1][3],
          m_[2][0] * p.x + m_[2][1] * p.y + m_[2][2] * p.z + m_[2][3]};
}

DxfTransform DxfTransform::Then(const DxfTransform& outer) const {
  DxfTransform product;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      double sum = column == 3 ? outer.m_[row][3] : 0.0;
      for (int k = 0; k < 3; ++k) sum += outer.m_[row][k] * m_[k][column];
      product.m_[row][column] = sum;
    }
  }
  return product;
}

double DxfTransform::LargestStretch() const {
  // The Frobenius norm of the part seen from above bounds its largest stretch.
  double sum = 0.0;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) sum += m_[row][column] * m_[row][column];
  }
  return std::max(std::sqrt(sum), kLeastStretch);
}

bool DxfTransform::Mirrors() const { return m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0] < 0.0; }

std::size_t ArcSegmentCount(double radius, double sweep, double tolerance) {
  radius = std::fabs(radius);
  sweep = std::fabs(sweep);
  if (!std::isfinite(sweep) || !std::isfinite(radius)) return 1;
  if (!(radius > tolerance) || !(tolerance > 0.0)) {
    // A curve within its tolerance everywhere: a chord for each quarter turn.
    return std::min<std::size_t>(
        kMostCurveSegments,
        static_cast<std::size_t>(std::min(sweep, 8.0 * kPi) / (kPi / 2.0)) + 1);
  }
  const double step = 2.0 * std::acos(1.0 - tolerance / radius);
  const double count = std::ceil(sweep / step);
  if (!(count < static_cast<double>(kMostCurveSegments))) return kMostCurveSegments;
  return std::max<std::size_t>(1, static_cast<std::size_t>(count));
}

BulgeArc ArcOfBulge(const DxfPoint& a, const DxfPoint& b, double bulge) {
  BulgeArc arc;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double chord = std::sqrt(dx * dx + dy * dy);
  if (bulge == 0.0 || !(chord > 0.0)) return arc;
  arc.sweep = 4.0 * std::atan(bulge);
  arc.radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
  // The centre lies on the chord's perpendicular, to the left for a positive bulge.
  const double toCenter = chord * (1.0 - bulge * bulge) / (4.0 * bulge);
  const double midX = (a.x + b.x) / 2.0;
  const double midY = (a.y + b.y) / 2.0;
  arc.center = {midX - dy / chord * toCenter, midY + dx / chord * toCenter, a.z};
  arc.startAngle = std::atan2(a.y - arc.center.y, a.x - arc.center.x);
  return arc;
}

DxfPoint SplinePoint(int degree, const std::vector<DxfPoint>& controls,
                     const std::vector<double>& knots, const std::vector<double>& weights,
                     double t) {
  const int count = static_cast<int>(controls.size());
  // The knot span that holds t, the last one for t at the end.
  const auto after = std::upper_bound(knots.begin() + degree + 1, knots.begin() + count, t);
  const int span = static_cast<int>(after - knots.begin()) - 1;
  double work[kMostSplineDegree + 1][4];
  for (int j = 0; j <= degree; ++j) {
    const auto index = static_cast<std::size_t>(span - degree + j);
    const double weight = weights.empty() ? 1.0 : weights[index];
    work[j][0] = controls[index].x * weight;
    work[j][1] = controls[index].y * weight;
    work[j][2] = controls[index].z * weight;
    work[j][3] = weight;
  }
  for (int level = 1; level <= degree; ++level) {
    for (int j = degree; j >= level; --j) {
      const auto knot = static_cast<std::size_t>(span - degree + j);
      const double low = knots[knot];
      const double high = knots[knot + static_cast<std::size_t>(degree - level) + 1];
      const double alpha = high > low ? (t - low) / (high - low) : 0.0;
      for (int k = 0; k < 4; ++k)
        work[j][k] = (1.0 - alpha) * work[j - 1][k] + alpha * work[j][k];
    }
  }
  const double weight = work[degree][3] != 0.0 ? work[degree][3] : 1.0;
  return {work[degree][0] / weight, work[degree][1] / weight, work[degree][2] / weight};
}

bool InterpolateSpline(const std::vector<DxfPoint>& fitPoints, const DxfPoint& startTangent,
                       const DxfPoint& endTangent, bool closed, std::vector<DxfPoint>* controls,
                       std::vector<double>* knots) {
  controls->clear();
  knots->clear();
  // A repeated point would make a knot span of no length, and no curve can
  // pass through two points at one parameter.
  std::vector<DxfPoint> through;
  through.reserve(fitPoints.size() + 1);
  for (const DxfPoint& point : fitPoints) {
    if (through.empty() || !SamePoint(point, through.back())) through.push_back(point);
  }
  if (closed && through.size() > 1 && SamePoint(through.front(), through.back()))
    through.pop_back();
  closed = closed && through.size() >= 3;
  if (closed) through.push_back(through.front());
  if (through.size() < 2) return false;
  const bool made = closed
                        ? PeriodicSplineThrough(through, controls, knots)
                        : OpenSplineThrough(through, startTangent, endTangent, controls, knots);
  if (made && std::all_of(controls->begin(), controls->end(), Finite)) return true;
  controls->clear();
  knots->clear();
  return false;
}

void DrawingPath::Start(const DxfTransform& transform, int color, const DxfDashes* dashes,
                        const DxfTolerance& tolerance) {
  transform_ = transform;
  lastSeen_ = transform_.Apply(last_);
  color_ = color;
  const double stretch = transform.LargestStretch();
  const double worldTolerance = tolerance.absolute;
  localTolerance_ = worldTolerance / stretch;
  relativeTolerance_ = tolerance.relative;
  extentsOnly_ = tolerance.absolute == 0.0 && tolerance.relative > 0.0;
  // A pattern shorter than a few tolerances draws as a continuous line, as
  // the eye would see it, and cannot make a line into countless dashes.
  dashes_ = dashes && !dashes->lengths.empty() &&
                    dashes->patternLength * stretch > 4.0 * worldTolerance
                ? dashes
                : nullptr;
}

void DrawingPath::MoveTo(const DxfPoint& point) {
  last_ = point;
  lastSeen_ = transform_.Apply(point);
  dashOffset_ = 0.0;
  dashIndex_ = 0;
}

// Each point of a path is mapped into the world once: a line starts where
// the last one ended.
void DrawingPath::LineTo(const DxfPoint& point) {
  const DxfPoint seen = transform_.Apply(point);
  if (dashes_) {
    DashedLine(last_, point);
  } else {
    pen_.Line(lastSeen_.x, lastSeen_.y, seen.x, seen.y, color_);
    ++pieceCount_;
  }
  last_ = point;
  lastSeen_ = seen;
}

void DrawingPath::WorldLine(const DxfPoint& from, const DxfPoint& to) {
  const DxfPoint a = transform_.Apply(from);
  const DxfPoint b = transform_.Apply(to);
  pen_.Line(a.x, a.y, b.x, b.y, color_);
  ++pieceCount_;
}

void DrawingPath::DashedLine(const DxfPoint& from, const DxfPoint& to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double dz = to.z - from.z;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  const auto at = [&](double distance) {
    const double share = length > 0.0 ? distance / length : 0.0;
    return DxfPoint{from.x + dx * share, from.y + dy * share, from.z + dz * share};
  };
  const std::vector<double>& lengths = dashes_->lengths;
  // A line far longer than its pattern (most of it off the screen) would be
  // countless dashes: it draws continuous.
  if (!(length < dashes_->patternLength * kMostDashPeriods)) return WorldLine(from, to);
  double done = 0.0;
  while (done < length) {
    const double piece = lengths[dashIndex_];
    const double pieceLeft = std::fabs(piece) - dashOffset_;
    const double step = std::min(pieceLeft, length - done);
    if (piece > 0.0) {
      WorldLine(at(done), at(done + step));
    } else if (piece == 0.0 && dashOffset_ == 0.0) {
      Dot(at(done));
    }
    done += step;
    dashOffset_ += step;
    if (dashOffset_ >= std::fabs(piece)) {
      dashOffset_ = 0.0;
      dashIndex_ = (dashIndex_ + 1) % lengths.size();
    }
  }
}

void DrawingPath::Arc(const DxfPoint& center, double radius, double startAngle, double sweep,
                      bool joined, const DxfPoint* end) {
  if (extentsOnly_) return ArcExtremes(center, radius, startAngle, sweep);
  const std::size_t count = ArcSegmentCount(radius, sweep, Tolerance(radius));
  // Each point is the last turned by one step: one sine and cosine an arc.
  const double step = sweep / static_cast<double>(count);
  const double stepCosine = std::cos(step);
  const double stepSine = std::sin(step);
  double cosine = std::cos(startAngle);
  double sine = std::sin(startAngle);
  if (!joined) MoveTo({center.x + radius * cosine, center.y + radius * sine, center.z});
  for (std::size_t index = 1; index <= count; ++index) {
    if (end && index == count) {
      LineTo(*end);
      break;
    }
    const double nextCosine = cosine * stepCosine - sine * stepSine;
    sine = sine * stepCosine + cosine * stepSine;
    cosine = nextCosine;
    LineTo({center.x + radius * cosine, center.y + radius * sine, center.z});
  }
}

void DrawingPath::ArcExtremes(const DxfPoint& center, double radius, double startAngle,
                              double sweep) {
  const auto at = [&](double angle) {
    return DxfPoint{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle),
                    center.z};
  };
  Dot(at(startAngle));
  Dot(at(startAngle + sweep));
  // Seen in the world, X and Y along the arc go as a cos t + b sin t, whose
  // turning points are at atan2(b, a) and half a turn on.
  for (int row = 0; row < 2; ++row) {
    const double turn = std::atan2(transform_.Linear(row, 1), transform_.Linear(row, 0));
    for (const double angle : {turn, turn + kPi}) {
      double along =
          std::fmod((sweep >= 0.0 ? angle - startAngle : startAngle - angle), 2.0 * kPi);
      if (along < 0.0) along += 2.0 * kPi;
      if (along <= std::fabs(sweep)) Dot(at(angle));
    }
  }
}

void DrawingPath::Fill(const DxfPoint* vertices, std::size_t count) {
  worldVertices_.clear();
  for (std::size_t index = 0; index < count; ++index) {
    worldVertices_.push_back(transform_.Apply(vertices[index]));
  }
  pen_.Fill(worldVertices_.data(), worldVertices_.size(), color_);
  ++pieceCount_;
}

void DrawingPath::Dot(const DxfPoint& point) { WorldLine(point, point); }

void LoopCrossings(const std::vector<DxfLoop>& loops, const DxfPoint& base,
                   const DxfPoint& direction, std::vector<double>* crossings) {
  crossings->clear();
  // The side of the line each point lies on: the cross product's sign. A
  // point on the line counts as above it, so that a vertex there is crossed once.
  const auto side = [&](const DxfPoint& point) {
    return direction.x * (point.y - base.y) - direction.y * (point.x - base.x);
  };
  const double lengthSquared = direction.x * direction.x + direction.y * direction.y;
  if (!(lengthSquared > 0.0)) return;
  for (const DxfLoop& loop : loops) {
    for (std::size_t index = 0; index < loop.size(); ++index) {
      const DxfPoint& a = loop[index];
      const DxfPoint& b = loop[(index + 1) % loop.size()];
      const double sideA = side(a);
      const double sideB = side(b);
      if ((sideA >= 0.0) == (sideB >= 0.0)) continue;
      const double share = sideA / (sideA - sideB);
      const DxfPoint at = {a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share, a.z};
      crossings->push_back(((at.x - base.x) * direction.x + (at.y - base.y) * direction.y) /
                           lengthSquared);
    }
  }
  std::sort(crossings->begin(), crossings->end());
}

void DrawingPath::FillLoops(const std::vector<DxfLoop>& loops) {
  // Bands between the heights of the vertices; in each, the edges that cross
  // it pair up, left to right, into trapezoids.
  std::vector<double> heights;
  for (const DxfLoop& loop : loops) {
    for (const DxfPoint& point : loop) heights.push_back(point.y);
  }
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  std::vector<double> low;
  std::vector<double> high;
  std::vector<std::size_t> order;
  for (std::size_t band = 0; band + 1 < heights.size(); ++band) {
    const double y0 = heights[band];
    const double y1 = heights[band + 1];
    const double middle = (y0 + y1) / 2.0;
    low.clear();
    high.clear();
    for (const DxfLoop& loop : loops) {
      for (std::size_t index = 0; index < loop.size(); ++index) {
        const DxfPoint& a = loop[index];
        const DxfPoint& b = loop[(index + 1) % loop.size()];
        if ((a.y > middle) == (b.y > middle)) continue;
        const auto xAt = [&](double y) { return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y); };
        low.push_back(xAt(y0));
        high.push_back(xAt(y1));
      }
    }
    order.resize(low.size());
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return low[a] + high[a] < low[b] + high[b];
    });
    for (std::size_t pair = 0; pair + 1 < order.size(); pair += 2) {
      const std::size_t left = order[pair];
      const std::size_t right = order[pair + 1];
      const DxfPoint trapezoid[4] = {{low[left], y0, 0.0},
                                     {low[right], y0, 0.0},
                                     {high[right], y1, 0.0},
                                     {high[left], y1, 0.0}};
      Fill(trapezoid, 4);
    }
  }
}

void DrawingPath::PatternLine(const DxfPoint& from, const DxfPoint& direction, double t0,
                              double t1, const DxfDashes* dashes) {
  const auto at = [&](double t) {
    return DxfPoint{from.x + direction.x * t, from.y + direction.y * t, from.z};
  };
  const double speed = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // As for a dashed line: a pattern too fine to see, or a line of countless
  // periods, draws continuous.
  if (!dashes || dashes->lengths.empty() || !(dashes->patternLength > 4.0 * localTolerance_) ||
      !((t1 - t0) * speed < dashes->patternLength * kMostDashPeriods) || !(speed > 0.0)) {
    WorldLine(at(t0), at(t1));
    return;
  }
  // Lengths along the line, in the units of the pattern.
  const double period = dashes->patternLength;
  // So far from the pattern's start that a period no longer adds to the
  // position: continuous, as the eye would see it anyway.
  constexpr double kMostPeriodsFromStart = 1e12;
  if (!(std::fabs(t0 * speed) < period * kMostPeriodsFromStart) ||
      !(std::fabs(t1 * speed) < period * kMostPeriodsFromStart)) {
    WorldLine(at(t0), at(t1));
    return;
  }
  double position = std::floor(t0 * speed / period) * period;
  const double end = t1 * speed;
  while (position < end) {
    for (const double piece : dashes->lengths) {
      const double next = position + std::fabs(piece);
      const double start = std::max(position, t0 * speed);
      const double stop = std::min(next, end);
      if (piece > 0.0 && stop > start) {
        WorldLine(at(start / speed), at(stop / speed));
      } else if (piece == 0.0 && position >= t0 * speed && position <= end) {
        Dot(at(position / speed));
      }
      position = next;
      if (position >= end) break;
    }
  }
}
