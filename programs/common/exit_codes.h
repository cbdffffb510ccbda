// SPDX-License-Identifier: MIT
// The exit codes that every program of the family ends with.
#pragma once

// Everything asked for was done, or the usage was shown on request.
constexpr int kSuccessExitCode = 0;
// Something asked for was refused or not done: a name not found, an input
// that is no slide or library, a slide or file not written.
constexpr int kFailureExitCode = 1;
// An output file could not be created, a write to it failed, its close failed.
constexpr int kFileNotCreatedExitCode = 81;
constexpr int kFileWriteFailedExitCode = 82;
constexpr int kFileCloseFailedExitCode = 83;
// The run ran out of memory.
constexpr int kOutOfMemoryExitCode = 84;
