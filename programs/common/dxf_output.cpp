// SPDX-License-Identifier: MIT
// The one slide-to-DXF output: LINEs, SOLIDs through the fill cutter, the
// percentage field.
#include "programs/common/dxf_output.h"

#include <string_view>

#include "programs/common/dxf_file.h"
#include "programs/common/quiet_run.h"

void DxfOutput::StartSlide(std::int64_t slideSize) {
  slideSize_ = slideSize;
  shown_ = -1;
  fillCounts_ = FillCounts{};
}

void DxfOutput::EmitVector(const SlideVector& vector) {
  DXFcolor(static_cast<std::int16_t>(vector.color));
  DXFmoveTo(vector.fromX, vector.fromY);
  DXFlineTo(vector.toX, vector.toY);
}

// Colour 0 is the screen's background: a SOLID in it would hide the drawing
// in a CAD program.
void DxfOutput::Fill(const SlideFill& fill) {
  if (!options_.fills) return;
  ++fillCounts_.fillCount;
  if (fill.color == 0) {
    ++fillCounts_.backgroundCount;
    return;
  }
  const std::size_t solidCount = CutFill(fill, solids_);
  DXFcolor(static_cast<std::int16_t>(fill.color));
  for (std::size_t index = 0; index < solidCount; ++index) {
    const SolidCorner* corners = solids_[index].corners;
    DXFsolid(corners[0].x * scaleX_, corners[0].y * scaleY_, corners[1].x * scaleX_,
             corners[1].y * scaleY_, corners[2].x * scaleX_, corners[2].y * scaleY_,
             corners[3].x * scaleX_, corners[3].y * scaleY_);
  }
  fillCounts_.solidCount += solidCount;
}

// The field is formatted again only when the number changes; shown only then,
// a slide of a million records costs a hundred console writes, not a million.
void DxfOutput::ShowProgress(std::int64_t bytesRead) {
  const int percent = percent_.Of(bytesRead, slideSize_);
  if (percent != shown_) {
    FormatProgressOutput(percent, output_);
    shown_ = percent;
  } else if (options_.progress == ProgressShown::kWhenChanged) {
    return;
  }
  ShowProgressOutput(std::string_view(output_, sizeof output_));
}
