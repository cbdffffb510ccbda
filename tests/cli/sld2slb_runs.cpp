// SPDX-License-Identifier: MIT
// Makes sld2slb the program that the harness runs, in sld2slb's test programs.
#include "tests/cli/run_program.h"

namespace {
// Set before main, so that every test, and every unprivileged copy, sees it.
[[maybe_unused]] const bool kSld2slbRuns = (UseDefaultProgram(SLD2SLB_PROGRAM), true);
}  // namespace
