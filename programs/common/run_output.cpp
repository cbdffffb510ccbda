// SPDX-License-Identifier: MIT
// The folders and files a program writes many of, through the one output module.
#include "programs/common/run_output.h"

#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/entry_names.h"
#include "programs/common/output_report.h"

void PrepareRunOutput() { SetProcessEndCleanup(RemoveTemporaryFiles); }

void RunFolder::Use(const std::string& path, bool makeMissing,
                    const std::vector<FileHandle>& inputs) {
  if (folder_.IsOpen() && path_ == path) return;
  folder_.Close();
  path_.clear();
  const int result = folder_.Open(path, makeMissing);
  if (result != kFileOk) {
    EndFolderNotMade(path, result, kFileNotCreatedExitCode);
  }
  path_ = path;
  if (clearedPaths_.insert(path).second) folder_.RemoveLeftovers(inputs);
}

bool RunFolder::Names(const std::string& fileName, FileHandle file) const {
  return folder_.Names(fileName, file);
}

bool RunFolder::NamesAny(const std::string& fileName,
                         const std::vector<FileHandle>& files) const {
  for (FileHandle file : files) {
    if (folder_.Names(fileName, file)) return true;
  }
  return false;
}

void RunFolder::Close() {
  folder_.Close();
  path_.clear();
  clearedPaths_.clear();
}

bool RunFile::Start(RunFolder& folder, const std::string& fileName,
                    const std::string& shownPath, std::string_view reportStart) {
  shownPath_ = shownPath;
  const OutputResult started = file_.Start(folder.folder_, fileName);
  if (!started.Failed()) return true;
  if (started.step == OutputStep::kCreate) {
    EndWithOutputReport(std::string(reportStart) + std::string(kFileWord) + shownPath_ +
                            std::string(kCannotCreate),
                        started.code, kFileNotCreatedExitCode);
  }
  ShowFileNotReplaced(shownPath_, started.code);
  return false;
}

void RunFile::EndWithWriteFailure(int ioCode) const {
  EndWriteFailed(shownPath_, ioCode, kFileWriteFailedExitCode);
}

// done goes out once the file is in place, so that the screen never shows a
// file done that is not there; a break or an ending signal that comes before
// the rename leaves the previous file, one that comes while done is shown
// leaves the new file in place.
bool RunFile::Finish(std::string_view done) {
  const OutputResult completed = file_.Complete();
  if (completed.step == OutputStep::kClose) {
    EndWithOutputReport(std::string(kCloseFailed) + shownPath_ + std::string(kCodeStart),
                        completed.code, kFileCloseFailedExitCode);
  }
  if (completed.Failed()) {
    file_.Abandon();
    ShowFileNotReplaced(shownPath_, completed.code);
    return false;
  }
  EndIfBreakPending();
  const OutputResult placed = file_.PutInPlace();
  if (placed.Failed()) {
    file_.Abandon();
    ShowFileNotReplaced(shownPath_, placed.code);
    return false;
  }
  ConsoleWrite(done);
  return true;
}

std::string RunTargets::Take(const std::string& path, const std::string& shownInput,
                             std::string_view reportStart) {
  const auto [first, isFirst] = inputByTarget_.emplace(CaseFoldedName(path), shownInput);
  if (isFirst) return {};
  return std::string(reportStart) + shownInput + std::string(kSkippedSameNameAs) +
         first->second + std::string(kReportLineEnd);
}
