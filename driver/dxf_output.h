// SPDX-License-Identifier: MIT
// sld2dxf's output of the slide reader: every vector through the DXF writer's
// pen, the percentage after every record, and the fatal slide report.
#pragma once

#include <cstdint>
#include <string_view>

#include "slide/slide_output.h"

// Draws the vector in its colour: DXFcolor, DXFmoveTo its start, DXFlineTo its end.
void EmitVector(const SlideVector& vector);

// Rewrites the percentage bytesRead / SlideSize at the end of the conversion line.
void ShowProgress(std::int64_t bytesRead);

// The fatal report on an unreadable or malformed slide; ends the process (1).
[[noreturn]] void SlideError(std::string_view message);

// The header and the fills draw nothing.
class DxfOutput final : public SlideOutput {
 public:
  void Header(const SlideHeader&) override {}
  void Vector(const SlideVector& vector) override { EmitVector(vector); }
  void Fill(const SlideFill&) override {}
  void Progress(std::int64_t bytesRead) override { ShowProgress(bytesRead); }
};
