// SPDX-License-Identifier: MIT
// The cutting of fill polygons into SOLIDs, checked on a table of polygons and
// on random ones by area, by the screen points each SOLID covers and by the
// DXF corner order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "programs/common/fill_solids.h"

namespace {

// Not every C++ library defines M_PI.
constexpr double kPi = 3.14159265358979323846;

using Polygon = std::vector<SlidePoint>;

struct FillSolids {
  FillSolid solids[kMostFillSolids];
  std::size_t solidCount = 0;
};

FillSolids Cut(const Polygon& polygon) {
  SlideFill fill;
  fill.vertices = polygon.data();
  fill.vertexCount = polygon.size();
  FillSolids result;
  result.solidCount = CutFill(fill, result.solids);
  return result;
}

double Turn(SolidCorner o, SolidCorner a, SolidCorner b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The outline of a SOLID from its corners in DXF order: 1 2 4 3.
std::vector<SolidCorner> Outline(const FillSolid& solid) {
  return {solid.corners[0], solid.corners[1], solid.corners[3], solid.corners[2]};
}

double OutlineArea(const std::vector<SolidCorner>& outline) {
  double twice = 0.0;
  for (std::size_t index = 0; index < outline.size(); ++index) {
    const SolidCorner& a = outline[index];
    const SolidCorner& b = outline[(index + 1) % outline.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2.0;
}

double PolygonArea(const Polygon& polygon) {
  std::vector<SolidCorner> outline;
  for (const SlidePoint& point : polygon) {
    outline.push_back({static_cast<double>(point.x), static_cast<double>(point.y)});
  }
  return outline.size() < 3 ? 0.0 : OutlineArea(outline);
}

// A SOLID's outline in DXF order never turns both ways and spans an area: the
// corner order is right and the piece is convex.
bool IsConvex(const FillSolid& solid) {
  const std::vector<SolidCorner> outline = Outline(solid);
  bool left = false;
  bool right = false;
  for (std::size_t index = 0; index < 4; ++index) {
    const double turn =
        Turn(outline[index], outline[(index + 1) % 4], outline[(index + 2) % 4]);
    left = left || turn > 0.0;
    right = right || turn < 0.0;
  }
  return left != right && OutlineArea(outline) != 0.0;
}

// Inside, or on an edge too where edge is true: where edges cross, two
// SOLIDs may meet on a line through sample points.
bool Covers(const FillSolid& solid, double x, double y, bool edge) {
  const std::vector<SolidCorner> outline = Outline(solid);
  const double sense = OutlineArea(outline) > 0.0 ? 1.0 : -1.0;
  for (std::size_t index = 0; index < 4; ++index) {
    const SolidCorner& a = outline[index];
    const SolidCorner& b = outline[(index + 1) % 4];
    if (a.x == b.x && a.y == b.y) continue;
    const double side = Turn(a, b, {x, y}) * sense;
    if (side < 0.0 || (side == 0.0 && !edge)) return false;
  }
  return true;
}

// Inside by the even-odd rule, as the screen fills a polygon.
bool InsideEvenOdd(const Polygon& polygon, double x, double y) {
  bool inside = false;
  for (std::size_t index = 0; index < polygon.size(); ++index) {
    const SlidePoint& a = polygon[index];
    const SlidePoint& b = polygon[(index + 1) % polygon.size()];
    if ((a.y > y) == (b.y > y)) continue;
    const double crossX = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (crossX > x) inside = !inside;
  }
  return inside;
}

double DistanceToEdge(const Polygon& polygon, double x, double y) {
  double nearest = INFINITY;
  for (std::size_t index = 0; index < polygon.size(); ++index) {
    const SlidePoint& a = polygon[index];
    const SlidePoint& b = polygon[(index + 1) % polygon.size()];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double along = length2 == 0.0 ? 0.0 : ((x - a.x) * dx + (y - a.y) * dy) / length2;
    along = std::min(1.0, std::max(0.0, along));
    nearest = std::min(nearest, std::hypot(a.x + along * dx - x, a.y + along * dy - y));
  }
  return nearest;
}

// How often the outline goes round the point, counter-clockwise counted up.
int Winding(const Polygon& polygon, double x, double y) {
  int winding = 0;
  for (std::size_t index = 0; index < polygon.size(); ++index) {
    const SlidePoint& a = polygon[index];
    const SlidePoint& b = polygon[(index + 1) % polygon.size()];
    const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
    if (a.y <= y && b.y > y && side > 0) ++winding;
    if (b.y <= y && a.y > y && side < 0) --winding;
  }
  return winding;
}

// Sample points off every line between two pixels of a small screen: the
// pixel centres, nudged up by less than any such line can reach. Where edges
// cross, the cut places the crossing within 1/512 pixel; a margin leaves out
// the points that close to an edge.
template <typename Visit>
void ForEachSample(const Polygon& polygon, double margin, Visit visit) {
  if (polygon.empty()) return;
  int lowX = polygon[0].x;
  int highX = lowX;
  int lowY = polygon[0].y;
  int highY = lowY;
  for (const SlidePoint& point : polygon) {
    lowX = std::min<int>(lowX, point.x);
    highX = std::max<int>(highX, point.x);
    lowY = std::min<int>(lowY, point.y);
    highY = std::max<int>(highY, point.y);
  }
  const double nudge = 1.0 / 4096;
  for (int x = lowX - 1; x <= highX; ++x) {
    for (int y = lowY - 1; y <= highY; ++y) {
      const double sampleX = x + 0.5;
      const double sampleY = y + 0.5 + nudge;
      if (margin > 0.0 && DistanceToEdge(polygon, sampleX, sampleY) < margin) continue;
      visit(sampleX, sampleY);
    }
  }
}

// Where the cut moves an edge, by a crossing's placing.
constexpr double kCrossingMargin = 1.0 / 64;

std::size_t CoverCount(const FillSolids& result, double x, double y, bool edge = false) {
  std::size_t count = 0;
  for (std::size_t index = 0; index < result.solidCount; ++index) {
    if (Covers(result.solids[index], x, y, edge)) ++count;
  }
  return count;
}

bool IsVertexOf(const Polygon& polygon, SolidCorner corner) {
  return std::any_of(polygon.begin(), polygon.end(), [&](const SlidePoint& point) {
    return point.x == corner.x && point.y == corner.y;
  });
}

// What every cut must give: SOLIDs in DXF order, within the bound.
void ExpectWellFormed(const FillSolids& result) {
  ASSERT_LE(result.solidCount, kMostFillSolids);
  for (std::size_t index = 0; index < result.solidCount; ++index) {
    EXPECT_TRUE(IsConvex(result.solids[index])) << "SOLID " << index;
  }
}

// A simple polygon is covered exactly: the areas add up to its own, every
// point inside lies in one SOLID and no point outside in any, and every
// corner is one of its vertices, so that it scales as the vertices do.
void ExpectExactCover(const Polygon& polygon, const FillSolids& result) {
  double area = 0.0;
  for (std::size_t index = 0; index < result.solidCount; ++index) {
    area += std::fabs(OutlineArea(Outline(result.solids[index])));
    for (const SolidCorner& corner : result.solids[index].corners) {
      EXPECT_TRUE(IsVertexOf(polygon, corner)) << corner.x << "," << corner.y;
    }
  }
  EXPECT_EQ(area, std::fabs(PolygonArea(polygon)));
  std::size_t wrongCount = 0;
  ForEachSample(polygon, 0.0, [&](double x, double y) {
    const std::size_t wanted = InsideEvenOdd(polygon, x, y) ? 1 : 0;
    if (CoverCount(result, x, y) != wanted) ++wrongCount;
  });
  EXPECT_EQ(wrongCount, 0u);
}

Polygon Reversed(Polygon polygon) {
  std::reverse(polygon.begin(), polygon.end());
  return polygon;
}

// A regular polygon of count vertices (or a star, with every other vertex
// at the inner radius), counter-clockwise from the right.
Polygon RoundPolygon(int count, double radius, double innerRadius) {
  Polygon polygon;
  for (int index = 0; index < count; ++index) {
    const double angle = 2.0 * kPi * index / count;
    const double r = index % 2 == 1 ? innerRadius : radius;
    polygon.push_back({static_cast<std::int16_t>(std::lround(100 + r * std::cos(angle))),
                       static_cast<std::int16_t>(std::lround(100 + r * std::sin(angle)))});
  }
  return polygon;
}

// ---- A table of polygons.

struct PolygonCase {
  std::string name;
  Polygon polygon;
  std::size_t solidCount;
  bool simple;  // covered exactly; else the points the outline goes round
};

void PrintTo(const PolygonCase& polygonCase, std::ostream* out) { *out << polygonCase.name; }

std::vector<PolygonCase> PolygonCases() {
  const Polygon triangle = {{10, 10}, {60, 15}, {30, 50}};
  const Polygon square = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
  const Polygon kite = {{10, 30}, {40, 10}, {70, 30}, {40, 60}};
  // An arrow head: the fourth vertex turns inwards.
  const Polygon dart = {{10, 10}, {40, 25}, {70, 10}, {40, 60}};
  const Polygon convex15 = RoundPolygon(15, 60, 60);
  const Polygon star15 = RoundPolygon(15, 60, 25);
  // A comb of four teeth: 15 vertices, most of them reflex or in a row.
  const Polygon comb = {{0, 0},   {80, 0},  {80, 40}, {70, 40}, {70, 10},
                        {50, 10}, {50, 40}, {40, 40}, {40, 10}, {20, 10},
                        {20, 40}, {10, 40}, {10, 10}, {5, 10},  {5, 40}};
  // The square with a point in the middle of every side and one corner twice.
  const Polygon straightSides = {{10, 10}, {30, 10}, {50, 10}, {50, 30}, {50, 50},
                                 {50, 50}, {30, 50}, {10, 50}, {10, 30}};
  // Each vertex twice, the last once more as the first: a triangle.
  const Polygon repeated = {{10, 10}, {10, 10}, {60, 15}, {60, 15},
                            {30, 50}, {30, 50}, {10, 10}};
  // A spike out of the square's top and straight back.
  const Polygon spike = {{10, 10}, {50, 10}, {50, 50}, {30, 50}, {30, 90}, {30, 50}, {10, 50}};
  // An L: a concave hexagon.
  const Polygon ell = {{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 70}, {0, 70}};
  // A quadrilateral whose corners are given across: its edges cross in the middle.
  const Polygon bowTie = {{10, 10}, {50, 50}, {50, 10}, {10, 50}};
  // A bow tie whose crossing falls between pixels.
  const Polygon skewBowTie = {{0, 0}, {31, 20}, {30, 0}, {0, 17}};
  // An eight drawn with a crossing and a concave lobe.
  const Polygon eight = {{0, 0}, {40, 40}, {40, 60}, {20, 50}, {0, 60}, {40, 0}};
  return {
      {"triangle", triangle, 1, true},
      {"triangle_clockwise", Reversed(triangle), 1, true},
      {"square", square, 1, true},
      {"square_clockwise", Reversed(square), 1, true},
      {"kite", kite, 1, true},
      {"concave_quadrilateral", dart, 2, true},
      {"concave_quadrilateral_clockwise", Reversed(dart), 2, true},
      {"largest_convex", convex15, 7, true},
      {"largest_convex_clockwise", Reversed(convex15), 7, true},
      {"largest_star", star15, 10, true},
      {"largest_comb", comb, 6, true},
      {"concave_hexagon", ell, 2, true},
      {"collinear_vertices", straightSides, 1, true},
      {"repeated_vertices", repeated, 1, true},
      {"spike", spike, 1, true},
      {"bow_tie", bowTie, 2, false},
      {"bow_tie_clockwise", Reversed(bowTie), 2, false},
      {"bow_tie_off_the_pixels", skewBowTie, 2, false},
      {"eight", eight, 3, false},
      {"five_pointed_star", {{32, 45}, {42, 5}, {10, 30}, {54, 30}, {22, 5}}, 3, false},
  };
}

class CutPolygon : public testing::TestWithParam<PolygonCase> {};

TEST_P(CutPolygon, GivesConvexSolidsThatCoverIt) {
  const PolygonCase& polygonCase = GetParam();
  const FillSolids result = Cut(polygonCase.polygon);
  ExpectWellFormed(result);
  EXPECT_EQ(result.solidCount, polygonCase.solidCount);
  if (polygonCase.simple) {
    ExpectExactCover(polygonCase.polygon, result);
    return;
  }
  // A polygon that crosses itself: every point that the outline goes round
  // is covered (the points the screen fills among them), and no other. The
  // middle of the star, which the outline goes round twice, is filled where
  // the screen leaves it empty.
  std::size_t missedCount = 0;
  std::size_t strayCount = 0;
  ForEachSample(polygonCase.polygon, kCrossingMargin, [&](double x, double y) {
    if (Winding(polygonCase.polygon, x, y) != 0) {
      if (CoverCount(result, x, y, true) == 0) ++missedCount;
    } else if (CoverCount(result, x, y, false) != 0) {
      ++strayCount;
    }
  });
  EXPECT_EQ(missedCount, 0u);
  EXPECT_EQ(strayCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(Polygons, CutPolygon, testing::ValuesIn(PolygonCases()),
                         [](const testing::TestParamInfo<PolygonCase>& param) {
                           return param.param.name;
                         });

// ---- Nothing to fill.

TEST(CutFill, FewerThanThreeDistinctVerticesGiveNothing) {
  const std::vector<Polygon> flat = {
      {},
      {{5, 5}},
      {{5, 5}, {9, 7}},
      {{5, 5}, {9, 7}, {5, 5}, {9, 7}},
      {{5, 5}, {5, 5}, {5, 5}},
      {{0, 0}, {10, 10}, {20, 20}, {5, 5}},
  };
  for (const Polygon& polygon : flat) EXPECT_EQ(Cut(polygon).solidCount, 0u);
}

TEST(CutFill, VerticesPastTheLimitAreIgnored) {
  Polygon polygon = RoundPolygon(15, 60, 60);
  const FillSolids limited = Cut(polygon);
  polygon.push_back({-1000, -1000});
  polygon.push_back({3000, 3000});
  const FillSolids longer = Cut(polygon);
  ASSERT_EQ(longer.solidCount, limited.solidCount);
  for (std::size_t index = 0; index < limited.solidCount; ++index) {
    for (int corner = 0; corner < 4; ++corner) {
      EXPECT_EQ(longer.solids[index].corners[corner].x,
                limited.solids[index].corners[corner].x);
      EXPECT_EQ(longer.solids[index].corners[corner].y,
                limited.solids[index].corners[corner].y);
    }
  }
}

// The screen's extremes: corner products near 2^32 stay exact.
TEST(CutFill, ExtremeCoordinatesStayExact) {
  const Polygon polygon = {
      {-32768, -32768}, {32767, -32768}, {32767, 32767}, {0, 100}, {-32768, 32767}};
  const FillSolids result = Cut(polygon);
  ExpectWellFormed(result);
  double area = 0.0;
  for (std::size_t index = 0; index < result.solidCount; ++index) {
    area += std::fabs(OutlineArea(Outline(result.solids[index])));
  }
  EXPECT_EQ(area, std::fabs(PolygonArea(polygon)));
}

// ---- Random polygons, the same on every run.

// count vertices round a centre at rising angles: simple unless rounding to
// pixels makes two edges meet, which the test then leaves out.
Polygon RandomStarShaped(std::mt19937& random, std::size_t count) {
  std::vector<double> angles;
  for (std::size_t index = 0; index < count; ++index) {
    angles.push_back(static_cast<double>(random() % 100000) / 100000.0 * 2.0 * kPi);
  }
  std::sort(angles.begin(), angles.end());
  Polygon polygon;
  for (double angle : angles) {
    const double radius = 5.0 + static_cast<double>(random() % 30);
    polygon.push_back({static_cast<std::int16_t>(std::lround(40 + radius * std::cos(angle))),
                       static_cast<std::int16_t>(std::lround(40 + radius * std::sin(angle)))});
  }
  if (random() % 2 == 1) std::reverse(polygon.begin(), polygon.end());
  return polygon;
}

bool SegmentsMeet(SlidePoint a, SlidePoint b, SlidePoint c, SlidePoint d) {
  const auto side = [](SlidePoint o, SlidePoint p, SlidePoint q) {
    const long long turn = static_cast<long long>(p.x - o.x) * (q.y - o.y) -
                           static_cast<long long>(p.y - o.y) * (q.x - o.x);
    return (turn > 0) - (turn < 0);
  };
  const auto within = [](SlidePoint o, SlidePoint p, SlidePoint q) {
    return std::min(o.x, p.x) <= q.x && q.x <= std::max(o.x, p.x) &&
           std::min(o.y, p.y) <= q.y && q.y <= std::max(o.y, p.y);
  };
  const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
  if (s1 != s2 && s3 != s4 && s1 * s2 <= 0 && s3 * s4 <= 0 && !(s1 == 0 && s2 == 0)) {
    return true;
  }
  return (s1 == 0 && within(a, b, c)) || (s2 == 0 && within(a, b, d)) ||
         (s3 == 0 && within(c, d, a)) || (s4 == 0 && within(c, d, b));
}

// No two edges meet but neighbours at their common vertex, and no vertex repeats.
bool IsSimple(const Polygon& polygon) {
  const std::size_t count = polygon.size();
  for (std::size_t first = 0; first < count; ++first) {
    for (std::size_t second = first + 1; second < count; ++second) {
      if (polygon[first].x == polygon[second].x && polygon[first].y == polygon[second].y) {
        return false;
      }
      const bool neighbours = second == first + 1 || (first == 0 && second == count - 1);
      if (neighbours) continue;
      if (SegmentsMeet(polygon[first], polygon[(first + 1) % count], polygon[second],
                       polygon[(second + 1) % count])) {
        return false;
      }
    }
  }
  return true;
}

TEST(CutFill, RandomSimplePolygonsAreCoveredExactly) {
  std::mt19937 random(20240921);
  std::size_t testedCount = 0;
  for (int round = 0; round < 1500; ++round) {
    const Polygon polygon = RandomStarShaped(random, 3 + random() % 13);
    if (!IsSimple(polygon)) continue;
    ++testedCount;
    const FillSolids result = Cut(polygon);
    ExpectWellFormed(result);
    ExpectExactCover(polygon, result);
    if (HasFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
  EXPECT_GT(testedCount, 1000u);
}

// Any vertices at all, on small grids so that they repeat, line up, touch
// and cross: the cut ends within the bound, and every point that the outline
// goes round is covered, so whatever the screen fills is.
TEST(CutFill, AnyPolygonIsCoveredWithinBounds) {
  std::mt19937 random(7);
  std::size_t missedCount = 0;
  std::size_t sampleCount = 0;
  for (int round = 0; round < 8000; ++round) {
    Polygon polygon(random() % (kMostFillVertices + 1));
    const unsigned span = round % 2 == 0 ? 8 : 40;
    for (SlidePoint& point : polygon) {
      point = {static_cast<std::int16_t>(random() % span),
               static_cast<std::int16_t>(random() % span)};
    }
    const FillSolids result = Cut(polygon);
    ExpectWellFormed(result);
    ForEachSample(polygon, kCrossingMargin, [&](double x, double y) {
      if (Winding(polygon, x, y) == 0) return;
      ++sampleCount;
      if (CoverCount(result, x, y, true) == 0) ++missedCount;
    });
    if (HasFailure() || missedCount > 0) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
  EXPECT_GT(sampleCount, 400000u);
}

}  // namespace
