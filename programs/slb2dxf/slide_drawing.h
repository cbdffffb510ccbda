// SPDX-License-Identifier: MIT
// A slide of the library drawn into a DXF file, with the percentage at the
// end of its conversion line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "slide/slide_output.h"

// Reads the slide of extentSize bytes at the library's current position.
// Once its header has passed, has the DXF writer start its file in dxfFile
// and draws every vector into it as a line, rewriting the percentage when the
// number changes. Gives the reader's failure back with no report shown; the
// DXF file is then the caller's to abandon.
SlideResult DrawSlide(FileHandle library, std::int64_t extentSize, ByteSink& dxfFile);

// With fills true, the slides drawn after the call draw each fill polygon as
// SOLIDs in its colour, at its place among the lines and in their scale; a
// fill in colour 0 only counts. Without, fills draw nothing.
void DrawFills(bool fills);

// The fill polygons of the slide drawn last, while fills are drawn.
struct FillCounts {
  std::size_t fillCount = 0;        // every fill polygon, colour 0 included
  std::size_t solidCount = 0;       // the SOLIDs they became
  std::size_t backgroundCount = 0;  // fills in colour 0, left out
};
FillCounts SlideFillCounts();
