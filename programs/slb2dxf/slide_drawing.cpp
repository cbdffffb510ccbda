// SPDX-License-Identifier: MIT
// A slide of the library drawn into a DXF file, with the percentage at the
// end of its conversion line.
#include "programs/slb2dxf/slide_drawing.h"

#include <string_view>

#include "dxf/dxf_writer.h"
#include "platform/console.h"
#include "programs/common/progress.h"
#include "slide/slide_reader.h"

namespace {

// The header and the fills draw nothing.
class LibraryDxfOutput final : public SlideOutput {
 public:
  // The slide that the reader reads next has this many bytes; its first
  // field is written at the first record.
  void StartSlide(std::int64_t extentSize) {
    extentSize_ = extentSize;
    shown_ = -1;
  }

  void Header(const SlideHeader&) override {}

  void Vector(const SlideVector& vector) override {
    DXFcolor(static_cast<std::int16_t>(vector.color));
    DXFmoveTo(vector.fromX, vector.fromY);
    DXFlineTo(vector.toX, vector.toY);
  }

  void Fill(const SlideFill&) override {}

  // The field goes out only when the number it shows changes: a slide of a
  // million records costs a hundred console writes, not a million.
  void Progress(std::int64_t bytesRead) override {
    const int percent = percent_.Of(bytesRead, extentSize_);
    if (percent == shown_) return;
    shown_ = percent;
    char output[kProgressOutputSize];
    FormatProgressOutput(percent, output);
    ConsoleWrite(std::string_view(output, sizeof output));
  }

 private:
  std::int64_t extentSize_ = 1;
  RememberedPercent percent_;
  int shown_ = -1;  // none yet on this slide
};

LibraryDxfOutput dxfOutput;
SlideReader slideReader(dxfOutput);

}  // namespace

SlideResult DrawSlide(FileHandle library, std::int64_t extentSize, const std::string& dxfPath) {
  slideReader.UseSlideFile(library, extentSize);
  dxfOutput.StartSlide(extentSize);
  SlideResult result = slideReader.ReadSlideHeader();
  if (result.Failed()) return result;
  DXFopenNew(dxfPath);
  slideReader.SetSlideColor(kStartColor);
  do {
    result = slideReader.ReadSlideRecord();
    if (result.Failed()) return result;
  } while (slideReader.RecordKind() != kEndOfSlide);
  return result;
}
