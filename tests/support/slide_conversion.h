// SPDX-License-Identifier: MIT
// Whole conversions run inside the calling process: the fuzz target and the
// tests that convert thousands of slides go through the real run this way.
#pragma once

#include <string>
#include <string_view>

enum class DxfForm { kBinary, kAscii };

// Makes the scratch directory that holds the slide and the DXF file, and
// makes every end of the process return to ConvertSlide instead. Call once,
// before the first conversion; the directory goes when the process exits.
void PrepareSlideConversions();

// Converts the slide as "sld2dxf SLIDE DXF" (binary) or "sld2dxf SLIDE DXF /A"
// would and returns the exit code the process would have ended with. The
// console is whatever descriptor 1 is. Each conversion is a fresh run, which
// closes the files it left open when it goes.
int ConvertSlide(std::string_view slide, DxfForm form);

// The slide and the DXF file of the last conversion, by the names the run
// shows; they stay until the next one.
const std::string& ConvertedSlidePath();
const std::string& ConvertedDxfPath();
