// SPDX-License-Identifier: MIT
// What the fault tests expect of every program's failures: the exit codes of
// a run that an output file ends, the code of a write the system took only
// in part, and the test of a report at the end of the console.
#pragma once

#include <string>

// The programs' exit codes: the file could not be created, a write failed,
// the close failed; and a break.
constexpr int kNotCreatedExitCode = 81;
constexpr int kWriteFailedExitCode = 82;
constexpr int kCloseFailedExitCode = 83;
constexpr int kBreakExitCode = 255;

// The code a report gives for a write that the system stored only in part.
constexpr int kShortWrite = 101;

// True when text ends with end.
inline bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}
