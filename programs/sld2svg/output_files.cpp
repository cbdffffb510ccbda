// SPDX-License-Identifier: MIT
// The files sld2svg writes: each under a temporary name beside its target,
// put in place only when complete, and removed on every other way out.
#include "programs/sld2svg/output_files.h"

#include <set>
#include <vector>

#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/entry_names.h"

namespace {

// Never the name of a target (pictures end in .svg, the gallery in .html),
// and plainly this program's own, so that a leftover of a killed run may go.
constexpr std::string_view kTemporarySuffix = ".sld2svg-tmp";

constexpr std::string_view kFolderWord = "\aAdresar ";
constexpr std::string_view kCannotMakeFolder = " nelze vytvorit! @";
constexpr std::string_view kReportStart = "\r\n\a";
constexpr std::string_view kCannotReplace = " nelze nahradit! @";
constexpr std::string_view kCannotCreate = " nelze otevrit! @";
constexpr std::string_view kWriteFailed = "Chyba pri zapisu do souboru ";
constexpr std::string_view kCloseFailed = "Chyba pri uzavirani souboru ";
constexpr std::string_view kCodeStart = "! @";

struct OutputState {
  std::set<std::string> madeFolders;
  // The temporary files being written, for the cleanup.
  std::vector<std::string> temporaryPaths;
};
OutputState output;

void RemoveTemporaryFiles() {
  for (const std::string& path : output.temporaryPaths) RemoveFile(path);
  output.temporaryPaths.clear();
}

void Forget(const std::string& temporaryPath) {
  for (std::size_t index = 0; index < output.temporaryPaths.size(); ++index) {
    if (output.temporaryPaths[index] == temporaryPath) {
      output.temporaryPaths.erase(output.temporaryPaths.begin() +
                                  static_cast<std::ptrdiff_t>(index));
      return;
    }
  }
}

// A failure of an output file ends the run, as a DXF failure does.
[[noreturn]] void EndWithFileReport(const std::string& text, int ioCode, int exitCode) {
  ConsoleWrite(std::string(kReportStart) + text + std::to_string(ioCode) +
               std::string(kLineEnd) + std::string(kLineEnd));
  EndProcess(exitCode);
}

}  // namespace

void PrepareOutputFiles() { SetProcessEndCleanup(RemoveTemporaryFiles); }

void UseOutputFolder(const std::string& folder) {
  if (output.madeFolders.count(folder) != 0) return;
  const int result = MakeDirectory(folder);
  if (result != kFileOk) {
    ConsoleWrite(std::string(kFolderWord) + ShownName(folder) + std::string(kCannotMakeFolder) +
                 std::to_string(result) + std::string(kLineEnd));
    EndProcess(kNotCreatedExitCode);
  }
  output.madeFolders.insert(folder);
}

void OutputFile::Create(const std::string& target) {
  target_ = target;
  temporaryPath_ = target + std::string(kTemporarySuffix);
  // A leftover of a run that was killed goes first: the exclusive creation
  // would refuse it.
  RemoveFile(temporaryPath_);
  const int created = CreateNewForWriting(temporaryPath_, &file_);
  if (created != kFileOk) {
    file_ = kNoFile;
    EndWithFileReport(std::string(kFileWord) + ShownName(temporaryPath_) +
                          std::string(kCannotCreate),
                      created, kNotCreatedExitCode);
  }
  output.temporaryPaths.push_back(temporaryPath_);
}

int OutputFile::Write(const std::uint8_t* bytes, std::size_t size) {
  return WriteBlock(file_, bytes, size);
}

void OutputFile::EndWithWriteFailure(int ioCode) const {
  EndWithFileReport(std::string(kWriteFailed) + ShownName(temporaryPath_) +
                        std::string(kCodeStart),
                    ioCode, kWriteFailedExitCode);
}

bool OutputFile::PutInPlace() {
  const int closed = CloseFile(file_);
  file_ = kNoFile;
  if (closed != kFileOk) {
    EndWithFileReport(std::string(kCloseFailed) + ShownName(temporaryPath_) +
                          std::string(kCodeStart),
                      closed, kCloseFailedExitCode);
  }
  const int result = ReplaceFile(temporaryPath_, target_);
  if (result == kFileOk) {
    Forget(temporaryPath_);
    return true;
  }
  RemoveFile(temporaryPath_);
  Forget(temporaryPath_);
  ConsoleWrite(std::string(kReportStart) + std::string(kFileWord) + ShownName(target_) +
               std::string(kCannotReplace) + std::to_string(result) + std::string(kLineEnd));
  return false;
}

void OutputFile::Abandon() {
  if (file_ == kNoFile) return;
  CloseFile(file_);
  file_ = kNoFile;
  RemoveFile(temporaryPath_);
  Forget(temporaryPath_);
}
