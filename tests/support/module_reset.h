// SPDX-License-Identifier: MIT
// Fresh module state for harnesses that run several conversions in one process.
#pragma once

// Returns the DXF writer and the slide reader to their state at start,
// closing the files they hold.
void ResetConverterModules();
