// SPDX-License-Identifier: MIT
// Makes slb2dxf the program that the harness runs, in slb2dxf's test programs,
// and its banner the one a table run expects.
#include "tests/cli/expected_output.h"
#include "tests/cli/library_table_run.h"
#include "tests/cli/run_program.h"

namespace {
// Set before main, so that every test, and every unprivileged copy, sees it.
[[maybe_unused]] const bool kSlb2dxfRuns = (UseDefaultProgram(SLB2DXF_PROGRAM), true);
}  // namespace

std::string_view TableBanner() { return kBanner; }
