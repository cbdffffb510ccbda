// SPDX-License-Identifier: MIT
// The exit codes of sld2slb, as the family's programs end.
#pragma once

constexpr int kSuccessExitCode = 0;
// A command, slide, name or library refused: nothing written.
constexpr int kRefusedExitCode = 1;
// The new library file could not be created, written, or closed and put in place.
constexpr int kLibraryNotCreatedExitCode = 81;
constexpr int kLibraryWriteFailedExitCode = 82;
constexpr int kLibraryCloseFailedExitCode = 83;
