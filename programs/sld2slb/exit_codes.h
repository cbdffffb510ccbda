// SPDX-License-Identifier: MIT
// The exit codes of sld2slb, as the family's programs end.
#pragma once

#include "programs/common/output_report.h"

constexpr int kSuccessExitCode = 0;
// A command, slide, name or library refused: nothing written.
constexpr int kRefusedExitCode = 1;
// With /K: the library written without the slides whose names cannot stand.
constexpr int kSlidesSkippedExitCode = 1;
// The new library file could not be created, written, or closed and put in place.
constexpr int kLibraryNotCreatedExitCode = kFileNotCreatedExitCode;
constexpr int kLibraryWriteFailedExitCode = kFileWriteFailedExitCode;
constexpr int kLibraryCloseFailedExitCode = kFileCloseFailedExitCode;
