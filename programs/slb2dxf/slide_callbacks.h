// SPDX-License-Identifier: MIT
// What slb2dxf supplies to the slide reader: the slide report that hands
// control back to the run, and the progress field.
#pragma once

#include <cstdint>

// Thrown by SlideError once the slide's report is on the console: the run
// catches it, drops that slide's file and goes on with the next slide.
struct SlideFailed {};

// The slide that the reader reads next has this many bytes; its first field
// is written at the first record.
void StartSlideProgress(std::int64_t extentSize);
