// SPDX-License-Identifier: MIT
// The DXF writer's reset, for harnesses that draw many times in one process.
#pragma once

// Closes the DXF file if one is open, dropping what the buffer holds (as when
// another module ends the process with the file open), and returns the writer
// to its state at start.
void DXFresetForTest();
