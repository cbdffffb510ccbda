// SPDX-License-Identifier: MIT
// A slide drawn as a picture: the reader hands its header, vectors and fills
// to a picture writer, in the screen's colours on the paper.
#include "programs/common/picture_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/console.h"

namespace {

// The natural size fitted into longerSide x longerSide, its proportions
// kept, or as it is for no longer side.
PictureSize FittedSize(PictureSize natural, std::int64_t longerSide) {
  if (longerSide == 0) return natural;
  const double width = static_cast<double>(natural.width);
  const double height = static_cast<double>(natural.height);
  const double scale = static_cast<double>(longerSide) / std::max(width, height);
  return {std::max<std::int64_t>(1, std::llround(width * scale)),
          std::max<std::int64_t>(1, std::llround(height * scale))};
}

}  // namespace

SlideResult PictureDrawing::Output::Start(ByteSink& sink, const PictureLook& look,
                                          const SlideHeader& header,
                                          PictureWriteFailed writeFailed) {
  paper_ = look.paper;
  transparent_ = look.transparent;
  writeFailed_ = writeFailed;
  counts_ = PictureCounts{};
  const PictureSize size = FittedSize(writer_.NaturalSize(header), look.size);
  const std::string_view refusal = writer_.Refusal(size);
  if (!refusal.empty()) return {refusal};
  Check(writer_.Begin(sink, header, size, RgbOf(kBackgroundColorNumber)));
  return {};
}

// Colour 0 draws the background again, which is no colour when it is transparent.
std::uint32_t PictureDrawing::Output::RgbOf(std::uint16_t color) const {
  if (transparent_ && (color & 0xFF) == kBackgroundColorNumber) return kClearRgb;
  return ScreenRgb(color, paper_);
}

void PictureDrawing::Output::Finish() { Check(writer_.End()); }

void PictureDrawing::Output::Vector(const SlideVector& vector) {
  ++counts_.vectorCount;
  Check(writer_.Line(vector.from, vector.to, RgbOf(vector.color)));
}

void PictureDrawing::Output::Fill(const SlideFill& fill) {
  const std::size_t vertexCount =
      fill.vertexCount < kMostFillVertices ? fill.vertexCount : kMostFillVertices;
  ++counts_.fillCount;
  Check(writer_.Polygon(fill.vertices, vertexCount, RgbOf(fill.color)));
}

// No percentage: a picture is drawn in a moment. The break is seen here, so
// that it ends even a long slide at once.
void PictureDrawing::Output::Progress(std::int64_t) { EndIfBreakPending(); }

SlideResult PictureDrawing::ReadHeader(FileHandle slideFile, std::int64_t extentSize) {
  reader_.UseSlideFile(slideFile, extentSize);
  return reader_.ReadSlideHeader();
}

SlideResult PictureDrawing::Draw(ByteSink& sink, const PictureLook& look,
                                 PictureWriteFailed writeFailed) {
  const SlideResult refusal = output_.Start(sink, look, reader_.Header(), writeFailed);
  if (refusal.Failed()) return refusal;
  const SlideResult result = reader_.ReadSlideRecords();
  if (!result.Failed()) output_.Finish();
  return result;
}
