// SPDX-License-Identifier: MIT
// A slide's fill polygon cut into the triangles and four-cornered pieces that
// DXF SOLID entities draw.
#pragma once

#include <cstddef>

#include "slide/slide_output.h"

// A corner on the recorded screen, in pixels: one of the fill's vertices, or
// the point where two of its edges cross.
struct SolidCorner {
  double x = 0.0;
  double y = 0.0;
};

// One SOLID's corners in DXF order: a triangle gives its third corner twice;
// a convex quadrilateral whose outline runs a b c d gives a b d c.
struct FillSolid {
  SolidCorner corners[4];
};

// A polygon of n vertices never gives more than n - 2 triangles, so no fill
// the reader accepts gives more SOLIDs than this.
constexpr std::size_t kMostFillSolids = kMostFillVertices - 2;

// Cuts the polygon into SOLIDs that cover it, whichever way it runs round,
// writes them to solids in the order to draw them and gives their count.
// Repeated and collinear vertices add nothing; fewer than three vertices that
// span an area give no SOLID. A polygon that crosses itself is first cut at
// its crossings into loops that do not, and each loop is filled. Vertices
// past kMostFillVertices are ignored. Work is bounded for every input.
std::size_t CutFill(const SlideFill& fill, FillSolid (&solids)[kMostFillSolids]);
