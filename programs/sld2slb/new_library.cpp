// SPDX-License-Identifier: MIT
// The new library file: written under a temporary name beside the library,
// every given slide checked as it is stored, and put in place when complete.
#include "programs/sld2slb/new_library.h"

#include <memory>

#include <algorithm>
#include <cstdint>

#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/entry_names.h"
#include "programs/common/exit_codes.h"
#include "programs/common/library_report.h"
#include "programs/common/output_folder.h"
#include "programs/common/output_report.h"
#include "programs/common/run_output.h"
#include "programs/common/slide_report.h"
#include "programs/sld2slb/slide_fingerprint.h"
#include "slide/slide_output.h"
#include "slide/slide_reader.h"

namespace {

constexpr std::string_view kReportEnd = "\r\n\r\n";
constexpr std::string_view kChanged = " se zmenil!";

// Slides up to this size are read whole into the stage, checked there and
// written from it with their neighbours, so the bytes checked are the bytes
// stored. A larger one is checked in its file, copied from there, and its
// file must not have changed meanwhile.
constexpr std::size_t kStageSize = std::size_t{256} * 1024;

}  // namespace

struct NewLibraryFile::State {
  std::string shownLibrary;
  OutputFolder folder;
  OutputFile file;
  // The console line of the slide being stored, not yet shown.
  std::string pendingLine;
  // Bytes waiting to go to the file, in order.
  std::size_t stagedSize = 0;
  // Left unset: only the bytes staged are written.
  std::uint8_t stage[kStageSize];
};

namespace {

// The state of the run's NewLibraryFile.
NewLibraryFile::State* state = nullptr;

NoSlideOutput noOutput;
SlideReader reader(noOutput);

// ---- The new file.

// A report follows the line of the slide it concerns.
void ShowPendingLine() {
  if (state->pendingLine.empty()) return;
  const std::string line = std::move(state->pendingLine);
  state->pendingLine.clear();
  ConsoleWrite(line);
}

[[noreturn]] void EndWithReport(const std::string& text, int exitCode) {
  ShowPendingLine();
  ConsoleWrite(std::string(kOutputReportStart) + text + std::string(kReportEnd));
  EndProcess(exitCode);
}

// A report on the new library that the system's ioCode ends.
[[noreturn]] void EndWithLibraryReport(std::string_view textStart, std::string_view textEnd,
                                       int ioCode, int exitCode) {
  ShowPendingLine();
  EndWithOutputReport(std::string(textStart) + state->shownLibrary + std::string(textEnd),
                      ioCode, exitCode);
}

void WriteToLibrary(const std::uint8_t* bytes, std::size_t size) {
  const int result = state->file.Write(bytes, size);
  if (result != kFileOk) {
    EndWithLibraryReport(kWriteFailed, kCodeStart, result, kFileWriteFailedExitCode);
  }
}

void FlushStage() {
  if (state->stagedSize == 0) return;
  WriteToLibrary(state->stage, state->stagedSize);
  state->stagedSize = 0;
}

// Room in the stage for up to wanted bytes, flushing it first when it is full.
std::size_t StageRoom(std::int64_t wanted) {
  if (state->stagedSize == kStageSize) FlushStage();
  return static_cast<std::size_t>(
      std::min<std::int64_t>(wanted,
                             static_cast<std::int64_t>(kStageSize - state->stagedSize)));
}

// ---- Reading what is stored.

// The end of the file before size bytes shows as fewer; a failed read ends
// the run with the report that failure gives.
template <typename OnFailure>
std::size_t ReadUpTo(FileHandle file, std::uint8_t* bytes, std::size_t size,
                     OnFailure onFailure) {
  std::size_t got = 0;
  while (got < size) {
    std::size_t count = 0;
    const int result = ReadBlock(file, bytes + got, size - got, &count);
    if (result != kFileOk) onFailure(result);
    if (count == 0) break;
    got += count;
  }
  return got;
}

// Stages size bytes of file from where it stands, block by block, each also
// to staged when given: a failed read goes to onFailure with the system's
// code, fewer bytes than the file should hold to onShort; neither returns.
template <typename OnFailure, typename OnShort>
void StageFromFile(FileHandle file, std::int64_t size, OnFailure onFailure, OnShort onShort,
                   SlideFingerprint* staged = nullptr) {
  std::int64_t left = size;
  while (left > 0) {
    EndIfBreakPending();
    const std::size_t wanted = StageRoom(left);
    std::uint8_t* bytes = state->stage + state->stagedSize;
    const std::size_t got = ReadUpTo(file, bytes, wanted, onFailure);
    if (got < wanted) onShort();
    if (staged != nullptr) staged->Write(bytes, got);
    state->stagedSize += got;
    left -= static_cast<std::int64_t>(got);
  }
}

[[noreturn]] void EndWithSlideReport(std::string_view message) {
  ShowPendingLine();
  ShowSlideReport(message);
  EndProcess(kFailureExitCode);
}

void EndIfFailed(const SlideResult& result) {
  if (result.Failed()) EndWithSlideReport(result.failure);
}

const auto kSlideReadFailed = [](int) { EndWithSlideReport(kSlideReadError); };

[[noreturn]] void EndChanged(const std::string& shownFile) {
  EndWithReport(std::string(kFileWord) + shownFile + std::string(kChanged), kFailureExitCode);
}

// The slide has the size it was found with, the one the directory gives it.
void CheckUnchanged(FileHandle slide, const std::string& shownFile, std::int64_t slideSize) {
  FileFacts facts;
  if (QueryFileFacts(slide, &facts) != kFileOk) EndWithSlideReport(kSlideReadError);
  if (facts.size != slideSize) EndChanged(shownFile);
}

// The bytes copied must be those the reader checked, not only as many: a
// slide rewritten in place between the two reads is refused.
void StoreLargeSlide(FileHandle slide, const std::string& shownFile, std::int64_t slideSize) {
  SlideFingerprint checked;
  reader.UseSlideFile(slide, slideSize, &checked);
  EndIfFailed(reader.CheckSlide());
  if (SeekFile(slide, 0) != kFileOk) EndWithSlideReport(kSlideReadError);
  SlideFingerprint copied(checked.Size());
  StageFromFile(
      slide, slideSize, kSlideReadFailed, [&shownFile] { EndChanged(shownFile); }, &copied);
  CheckUnchanged(slide, shownFile, slideSize);
  if (!copied.SameAs(checked)) EndChanged(shownFile);
}

}  // namespace

