// SPDX-License-Identifier: MIT
// A pen in place of the DXF writer that records every call made to it.
#pragma once

#include <cstdint>
#include <vector>

struct PenCall {
  enum Kind { kColor, kMoveTo, kLineTo };
  Kind kind;
  std::int16_t color;  // kColor only
  double x, y;         // kMoveTo and kLineTo only
};

// Every DXFcolor, DXFmoveTo and DXFlineTo call since the last ClearPen, in order.
const std::vector<PenCall>& PenCalls();

void ClearPen();
