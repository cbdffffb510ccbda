// SPDX-License-Identifier: MIT
// Makes dxf2sld the program that the harness runs, in dxf2sld's test programs.
#include "tests/cli/run_program.h"

namespace {
// Set before main, so that every test sees it.
[[maybe_unused]] const bool kDxf2sldRuns = (UseDefaultProgram(DXF2SLD_PROGRAM), true);
}  // namespace
