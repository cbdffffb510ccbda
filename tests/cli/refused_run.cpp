// SPDX-License-Identifier: MIT
// The one check of a run that is refused.
#include "tests/cli/refused_run.h"

#include <gtest/gtest.h>

// Compares the scratch tree's entries, by kind and content, from before and after the run.
ProgramResult ExpectRunTouchingNothing(const ScratchDirectory& scratch, const ProgramRun& run,
                                       int exitCode, const std::string& output) {
  const FileTree before = scratch.Snapshot();
  const ProgramResult result = RunProgram(run);
  const FileTree after = scratch.Snapshot();
  EXPECT_FALSE(result.timedOut);
  // A killed run would fail the further checks for the same cause, so the timeout is reported
  // alone.
  if (result.timedOut) return result;
  EXPECT_EQ(result.exitCode, exitCode);
  EXPECT_EQ(result.output, output);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(after, before);
  return result;
}
