// SPDX-License-Identifier: MIT
// The reports on an output folder or file.
#include "programs/common/output_report.h"

#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/entry_names.h"

// Writes failure reports to the console, each closing with the system's code, and ends the process
// for all but a file that cannot be replaced. The code is appended directly to the text, so
// callers must pass text that already leads up to a number.
void EndWithOutputReport(const std::string& text, int ioCode, int exitCode) {
  ConsoleWrite(std::string(kOutputReportStart) + text + std::to_string(ioCode) +
               std::string(kLineEnd) + std::string(kLineEnd));
  EndProcess(exitCode);
}

void EndWriteFailed(const std::string& shownPath, int ioCode, int exitCode) {
  EndWithOutputReport(std::string(kWriteFailed) + shownPath + std::string(kCodeStart), ioCode,
                      exitCode);
}

// Returns to the caller, so no blank line follows the report.
void ShowFileNotReplaced(const std::string& shownPath, int ioCode) {
  ConsoleWrite(std::string(kOutputReportStart) + std::string(kFileWord) + shownPath +
               std::string(kCannotReplace) + std::to_string(ioCode) + std::string(kLineEnd));
}

// Takes the raw folder name and converts it with ShownPath itself, unlike the file reports, whose
// callers pass a path ready to show.
void EndFolderNotMade(const std::string& folder, int ioCode, int exitCode) {
  ConsoleWrite(std::string(kFolderReportStart) + ShownPath(folder) +
               std::string(kCannotMakeFolder) + std::to_string(ioCode) + std::string(kLineEnd));
  EndProcess(exitCode);
}
