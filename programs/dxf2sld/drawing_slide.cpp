// SPDX-License-Identifier: MIT
// One drawing held in memory made into a slide.
#include "programs/dxf2sld/drawing_slide.h"

#include <algorithm>
#include <cmath>

#include "programs/dxf2sld/screen_view.h"
#include "programs/dxf2sld/slide_pen.h"
#include "slide/slide_writer.h"

namespace {

constexpr std::uint8_t kSlideType = 0x56;
constexpr std::uint8_t kSlideLevel = 2;

DrawingResult DxfFailure(const DxfResult& dxf) {
  DrawingResult result;
  result.fault = DrawingFault::kDxf;
  result.dxf = dxf;
  return result;
}

DrawingResult Fault(DrawingFault fault) {
  DrawingResult result;
  result.fault = fault;
  return result;
}

}  // namespace

DrawingSlide::DrawingSlide() : writer_(std::make_unique<SlideWriter>()) {}
DrawingSlide::~DrawingSlide() = default;

DrawingResult DrawingSlide::Prepare(const std::uint8_t* bytes, std::size_t size,
                                    const SlideOptions& options) {
  options_ = options;
  // The extents before the scale is known: each curve within a share of its
  // own size that no screen shows.
  DxfTolerance extentsTolerance;
  extentsTolerance.relative =
      kFlatteningPixels /
      static_cast<double>(std::max(options.screen.width, options.screen.height));
  ExtentsPen extents;
  if (const DxfResult opened = drawing_.Open(bytes, size, extents, extentsTolerance);
      opened.Failed()) {
    return DxfFailure(opened);
  }
  if (extents.IsEmpty() || drawing_.DrawnEntityCount() == 0) return Fault(DrawingFault::kEmpty);
  if (options.viewGiven) {
    view_ = options.view;
  } else {
    const ViewWindow box = extents.Box();
    if (box.x1 == box.x0 && box.y1 == box.y0) return Fault(DrawingFault::kNoSize);
    view_ = FitView(box, options.screen);
    // Extents finer than doubles resolve where they lie (1e-10 wide at 1e6)
    // or than a pixel's scale can hold fit no window: they have no size.
    const ScreenMapping mapping(view_, options.screen);
    if (!(view_.x1 > view_.x0) || !(view_.y1 > view_.y0) ||
        !std::isfinite(mapping.pixelsPerUnitX) || !std::isfinite(mapping.pixelsPerUnitY)) {
      return Fault(DrawingFault::kNoSize);
    }
  }
  if (!IsUsableView(view_)) return Fault(DrawingFault::kUnusableView);
  return {};
}

DrawingResult DrawingSlide::Write(ByteSink& sink) {
  StoredSlideHeader header;
  header.type = kSlideType;
  header.level = kSlideLevel;
  header.highX = static_cast<std::int16_t>(options_.screen.width - 1);
  header.highY = static_cast<std::int16_t>(options_.screen.height - 1);
  header.aspectValue = AspectValue(view_);
  header.highByteFirst = options_.bigEndian;
  const ScreenMapping mapping(view_, options_.screen);
  SlidePen pen(mapping, *writer_);
  writer_->WriteHeader(sink, header);
  DxfTolerance tolerance;
  tolerance.absolute = mapping.UnitsFor(kFlatteningPixels);
  if (const DxfResult drawn = drawing_.Draw(pen, tolerance); drawn.Failed()) {
    return DxfFailure(drawn);
  }
  vectorCount_ = pen.VectorCount();
  fillCount_ = pen.FillCount();
  writer_->WriteEndOfSlide();
  if (const SlideWriteResult flushed = writer_->Flush(); flushed.Failed()) {
    DrawingResult result = Fault(DrawingFault::kSinkFailed);
    result.ioCode = flushed.ioCode;
    return result;
  }
  return {};
}
