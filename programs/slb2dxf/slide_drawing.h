// SPDX-License-Identifier: MIT
// A slide of the library drawn into a DXF file, with the percentage at the
// end of its conversion line.
#pragma once

#include <cstdint>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "programs/common/dxf_output.h"
#include "slide/slide_output.h"

// Reads the slide of extentSize bytes at the library's current position.
// Once its header has passed, has the DXF writer start its file in dxfFile
// and draws every vector into it as a line, rewriting the percentage when the
// number changes. Gives the reader's failure back with no report shown; the
// DXF file is then the caller's to abandon.
SlideResult DrawLibrarySlide(FileHandle library, std::int64_t extentSize, ByteSink& dxfFile);

// With fills true, the slides drawn after the call draw each fill polygon as
// SOLIDs (DxfOutputOptions); without, fills draw nothing.
void DrawFills(bool fills);

// The fill polygons of the slide drawn last, while fills are drawn.
FillCounts SlideFillCounts();
