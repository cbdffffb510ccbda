// SPDX-License-Identifier: MIT
// Fresh state of slb2dxf's own modules for harnesses that run several
// libraries in one process; nothing in the program calls these.
#pragma once

// Closes the library that the run opened, if any, and returns the run
// to its state at start.
void LibraryRunResetForTest();

// Forgets the output folder and any temporary file, as at start.
void SlideOutputResetForTest();
