// SPDX-License-Identifier: MIT
// A slide vector drawn as one DXF line.
#include <cstdint>

#include "driver/dxf_output.h"
#include "programs/common/dxf_file.h"

void EmitVector(const SlideVector& vector) {
  DXFcolor(static_cast<std::int16_t>(vector.color));
  DXFmoveTo(vector.fromX, vector.fromY);
  DXFlineTo(vector.toX, vector.toY);
}
