// SPDX-License-Identifier: MIT
// The one slide-to-DXF output: every vector a LINE through the DXF file's pen,
// each fill polygon SOLIDs when asked, the percentage at the end of the
// conversion line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "programs/common/dxf_file.h"
#include "programs/common/fill_solids.h"
#include "programs/common/progress.h"
#include "slide/slide_output.h"

// How the conversion line's percentage follows the records: its field
// rewritten after every record, or only when the number it shows changes.
enum class ProgressShown { kEveryRecord, kWhenChanged };

struct DxfOutputOptions {
  // Each fill polygon drawn as SOLIDs in its colour, at its place among the
  // lines and in their scale; a fill in colour 0 only counts. Without, fills
  // draw nothing.
  bool fills = false;
  ProgressShown progress = ProgressShown::kEveryRecord;
};

// The fill polygons of the slide drawn last, while fills are drawn.
struct FillCounts {
  std::size_t fillCount = 0;        // every fill polygon, colour 0 included
  std::size_t solidCount = 0;       // the SOLIDs they became
  std::size_t backgroundCount = 0;  // fills in colour 0, left out
};

// Adds the counts of one more slide.
FillCounts& operator+=(FillCounts& total, const FillCounts& slide);

// The line that ends a run of many slides drawn as DXF: "Zapsano slidu: 3,
// nezapsano: 1", the slides written and those not.
std::string WrittenSummary(std::size_t writtenCount, std::size_t notWrittenCount);

// The line after it when fills are drawn: "Vyplni: 12, SOLIDu: 17,
// vynechano v barve 0: 1".
std::string FillSummary(const FillCounts& counts);

// Draws into its DXF file, which the program opens and closes.
class DxfOutput final : public SlideOutput {
 public:
  explicit DxfOutput(DxfOutputOptions options = {}) : options_(options) {}

  DxfFile& File() { return file_; }

  void SetOptions(DxfOutputOptions options) { options_ = options; }

  // The slide that the reader reads next has slideSize bytes, the whole of
  // its percentage; its first field goes out at its first record, its fill
  // counts start at 0.
  void StartSlide(std::int64_t slideSize);

  const FillCounts& SlideFillCounts() const { return fillCounts_; }

  // Keeps the scale, which fill corners take as the ends of vectors do.
  void Header(const SlideHeader& header) override {
    scaleX_ = header.scaleX;
    scaleY_ = header.scaleY;
  }

  void Vector(const SlideVector& vector) override { EmitVector(vector); }
  void Fill(const SlideFill& fill) override;
  void Progress(std::int64_t bytesRead) override { ShowProgress(bytesRead); }

  // Draws the vector in its colour: DXFcolor, DXFmoveTo its start, DXFlineTo its end.
  void EmitVector(const SlideVector& vector);

  // Rewrites the percentage bytesRead / the slide's size at the end of the
  // conversion line, as the options say.
  void ShowProgress(std::int64_t bytesRead);

 private:
  DxfFile file_;
  DxfOutputOptions options_;
  std::int64_t slideSize_ = 1;
  RememberedPercent percent_;
  // The number that output_ shows; none yet on this slide.
  int shown_ = -1;
  char output_[kProgressOutputSize] = {};
  double scaleX_ = 0.0;
  double scaleY_ = 0.0;
  FillCounts fillCounts_;
  FillSolid solids_[kMostFillSolids];
};
