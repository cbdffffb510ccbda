// SPDX-License-Identifier: MIT
// A pen in place of the DXF writer that records every call made to it.
//
// It defines every writer operation the slide reader calls, so the linker never
// needs the real drawing writer from its library.
#include "tests/unit/recording_pen.h"

#include "dxf/dxf_writer.h"

namespace {
std::vector<PenCall> calls;
}  // namespace

const std::vector<PenCall>& PenCalls() { return calls; }

void ClearPen() { calls.clear(); }

void DXFcolor(std::int16_t color) { calls.push_back({PenCall::kColor, color, 0.0, 0.0}); }

void DXFmoveTo(double x, double y) { calls.push_back({PenCall::kMoveTo, 0, x, y}); }

void DXFlineTo(double x, double y) { calls.push_back({PenCall::kLineTo, 0, x, y}); }
