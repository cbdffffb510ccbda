// SPDX-License-Identifier: MIT
// A slide's fill polygon cut into the triangles and four-cornered pieces that
// DXF SOLID entities draw: crossings first, then ears, then pairs.
#include "programs/common/fill_solids.h"

#include <algorithm>
#include <cmath>

namespace {

// As SolidCorner, but left unset where it is made, since no fill reads a
// point before writing it.
struct Point {
  double x;
  double y;
};

// A closed outline of at most the fill's vertices: cutting at a crossing
// gives two loops, each shorter than the one they come from.
struct Loop {
  Point points[kMostFillVertices];
  std::size_t count;
};

// The two loops of a cut have, less two vertices each, no more vertices than
// the loop they come from less two; each has at least three, so no more loops
// ever wait than a whole fill has triangles.
constexpr std::size_t kMostLoops = kMostFillSolids;

struct Triangle {
  Point corners[3];
  bool turnsLeft;
};

// A triangle, or two that make a convex quadrilateral (its outline in order).
struct Piece {
  Triangle triangle;
  Point outline[4];
  bool quadrilateral;
};

struct PieceList {
  Piece pieces[kMostFillSolids];
  std::size_t count;
};

constexpr std::size_t kNoVertex = kMostFillVertices;

bool SamePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Crossings are placed on a grid of 1/256 pixel. Coordinates of 16 bits and
// 8 more below the point keep every Turn exact: its differences need at most
// 25 bits, its products 50 and their difference 51 of a double's 53.
constexpr double kCrossingSteps = 256.0;

double OnCrossingGrid(double coordinate) {
  return std::round(coordinate * kCrossingSteps) / kCrossingSteps;
}

// Twice the signed area of the triangle o a b, positive where it turns left;
// exact for every corner (see kCrossingSteps).
double Turn(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool OppositeSides(double first, double second) {
  return (first < 0.0 && second > 0.0) || (first > 0.0 && second < 0.0);
}

// Whether the segments a b and c d cross at a point inside both, and where;
// segments that only touch, overlap or meet at an end do not cross.
bool Crossing(Point a, Point b, Point c, Point d, Point* at) {
  const double aSide = Turn(c, d, a);
  const double bSide = Turn(c, d, b);
  if (!OppositeSides(aSide, bSide) || !OppositeSides(Turn(a, b, c), Turn(a, b, d))) {
    return false;
  }
  const double along = aSide / (aSide - bSide);
  *at = {OnCrossingGrid(a.x + along * (b.x - a.x)), OnCrossingGrid(a.y + along * (b.y - a.y))};
  return true;
}

std::size_t Next(const Loop& loop, std::size_t index) {
  return index + 1 == loop.count ? 0 : index + 1;
}

std::size_t Previous(const Loop& loop, std::size_t index) {
  return index == 0 ? loop.count - 1 : index - 1;
}

void RemoveVertex(Loop& loop, std::size_t index) {
  for (std::size_t later = index + 1; later < loop.count; ++later) {
    loop.points[later - 1] = loop.points[later];
  }
  --loop.count;
}

// A vertex on the line through its neighbours adds no area: a repeated one, a
// straight one, the tip of a spike that runs out and back. One pass keeps the
// vertices that turn, dropping again where a drop leaves its neighbours in
// line; the seam where the loop closes is looked at last.
void DropFlatVertices(Loop& loop) {
  std::size_t kept = 0;
  for (std::size_t index = 0; index < loop.count; ++index) {
    const Point point = loop.points[index];
    while (kept >= 2 && Turn(loop.points[kept - 2], loop.points[kept - 1], point) == 0.0)
      --kept;
    if (kept == 1 && SamePoint(loop.points[0], point)) continue;
    loop.points[kept++] = point;
  }
  std::size_t first = 0;
  for (bool changed = true; changed && kept - first >= 3;) {
    changed = false;
    if (Turn(loop.points[kept - 2], loop.points[kept - 1], loop.points[first]) == 0.0) {
      --kept;
      changed = true;
    } else if (Turn(loop.points[kept - 1], loop.points[first], loop.points[first + 1]) == 0.0) {
      ++first;
      changed = true;
    }
  }
  loop.count = kept - first;
  if (loop.count < 3) return;
  for (std::size_t index = 0; first > 0 && index < loop.count; ++index) {
    loop.points[index] = loop.points[first + index];
  }
}

double TwiceArea(const Loop& loop) {
  double sum = 0.0;
  for (std::size_t index = 1; index + 1 < loop.count; ++index) {
    sum += Turn(loop.points[0], loop.points[index], loop.points[index + 1]);
  }
  return sum;
}

// ---- Cutting at crossings.

struct LoopCrossing {
  std::size_t firstEdge;   // from vertex firstEdge to the next
  std::size_t secondEdge;  // a later edge, not beside the first
  Point at;
};

// The box round an edge: edges whose boxes are apart cannot cross, and most
// edges of a fill are apart from most others.
struct EdgeBox {
  double lowX;
  double highX;
  double lowY;
  double highY;
};

EdgeBox BoxOf(Point a, Point b) {
  return {a.x < b.x ? a.x : b.x, a.x < b.x ? b.x : a.x, a.y < b.y ? a.y : b.y,
          a.y < b.y ? b.y : a.y};
}

bool BoxesApart(const EdgeBox& first, const EdgeBox& second) {
  return first.highX < second.lowX || second.highX < first.lowX || first.highY < second.lowY ||
         second.highY < first.lowY;
}

bool FindCrossing(const Loop& loop, LoopCrossing* crossing) {
  EdgeBox boxes[kMostFillVertices];
  for (std::size_t edge = 0; edge < loop.count; ++edge) {
    boxes[edge] = BoxOf(loop.points[edge], loop.points[Next(loop, edge)]);
  }
  for (std::size_t first = 0; first + 2 < loop.count; ++first) {
    const std::size_t lastSecond = first == 0 ? loop.count - 2 : loop.count - 1;
    for (std::size_t second = first + 2; second <= lastSecond; ++second) {
      if (BoxesApart(boxes[first], boxes[second])) continue;
      if (Crossing(loop.points[first], loop.points[first + 1], loop.points[second],
                   loop.points[Next(loop, second)], &crossing->at)) {
        crossing->firstEdge = first;
        crossing->secondEdge = second;
        return true;
      }
    }
  }
  return false;
}

// The figure eight opened at its crossing: one loop from the crossing along
// the first edge to the second, the other from the second edge back round.
void SplitAt(const Loop& loop, const LoopCrossing& crossing, Loop& first, Loop& second) {
  first.count = 0;
  first.points[first.count++] = crossing.at;
  for (std::size_t index = crossing.firstEdge + 1; index <= crossing.secondEdge; ++index) {
    first.points[first.count++] = loop.points[index];
  }
  second.count = 0;
  second.points[second.count++] = crossing.at;
  for (std::size_t index = crossing.secondEdge + 1; index < loop.count; ++index) {
    second.points[second.count++] = loop.points[index];
  }
  for (std::size_t index = 0; index <= crossing.firstEdge; ++index) {
    second.points[second.count++] = loop.points[index];
  }
}

// ---- Ears.

bool ConvexPair(const Triangle& first, const Triangle& second, Point outline[4]);

// Clipping goes on beside the last ear, so the triangle before is the one
// that a new triangle most often lies against: the two become one piece
// where they make a convex quadrilateral.
void AddTriangle(PieceList& list, Point a, Point b, Point c) {
  const double turn = Turn(a, b, c);
  if (turn == 0.0 || list.count == kMostFillSolids) return;
  const Triangle triangle = {{a, b, c}, turn > 0.0};
  if (list.count > 0) {
    Piece& last = list.pieces[list.count - 1];
    if (!last.quadrilateral && ConvexPair(last.triangle, triangle, last.outline)) {
      last.quadrilateral = true;
      return;
    }
  }
  Piece& piece = list.pieces[list.count++];
  piece.triangle = triangle;
  piece.quadrilateral = false;
}

bool InsideOrOn(Point a, Point b, Point c, Point point, double sense) {
  return Turn(a, b, point) * sense >= 0.0 && Turn(b, c, point) * sense >= 0.0 &&
         Turn(c, a, point) * sense >= 0.0;
}

// Where the loop touches itself so that no vertex is an ear: the smallest
// triangle that turns the loop's way, else the smallest of all.
std::size_t SmallestTurn(const Loop& loop, double sense) {
  std::size_t best = kNoVertex;
  double bestSize = 0.0;
  for (int pass = 0; pass < 2 && best == kNoVertex; ++pass) {
    for (std::size_t index = 0; index < loop.count; ++index) {
      const double turn = Turn(loop.points[Previous(loop, index)], loop.points[index],
                               loop.points[Next(loop, index)]);
      if (pass == 0 && turn * sense <= 0.0) continue;
      if (best == kNoVertex || std::fabs(turn) < bestSize) {
        best = index;
        bestSize = std::fabs(turn);
      }
    }
  }
  return best;
}

// A loop being clipped, with the vertices that do not turn its way marked:
// where any vertex of the loop lies in an ear's triangle, one of those does,
// so only they are looked at.
class EarLoop {
 public:
  explicit EarLoop(Loop& loop) : loop_(loop), sense_(TwiceArea(loop) < 0.0 ? -1.0 : 1.0) {
    for (std::size_t index = 0; index < loop_.count; ++index) Mark(index);
  }

  // Clips one ear at a time, the search going on from the vertex after the
  // last ear, so that a convex stretch becomes a fan.
  void Cut(PieceList& triangles) {
    std::size_t start = 0;
    while (loop_.count > 3) {
      std::size_t ear = kNoVertex;
      for (std::size_t step = 0; step < loop_.count && ear == kNoVertex; ++step) {
        const std::size_t index =
            start + step < loop_.count ? start + step : start + step - loop_.count;
        if (IsEar(index)) ear = index;
      }
      if (ear == kNoVertex) ear = SmallestTurn(loop_, sense_);
      AddTriangle(triangles, loop_.points[Previous(loop_, ear)], loop_.points[ear],
                  loop_.points[Next(loop_, ear)]);
      Remove(ear);
      start = DropFlatNeighbours(ear < loop_.count ? ear : 0);
      if (loop_.count < 3) return;
      Mark(Previous(loop_, start));
      Mark(start);
    }
    AddTriangle(triangles, loop_.points[0], loop_.points[1], loop_.points[2]);
  }

 private:
  double TurnAt(std::size_t index) const {
    return Turn(loop_.points[Previous(loop_, index)], loop_.points[index],
                loop_.points[Next(loop_, index)]);
  }

  void Mark(std::size_t index) { reflex_[index] = TurnAt(index) * sense_ <= 0.0; }

  void Remove(std::size_t index) {
    for (std::size_t later = index + 1; later < loop_.count; ++later) {
      reflex_[later - 1] = reflex_[later];
    }
    RemoveVertex(loop_, index);
  }

  // The vertex turns the loop's way and no other vertex lies in or on its
  // triangle, but for one that stands at a corner, where the loop touches
  // itself.
  bool IsEar(std::size_t index) const {
    if (reflex_[index]) return false;
    const std::size_t before = Previous(loop_, index);
    const std::size_t after = Next(loop_, index);
    const Point a = loop_.points[before];
    const Point b = loop_.points[index];
    const Point c = loop_.points[after];
    for (std::size_t other = 0; other < loop_.count; ++other) {
      if (!reflex_[other] || other == before || other == after) continue;
      const Point point = loop_.points[other];
      if (SamePoint(point, a) || SamePoint(point, b) || SamePoint(point, c)) continue;
      if (InsideOrOn(a, b, c, point, sense_)) return false;
    }
    return true;
  }

  // After a vertex went, the two that stood beside it and are now neighbours
  // may lie in line with theirs; index is the one that came after it. Gives
  // where that vertex, or the next one kept, stands now.
  std::size_t DropFlatNeighbours(std::size_t index) {
    while (loop_.count >= 3) {
      const std::size_t before = Previous(loop_, index);
      if (TurnAt(before) == 0.0) {
        Remove(before);
        if (before < index) --index;
        continue;
      }
      if (TurnAt(index) == 0.0) {
        Remove(index);
        if (index == loop_.count) index = 0;
        continue;
      }
      break;
    }
    return index;
  }

  Loop& loop_;
  double sense_;
  bool reflex_[kMostFillVertices];
};

// ---- Pairs.

SolidCorner Corner(Point point) { return {point.x, point.y}; }

FillSolid QuadrilateralSolid(Point a, Point b, Point c, Point d) {
  return {{Corner(a), Corner(b), Corner(d), Corner(c)}};
}

FillSolid TriangleSolid(Point a, Point b, Point c) {
  return {{Corner(a), Corner(b), Corner(c), Corner(c)}};
}

// When second lies against an edge of first and the two make a convex
// quadrilateral, its outline. Triangles that turn the same way run their
// common edge in opposite directions.
bool ConvexPair(const Triangle& first, const Triangle& second, Point outline[4]) {
  if (first.turnsLeft != second.turnsLeft) return false;
  const double sense = first.turnsLeft ? 1.0 : -1.0;
  for (int rotation = 0; rotation < 3; ++rotation) {
    const Point a = first.corners[rotation];
    const Point b = first.corners[(rotation + 1) % 3];
    const Point c = first.corners[(rotation + 2) % 3];
    for (int corner = 0; corner < 3; ++corner) {
      if (!SamePoint(second.corners[corner], a) ||
          !SamePoint(second.corners[(corner + 1) % 3], c)) {
        continue;
      }
      const Point fourth = second.corners[(corner + 2) % 3];
      // b and fourth turn the right way as corners of their triangles.
      if (Turn(fourth, a, b) * sense < 0.0 || Turn(b, c, fourth) * sense < 0.0) return false;
      outline[0] = a;
      outline[1] = b;
      outline[2] = c;
      outline[3] = fourth;
      return true;
    }
  }
  return false;
}

std::size_t PieceSolids(const PieceList& list, FillSolid (&solids)[kMostFillSolids]) {
  for (std::size_t index = 0; index < list.count; ++index) {
    const Piece& piece = list.pieces[index];
    const Point* outline = piece.outline;
    const Point* corners = piece.triangle.corners;
    solids[index] = piece.quadrilateral
                        ? QuadrilateralSolid(outline[0], outline[1], outline[2], outline[3])
                        : TriangleSolid(corners[0], corners[1], corners[2]);
  }
  return list.count;
}

// Every vertex turns the same way, none in line with its neighbours, and the
// outline goes round once: its direction turns through one full circle, so
// its Y rises and falls once. (A star drawn in one stroke turns one way too,
// but goes round twice.)
bool IsConvex(const Loop& loop) {
  const Point* points = loop.points;
  const std::size_t count = loop.count;
  // Each turn from the edges before and after a vertex; the rises of the
  // edges counted where they change, the seam included.
  double beforeX = points[0].x - points[count - 1].x;
  double beforeY = points[0].y - points[count - 1].y;
  bool left = false;
  bool right = false;
  int firstRise = 0;
  int lastRise = 0;
  int changeCount = 0;
  for (std::size_t index = 0; index < count; ++index) {
    const Point& after = points[index + 1 == count ? 0 : index + 1];
    const double afterX = after.x - points[index].x;
    const double afterY = after.y - points[index].y;
    const double turn = beforeX * afterY - beforeY * afterX;
    left |= turn > 0.0;
    right |= turn < 0.0;
    if (turn == 0.0 || (left && right)) return false;
    const int rise = afterY > 0.0 ? 1 : afterY < 0.0 ? -1 : 0;
    if (rise != 0) {
      changeCount += lastRise != 0 && rise != lastRise;
      if (firstRise == 0) firstRise = rise;
      lastRise = rise;
    }
    beforeX = afterX;
    beforeY = afterY;
  }
  changeCount += firstRise != lastRise;
  return changeCount == 2;
}

// A fan from the first vertex, its triangles taken in pairs: each pair is
// four vertices of the convex outline in order, so itself convex.
std::size_t CutConvex(const Loop& loop, FillSolid (&solids)[kMostFillSolids]) {
  const Point* points = loop.points;
  std::size_t solidCount = 0;
  std::size_t index = 1;
  for (; index + 2 < loop.count; index += 2) {
    solids[solidCount++] =
        QuadrilateralSolid(points[0], points[index], points[index + 1], points[index + 2]);
  }
  if (index + 1 < loop.count) {
    solids[solidCount++] = TriangleSolid(points[0], points[index], points[index + 1]);
  }
  return solidCount;
}

}  // namespace

std::size_t CutFill(const SlideFill& fill, FillSolid (&solids)[kMostFillSolids]) {
  Loop pending[kMostLoops];
  Loop& whole = pending[0];
  whole.count = fill.vertexCount < kMostFillVertices ? fill.vertexCount : kMostFillVertices;
  for (std::size_t index = 0; index < whole.count; ++index) {
    whole.points[index] = {static_cast<double>(fill.vertices[index].x),
                           static_cast<double>(fill.vertices[index].y)};
  }
  // Most fills are triangles or convex: no crossing, no ear to look for. A
  // flat vertex of one shows only once they are dropped.
  const Point* points = whole.points;
  for (int pass = 0; pass < 2; ++pass) {
    if (whole.count < 3) return 0;
    if (whole.count == 3) {
      if (Turn(points[0], points[1], points[2]) == 0.0) return 0;
      solids[0] = TriangleSolid(points[0], points[1], points[2]);
      return 1;
    }
    if (IsConvex(whole)) return CutConvex(whole, solids);
    if (pass == 0) DropFlatVertices(whole);
  }
  // Every loop that waits has no flat vertex.
  std::size_t pendingCount = 1;
  PieceList triangles;
  triangles.count = 0;
  while (pendingCount > 0) {
    Loop& loop = pending[pendingCount - 1];
    LoopCrossing crossing;
    if (loop.count >= 3 && pendingCount < kMostLoops && FindCrossing(loop, &crossing)) {
      Loop first;
      Loop& second = pending[pendingCount++];
      SplitAt(loop, crossing, first, second);
      loop.count = first.count;
      std::copy(first.points, first.points + first.count, loop.points);
      DropFlatVertices(loop);
      DropFlatVertices(second);
    } else {
      if (loop.count >= 3) EarLoop(loop).Cut(triangles);
      --pendingCount;
    }
  }
  return PieceSolids(triangles, solids);
}
