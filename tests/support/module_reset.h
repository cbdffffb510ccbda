// Fresh module state for tests that run several conversions in one process.
#pragma once

// Closes the DXF file if open and returns the writer to its state at start.
void DXFresetForTest();

// Closes the slide file it holds, if any, and returns the slide reader to its
// state at start.
void SlideReaderResetForTest();

// slb2dxf: lets the slide reader go of the library and closes it, and
// returns the run to its state at start.
void LibraryRunResetForTest();

// slb2dxf: forgets the output folder and any temporary file, as at start.
void SlideOutputResetForTest();
