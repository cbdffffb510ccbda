// SPDX-License-Identifier: MIT
// The one check of a run that is refused: its console, its exit code, and
// every file as it was.
#pragma once

#include <string>

#include "tests/cli/run_program.h"

// Runs run (its working directory scratch's, as the caller prepared it) and
// checks that it ends with exitCode, shows output on the console and nothing
// on standard error, and leaves every file in scratch as it was. Gives the
// result for the caller's further checks.
ProgramResult ExpectRunTouchingNothing(const ScratchDirectory& scratch, const ProgramRun& run,
                                       int exitCode, const std::string& output);
