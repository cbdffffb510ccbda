// SPDX-License-Identifier: MIT
// Makes slb2dxf the program that the harness runs, in slb2dxf's test programs.
#include "tests/cli/run_program.h"

namespace {
// Set before main, so that every test, and every unprivileged copy, sees it.
[[maybe_unused]] const bool kSlb2dxfRuns = (UseDefaultProgram(SLB2DXF_PROGRAM), true);
}  // namespace
