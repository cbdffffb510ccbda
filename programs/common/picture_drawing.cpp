// SPDX-License-Identifier: MIT
// A slide drawn as a picture: the reader hands its header, vectors and fills
// to a picture writer, in the screen's colours on the paper.
#include "programs/common/picture_drawing.h"

#include "platform/console.h"

void PictureDrawing::Output::Start(ByteSink& sink, Paper paper, const SlideHeader& header,
                                   PictureWriteFailed writeFailed) {
  paper_ = paper;
  writeFailed_ = writeFailed;
  counts_ = PictureCounts{};
  Check(writer_.Begin(sink, header, PaperRgb(paper)));
}

void PictureDrawing::Output::Finish() { Check(writer_.End()); }

void PictureDrawing::Output::Vector(const SlideVector& vector) {
  ++counts_.vectorCount;
  Check(writer_.Line(vector.from, vector.to, ScreenRgb(vector.color, paper_)));
}

void PictureDrawing::Output::Fill(const SlideFill& fill) {
  const std::size_t vertexCount =
      fill.vertexCount < kMostFillVertices ? fill.vertexCount : kMostFillVertices;
  ++counts_.fillCount;
  Check(writer_.Polygon(fill.vertices, vertexCount, ScreenRgb(fill.color, paper_)));
}

// No percentage: a picture is drawn in a moment. The break is seen here, so
// that it ends even a long slide at once.
void PictureDrawing::Output::Progress(std::int64_t) { EndIfBreakPending(); }

SlideResult PictureDrawing::ReadHeader(FileHandle slideFile, std::int64_t extentSize) {
  reader_.UseSlideFile(slideFile, extentSize);
  return reader_.ReadSlideHeader();
}

SlideResult PictureDrawing::Draw(ByteSink& sink, Paper paper, PictureWriteFailed writeFailed) {
  output_.Start(sink, paper, reader_.Header(), writeFailed);
  const SlideResult result = reader_.ReadSlideRecords();
  if (!result.Failed()) output_.Finish();
  return result;
}
