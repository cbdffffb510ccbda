// SPDX-License-Identifier: MIT
// The reports on an output folder or file.
#include "programs/common/output_report.h"

#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/entry_names.h"

void EndWithOutputReport(const std::string& text, int ioCode, int exitCode) {
  ConsoleWrite(std::string(kOutputReportStart) + text + std::to_string(ioCode) +
               std::string(kLineEnd) + std::string(kLineEnd));
  EndProcess(exitCode);
}

void EndWriteFailed(const std::string& shownPath, int ioCode, int exitCode) {
  EndWithOutputReport(std::string(kWriteFailed) + shownPath + std::string(kCodeStart), ioCode,
                      exitCode);
}

void ShowFileNotReplaced(const std::string& shownPath, int ioCode) {
  ConsoleWrite(std::string(kOutputReportStart) + std::string(kFileWord) + shownPath +
               std::string(kCannotReplace) + std::to_string(ioCode) + std::string(kLineEnd));
}

void EndFolderNotMade(const std::string& folder, int ioCode, int exitCode) {
  ConsoleWrite(std::string(kFolderReportStart) + ShownPath(folder) +
               std::string(kCannotMakeFolder) + std::to_string(ioCode) + std::string(kLineEnd));
  EndProcess(exitCode);
}

bool StartShownFile(OutputFile& file, OutputFolder& folder, const std::string& fileName,
                    const std::string& shownPath, std::string_view reportStart,
                    int notCreatedExitCode) {
  const OutputResult started = file.Start(folder, fileName);
  if (!started.Failed()) return true;
  if (started.step == OutputStep::kCreate) {
    EndWithOutputReport(std::string(reportStart) + std::string(kFileWord) + shownPath +
                            std::string(kCannotCreate),
                        started.code, notCreatedExitCode);
  }
  ShowFileNotReplaced(shownPath, started.code);
  return false;
}

// done goes out between the last check and the rename: a break before it
// leaves the previous file, one after it finds the file in place, so the
// screen and the files agree. Should the rename itself fail, the report
// follows.
bool PutShownFileInPlace(OutputFile& file, const std::string& shownPath, std::string_view done,
                         int closeFailedExitCode) {
  const OutputResult completed = file.Complete();
  if (completed.step == OutputStep::kClose) {
    EndWithOutputReport(std::string(kCloseFailed) + shownPath + std::string(kCodeStart),
                        completed.code, closeFailedExitCode);
  }
  if (completed.Failed()) {
    file.Abandon();
    ShowFileNotReplaced(shownPath, completed.code);
    return false;
  }
  ConsoleWrite(done);
  const OutputResult placed = file.PutInPlace();
  if (!placed.Failed()) return true;
  file.Abandon();
  ShowFileNotReplaced(shownPath, placed.code);
  return false;
}
