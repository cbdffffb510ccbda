// SPDX-License-Identifier: MIT
// The slide reader's reset, for harnesses that read many slides in one process.
#pragma once

// Closes the slide file the reader holds, if any, and returns the reader to
// its state at start. The run itself never closes the slide, so without this
// each in-process run would keep one more descriptor.
void SlideReaderResetForTest();
