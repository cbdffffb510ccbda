// SPDX-License-Identifier: MIT
// A slide of the library drawn into a DXF file, with the percentage at the
// end of its conversion line.
#include "programs/slb2dxf/slide_drawing.h"

#include <string_view>

#include "dxf/dxf_writer.h"
#include "programs/common/progress.h"
#include "programs/common/quiet_run.h"
#include "programs/slb2dxf/fill_solids.h"
#include "slide/slide_reader.h"

namespace {

// The header draws nothing; fills draw only when asked for.
class LibraryDxfOutput final : public SlideOutput {
 public:
  void DrawFills(bool fills) { drawFills_ = fills; }

  // The slide that the reader reads next has this many bytes; its first
  // field is written at the first record.
  void StartSlide(std::int64_t extentSize) {
    extentSize_ = extentSize;
    shown_ = -1;
    fillCounts_ = FillCounts{};
  }

  const FillCounts& SlideFillCounts() const { return fillCounts_; }

  void Header(const SlideHeader& header) override {
    scaleX_ = header.scaleX;
    scaleY_ = header.scaleY;
  }

  void Vector(const SlideVector& vector) override {
    DXFcolor(static_cast<std::int16_t>(vector.color));
    DXFmoveTo(vector.fromX, vector.fromY);
    DXFlineTo(vector.toX, vector.toY);
  }

  // Colour 0 is the screen's background: a SOLID in it would hide the
  // drawing in a CAD program. Corners scale as the ends of vectors do.
  void Fill(const SlideFill& fill) override {
    if (!drawFills_) return;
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

  // The field goes out only when the number it shows changes: a slide of a
  // million records costs a hundred console writes, not a million.
  void Progress(std::int64_t bytesRead) override {
    const int percent = percent_.Of(bytesRead, extentSize_);
    if (percent == shown_) return;
    shown_ = percent;
    char output[kProgressOutputSize];
    FormatProgressOutput(percent, output);
    ShowProgressOutput(std::string_view(output, sizeof output));
  }

 private:
  std::int64_t extentSize_ = 1;
  RememberedPercent percent_;
  int shown_ = -1;  // none yet on this slide
  bool drawFills_ = false;
  double scaleX_ = 0.0;
  double scaleY_ = 0.0;
  FillCounts fillCounts_;
  FillSolid solids_[kMostFillSolids];
};

LibraryDxfOutput dxfOutput;
SlideReader slideReader(dxfOutput);

}  // namespace

SlideResult DrawSlide(FileHandle library, std::int64_t extentSize, ByteSink& dxfFile) {
  slideReader.UseSlideFile(library, extentSize);
  dxfOutput.StartSlide(extentSize);
  const SlideResult result = slideReader.ReadSlideHeader();
  if (result.Failed()) return result;
  DXFopenSink(dxfFile);
  return slideReader.ReadSlideRecords();
}

void DrawFills(bool fills) { dxfOutput.DrawFills(fills); }

FillCounts SlideFillCounts() { return dxfOutput.SlideFillCounts(); }
