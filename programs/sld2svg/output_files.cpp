// SPDX-License-Identifier: MIT
// The folders and files sld2svg writes, through the one output module.
#include "programs/sld2svg/output_files.h"

#include <set>

#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/entry_names.h"
#include "programs/common/output_report.h"

namespace {

// The folders whose leftovers the run has removed: a folder opened again
// holds only this run's files and other live runs'.
std::set<std::string> clearedFolders;

}  // namespace

void PrepareOutputFiles() { SetProcessEndCleanup(RemoveTemporaryFiles); }

void RunFolder::Use(const std::string& path, bool makeMissing,
                    const std::vector<FileHandle>& inputs) {
  if (folder_.IsOpen() && path_ == path) return;
  folder_.Close();
  path_.clear();
  const int result = folder_.Open(path, makeMissing);
  if (result != kFileOk) {
    EndFolderNotMade(path, result, kNotCreatedExitCode);
  }
  path_ = path;
  if (clearedFolders.insert(path).second) folder_.RemoveLeftovers(inputs);
}

bool RunFolder::Names(const std::string& fileName, FileHandle file) const {
  return folder_.Names(fileName, file);
}

bool RunFile::Start(RunFolder& folder, const std::string& fileName,
                    const std::string& shownPath) {
  shownPath_ = shownPath;
  return StartShownFile(file_, folder.folder_, fileName, shownPath_, {}, kNotCreatedExitCode);
}

void RunFile::EndWithWriteFailure(int ioCode) const {
  EndWriteFailed(shownPath_, ioCode, kWriteFailedExitCode);
}

bool RunFile::Finish(std::string_view done) {
  return PutShownFileInPlace(file_, shownPath_, done, kCloseFailedExitCode);
}
