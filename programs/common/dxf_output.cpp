// SPDX-License-Identifier: MIT
// The one slide-to-DXF output: LINEs, SOLIDs through the fill cutter, the
// percentage field.
#include "programs/common/dxf_output.h"

#include <string_view>

#include "programs/common/console_texts.h"
#include "programs/common/quiet_run.h"

namespace {

constexpr std::string_view kWrittenWords = "Zapsano slidu: ";
constexpr std::string_view kNotWrittenWords = ", nezapsano: ";
constexpr std::string_view kFillWords = "Vyplni: ";
constexpr std::string_view kSolidWords = ", SOLIDu: ";
constexpr std::string_view kBackgroundFillWords = ", vynechano v barve 0: ";

}  // namespace

void DxfOutput::StartSlide(std::int64_t slideSize) {
  slideSize_ = slideSize;
  shown_ = -1;
  fillCounts_ = FillCounts{};
}

// Out of line, as a function of its own beside the reader: inlined into the
// reader's record loop, the LINE's groups leave fewer registers to the loop.
[[gnu::noinline]] void DxfOutput::EmitVector(const SlideVector& vector) {
  file_.DXFcolor(static_cast<std::int16_t>(vector.color));
  file_.DXFmoveTo(vector.fromX, vector.fromY);
  file_.DXFlineTo(vector.toX, vector.toY);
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
  file_.DXFcolor(static_cast<std::int16_t>(fill.color));
  for (std::size_t index = 0; index < solidCount; ++index) {
    const SolidCorner* corners = solids_[index].corners;
    file_.DXFsolid(corners[0].x * scaleX_, corners[0].y * scaleY_, corners[1].x * scaleX_,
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

FillCounts& operator+=(FillCounts& total, const FillCounts& slide) {
  total.fillCount += slide.fillCount;
  total.solidCount += slide.solidCount;
  total.backgroundCount += slide.backgroundCount;
  return total;
}

std::string WrittenSummary(std::size_t writtenCount, std::size_t notWrittenCount) {
  return std::string(kWrittenWords) + std::to_string(writtenCount) +
         std::string(kNotWrittenWords) + std::to_string(notWrittenCount) +
         std::string(kLineEnd);
}

std::string FillSummary(const FillCounts& counts) {
  return std::string(kFillWords) + std::to_string(counts.fillCount) + std::string(kSolidWords) +
         std::to_string(counts.solidCount) + std::string(kBackgroundFillWords) +
         std::to_string(counts.backgroundCount) + std::string(kLineEnd);
}
