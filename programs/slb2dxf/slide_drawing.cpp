// SPDX-License-Identifier: MIT
// A slide of the library drawn into a DXF file, with the percentage at the
// end of its conversion line.
#include "programs/slb2dxf/slide_drawing.h"

#include "programs/common/dxf_file.h"
#include "slide/slide_reader.h"

namespace {

// A slide of a million records costs a hundred console writes, not a million.
DxfOutput dxfOutput({false, ProgressShown::kWhenChanged});
SlideReader slideReader(dxfOutput);

}  // namespace

SlideResult DrawLibrarySlide(FileHandle library, std::int64_t extentSize, ByteSink& dxfFile) {
  slideReader.UseSlideFile(library, extentSize);
  dxfOutput.StartSlide(extentSize);
  const SlideResult result = slideReader.ReadSlideHeader();
  if (result.Failed()) return result;
  DXFopenSink(dxfFile);
  return slideReader.ReadSlideRecords();
}

void DrawFills(bool fills) { dxfOutput.SetOptions({fills, ProgressShown::kWhenChanged}); }

FillCounts SlideFillCounts() { return dxfOutput.SlideFillCounts(); }
