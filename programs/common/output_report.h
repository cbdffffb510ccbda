// SPDX-License-Identifier: MIT
// The reports on an output folder or file, the same in every program.
#pragma once

#include <string>
#include <string_view>

#include "programs/common/output_folder.h"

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

// Starts fileName in folder as file, shown as shownPath. Gives false, with the
// report, when the target is not to be replaced (another run holds it); a
// temporary file that cannot be created ends the process with
// notCreatedExitCode, its report led by reportStart.
bool StartShownFile(OutputFile& file, OutputFolder& folder, const std::string& fileName,
                    const std::string& shownPath, std::string_view reportStart,
                    int notCreatedExitCode);

// Completes file (a failed close ends the process with closeFailedExitCode),
// shows done and puts the file in place; false, with the report and the file
// abandoned, when it cannot go there.
bool PutShownFileInPlace(OutputFile& file, const std::string& shownPath, std::string_view done,
                         int closeFailedExitCode);