LibraryLock LockLibrary(const std::string& folder, const std::string& fileName) {
  LibraryLock lock;
  if (!state->folder.IsOpen()) lock.ioCode = state->folder.Open(folder, false);
  if (lock.ioCode != kFileOk) return lock;
  const OutputResult locked = state->file.LockTarget(state->folder, fileName);
  lock.ioCode = locked.code;
  lock.library = state->file.Target();
  lock.nothingThere = state->file.TargetFound() == FoundFile::kNothing;
  lock.regularFile = state->file.TargetFound() != FoundFile::kOther;
  return lock;
}

void StartNewLibrary(const std::string& fileName, const std::string& shownLibrary,
                     const std::vector<std::uint8_t>& directory,
                     const std::vector<FileHandle>& slides) {
  state->shownLibrary = shownLibrary;
  state->stagedSize = 0;
  PrepareRunOutput();
  std::vector<FileHandle> inputs = slides;
  inputs.push_back(state->file.Target());
  state->folder.RemoveLeftovers(inputs);
  OutputOptions options;
  options.keepTargetPermissions = true;
  options.onlyWhileFree = true;
  const OutputResult started = state->file.Start(state->folder, fileName, options);
  if (started.Failed()) {
    EndWithLibraryReport(kFileWord, kCannotCreate, started.code, kFileNotCreatedExitCode);
  }
  WriteToLibrary(directory.data(), directory.size());
}

void StoreKeptSlide(FileHandle library, const LibraryEntry& entry) {
  const auto readFailed = [](int ioCode) {
    DirectoryCheck check;
    check.fault = DirectoryFault::kReadFailed;
    check.ioCode = ioCode;
    ConsoleWrite(std::string(kLineEnd) + DirectoryReport(check, state->shownLibrary) +
                 std::string(kLineEnd));
    EndProcess(kFailureExitCode);
  };
  if (const int result = SeekFile(library, entry.address); result != kFileOk)
    readFailed(result);
  // The library is locked: it ends early only when something else cut it.
  StageFromFile(library, entry.extentSize, readFailed, [&readFailed] { readFailed(kFileOk); });
}

void StoreGivenSlide(FileHandle slide, const FileFacts& facts, const std::string& shownFile,
                     std::int64_t slideSize, const std::string& line) {
  state->pendingLine = line;
  if (facts.size != slideSize) EndChanged(shownFile);
  if (slideSize > static_cast<std::int64_t>(kStageSize)) {
    ShowPendingLine();
    StoreLargeSlide(slide, shownFile, slideSize);
    ConsoleWrite(kDone);
    return;
  }
  const auto size = static_cast<std::size_t>(slideSize);
  if (state->stagedSize + size > kStageSize) FlushStage();
  std::uint8_t* bytes = state->stage + state->stagedSize;
  const std::size_t got = ReadUpTo(slide, bytes, size, kSlideReadFailed);
  // Fewer bytes than the file had a moment ago: it was cut meanwhile.
  if (got < size) EndChanged(shownFile);
  reader.UseSlideBytes(bytes, size);
  EndIfFailed(reader.CheckSlide());
  state->stagedSize += size;
  state->pendingLine.clear();
  ConsoleWrite(line + std::string(kDone));
}

void FinishNewLibrary(const std::string& summary) {
  FlushStage();
  const OutputResult completed = state->file.Complete();
  if (completed.step == OutputStep::kClose) {
    EndWithLibraryReport(kCloseFailed, kCodeStart, completed.code, kFileCloseFailedExitCode);
  }
  if (completed.Failed()) {
    EndWithLibraryReport(kFileWord, kCannotReplace, completed.code, kFileCloseFailedExitCode);
  }
  EndIfBreakPending();
  const OutputResult placed = state->file.PutInPlace();
  if (placed.Failed()) {
    EndWithLibraryReport(kFileWord, kCannotReplace, placed.code, kFileCloseFailedExitCode);
  }
  SetProcessEndCleanup(nullptr);
  ConsoleWrite(summary);
}

NewLibraryFile::NewLibraryFile() : state_(std::make_unique<State>()) { state = state_.get(); }

// A run made in process leaves nothing behind: the file it was writing goes,
// the folder is let go of.
NewLibraryFile::~NewLibraryFile() {
  state_->file.Abandon();
  state_->folder.Close();
  state = nullptr;
}
