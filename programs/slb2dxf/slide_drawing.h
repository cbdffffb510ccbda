// SPDX-License-Identifier: MIT
// A slide of the library drawn into a DXF file, with the percentage at the
// end of its conversion line.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "slide/slide_output.h"

// Reads the slide of extentSize bytes at the library's current position.
// Once its header has passed, has the DXF writer create the file at dxfPath
// and draws every vector into it as a line, rewriting the percentage when the
// number changes. Gives the reader's failure back with no report shown; the
// DXF file is then the caller's to abandon.
SlideResult DrawSlide(FileHandle library, std::int64_t extentSize, const std::string& dxfPath);
