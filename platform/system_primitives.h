// SPDX-License-Identifier: MIT
// The system's own primitives beneath the platform layer's common code, one
// implementation for each kind of system; for platform/ only.
#pragma once

#include <string_view>

// Flushes the C and C++ standard streams of a program that embeds the
// writers, then ends the process with exitCode; never returns.
[[noreturn]] void ExitSystemProcess(int exitCode);

// Writes what it can of text to standard error; a report that goes there is
// the last word of a failing run, so a failure here has nowhere to go.
void WriteErrorOutput(std::string_view text);

// Runs the process end's clean-up (SetProcessEndCleanup), once, for an end
// that does not go through EndProcess: a signal that then ends the process as
// it would.
void RunProcessEndCleanup();
