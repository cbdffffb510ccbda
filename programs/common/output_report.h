// SPDX-License-Identifier: MIT
// The reports on an output folder or file, the same in every program.
#pragma once

#include <string>

#include "programs/common/exit_codes.h"

// Shows text, the system's ioCode and an empty line as a report on its own
// line, then ends the process with exitCode.
[[noreturn]] void EndWithOutputReport(const std::string& text, int ioCode, int exitCode);

// Shows that a write to the file shownPath failed, with the system's ioCode,
// then ends the process with exitCode.
[[noreturn]] void EndWriteFailed(const std::string& shownPath, int ioCode, int exitCode);

// Shows on its own line that the file shownPath cannot be replaced, with the
// system's ioCode; the run goes on.
void ShowFileNotReplaced(const std::string& shownPath, int ioCode);

// Shows that the folder cannot be made or opened, with the system's ioCode,
// then ends the process with exitCode.
[[noreturn]] void EndFolderNotMade(const std::string& folder, int ioCode, int exitCode);
