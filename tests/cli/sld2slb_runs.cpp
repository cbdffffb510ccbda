// SPDX-License-Identifier: MIT
// Makes sld2slb the program that the harness runs, in sld2slb's test programs,
// and its banner the one a table run expects.
#include "tests/cli/expected_output.h"
#include "tests/cli/library_table_run.h"
#include "tests/cli/run_program.h"

namespace {
// Set before main, so that every test, and every unprivileged copy, sees it.
[[maybe_unused]] const bool kSld2slbRuns = (UseDefaultProgram(SLD2SLB_PROGRAM), true);
}  // namespace

std::string_view TableBanner() { return kLibraryBanner; }
