// SPDX-License-Identifier: MIT
// A slide's fill polygon cut into the triangles and four-cornered pieces that
// DXF SOLID entities draw: crossings first, then ears, then pairs.
#include "programs/slb2dxf/fill_solids.h"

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

struct TriangleList {
  Triangle triangles[kMostFillSolids];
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
// straight one, the tip of a spike that runs out and back.
void DropFlatVertices(Loop& loop) {
  std::size_t index = 0;
  std::size_t checkedCount = 0;
  while (loop.count >= 3 && checkedCount < loop.count) {
    const Point& before = loop.points[Previous(loop, index)];
    const Point& after = loop.points[Next(loop, index)];
    if (Turn(before, loop.points[index], after) == 0.0) {
      RemoveVertex(loop, index);
      // The neighbours may be flat now: look at the one before again.
      index = index == 0 ? loop.count - 1 : index - 1;
      if (index >= loop.count) index = 0;
      checkedCount = 0;
    } else {
      index = Next(loop, index);
      ++checkedCount;
    }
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

bool FindCrossing(const Loop& loop, LoopCrossing* crossing) {
  for (std::size_t first = 0; first + 2 < loop.count; ++first) {
    const std::size_t lastSecond = first == 0 ? loop.count - 2 : loop.count - 1;
    for (std::size_t second = first + 2; second <= lastSecond; ++second) {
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

void AddTriangle(TriangleList& list, Point a, Point b, Point c) {
  const double turn = Turn(a, b, c);
  if (turn == 0.0 || list.count == kMostFillSolids) return;
  list.triangles[list.count++] = {{a, b, c}, turn > 0.0};
}

bool InsideOrOn(Point a, Point b, Point c, Point point, double sense) {
  return Turn(a, b, point) * sense >= 0.0 && Turn(b, c, point) * sense >= 0.0 &&
         Turn(c, a, point) * sense >= 0.0;
}

// The vertex turns the loop's way and no other vertex lies in or on its
// triangle, but for one that stands at a corner, where the loop touches itself.
bool IsEar(const Loop& loop, std::size_t index, double sense) {
  const std::size_t before = Previous(loop, index);
  const std::size_t after = Next(loop, index);
  const Point a = loop.points[before];
  const Point b = loop.points[index];
  const Point c = loop.points[after];
  if (Turn(a, b, c) * sense <= 0.0) return false;
  for (std::size_t other = 0; other < loop.count; ++other) {
    if (other == before || other == index || other == after) continue;
    const Point point = loop.points[other];
    if (SamePoint(point, a) || SamePoint(point, b) || SamePoint(point, c)) continue;
    if (InsideOrOn(a, b, c, point, sense)) return false;
  }
  return true;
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

// Clips one ear at a time, the search going on from the vertex after the
// last ear, so that a convex loop becomes a fan.
void CutLoop(Loop& loop, TriangleList& triangles) {
  const double sense = TwiceArea(loop) < 0.0 ? -1.0 : 1.0;
  std::size_t start = 0;
  for (;;) {
    DropFlatVertices(loop);
    if (loop.count < 3) return;
    if (loop.count == 3) {
      AddTriangle(triangles, loop.points[0], loop.points[1], loop.points[2]);
      return;
    }
    std::size_t ear = kNoVertex;
    for (std::size_t step = 0; step < loop.count && ear == kNoVertex; ++step) {
      const std::size_t index = (start + step) % loop.count;
      if (IsEar(loop, index, sense)) ear = index;
    }
    if (ear == kNoVertex) ear = SmallestTurn(loop, sense);
    AddTriangle(triangles, loop.points[Previous(loop, ear)], loop.points[ear],
                loop.points[Next(loop, ear)]);
    RemoveVertex(loop, ear);
    start = ear < loop.count ? ear : 0;
  }
}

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

// Each triangle with the first later one it makes a convex quadrilateral with.
std::size_t PairTriangles(const TriangleList& list, FillSolid (&solids)[kMostFillSolids]) {
  bool used[kMostFillSolids] = {};
  std::size_t solidCount = 0;
  for (std::size_t first = 0; first < list.count; ++first) {
    if (used[first]) continue;
    const Triangle& triangle = list.triangles[first];
    FillSolid& solid = solids[solidCount++];
    solid = TriangleSolid(triangle.corners[0], triangle.corners[1], triangle.corners[2]);
    for (std::size_t second = first + 1; second < list.count; ++second) {
      Point outline[4];
      if (used[second] || !ConvexPair(triangle, list.triangles[second], outline)) continue;
      used[second] = true;
      solid = QuadrilateralSolid(outline[0], outline[1], outline[2], outline[3]);
      break;
    }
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
  DropFlatVertices(whole);
  if (whole.count < 3) return 0;
  // Most fills are triangles or convex quadrilaterals: no crossing, no ear
  // to look for. Four vertices that all turn one way cannot cross.
  const Point* points = whole.points;
  if (whole.count == 3) {
    solids[0] = TriangleSolid(points[0], points[1], points[2]);
    return 1;
  }
  if (whole.count == 4) {
    const bool turnsLeft = Turn(points[3], points[0], points[1]) > 0.0;
    if ((Turn(points[0], points[1], points[2]) > 0.0) == turnsLeft &&
        (Turn(points[1], points[2], points[3]) > 0.0) == turnsLeft &&
        (Turn(points[2], points[3], points[0]) > 0.0) == turnsLeft) {
      solids[0] = QuadrilateralSolid(points[0], points[1], points[2], points[3]);
      return 1;
    }
  }
  std::size_t pendingCount = 1;
  TriangleList triangles;
  triangles.count = 0;
  while (pendingCount > 0) {
    Loop loop = pending[--pendingCount];
    DropFlatVertices(loop);
    if (loop.count < 3) continue;
    LoopCrossing crossing;
    if (pendingCount + 2 <= kMostLoops && FindCrossing(loop, &crossing)) {
      SplitAt(loop, crossing, pending[pendingCount], pending[pendingCount + 1]);
      pendingCount += 2;
    } else {
      CutLoop(loop, triangles);
    }
  }
  return PairTriangles(triangles, solids);
}
