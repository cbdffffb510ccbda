// SPDX-License-Identifier: MIT
// Makes sld2svg the program that the harness runs, in sld2svg's test programs.
#include "tests/cli/run_program.h"

namespace {
// Set before main, so that every test, and every unprivileged copy, sees it.
[[maybe_unused]] const bool kSld2svgRuns = (UseDefaultProgram(SLD2SVG_PROGRAM), true);
}  // namespace
