// SPDX-License-Identifier: MIT
// The new library file: written under a temporary name beside the library,
// every given slide checked as it is stored, and put in place when complete.
#include "programs/sld2slb/new_library.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/entry_names.h"
#include "programs/common/library_report.h"
#include "programs/common/slide_report.h"
#include "programs/sld2slb/exit_codes.h"
#include "slide/slide_reader.h"

namespace {

// Plainly this program's own, and never the name of a library.
constexpr std::string_view kTemporarySuffix = ".sld2slb-tmp";

constexpr std::string_view kReportStart = "\r\n\a";
constexpr std::string_view kReportEnd = "\r\n\r\n";
constexpr std::string_view kCannotCreate = " nelze otevrit! @";
constexpr std::string_view kWriteFailed = "Chyba pri zapisu do souboru ";
constexpr std::string_view kCloseFailed = "Chyba pri uzavirani souboru ";
constexpr std::string_view kCodeStart = "! @";
constexpr std::string_view kCannotReplace = " nelze nahradit! @";
constexpr std::string_view kLibraryWord = "Knihovna ";
constexpr std::string_view kPastAddressRange = " by presahla 4 GiB!";

// Slides up to this size are read whole into the stage, checked there and
// written from it with their neighbours; a larger one is checked where it is
// stored. Either way the bytes checked are the bytes the library holds.
constexpr std::size_t kStageSize = std::size_t{256} * 1024;

// Only the reader's verdict counts.
class CheckOnlyOutput final : public SlideOutput {
 public:
  void Header(const SlideHeader&) override {}
  void Vector(const SlideVector&) override {}
  void Fill(const SlideFill&) override {}
  void Progress(std::int64_t) override {}
};

struct NewLibraryState {
  std::string libraryName;
  std::string shownLibrary;
  std::string temporaryName;
  FileHandle file = kNoFile;
  // From its creation until it has the library's name.
  bool temporaryExists = false;
  std::optional<LibraryDirectoryWriter> directory;
  // Bytes of slides waiting to go to the file, which ends where they start.
  std::size_t stagedSize = 0;
  std::uint8_t stage[kStageSize] = {};
};
NewLibraryState state;

CheckOnlyOutput checkOnly;
SlideReader reader(checkOnly);

// Every way out before the new file is in place leaves no trace of it.
void RemoveTemporaryFile() {
  if (state.file != kNoFile) CloseFile(state.file);
  state.file = kNoFile;
  if (state.temporaryExists) RemoveFile(state.temporaryName);
  state.temporaryExists = false;
}

[[noreturn]] void EndWithReport(const std::string& text, int exitCode) {
  ConsoleWrite(std::string(kReportStart) + text + std::string(kReportEnd));
  EndProcess(exitCode);
}

[[noreturn]] void EndWithCode(std::string_view text, const std::string& name,
                              std::string_view codeStart, int ioCode, int exitCode) {
  EndWithReport(std::string(text) + ShownName(name) + std::string(codeStart) +
                    std::to_string(ioCode),
                exitCode);
}

void Write(const std::uint8_t* bytes, std::size_t size) {
  const int result = WriteBlock(state.file, bytes, size);
  if (result != kFileOk) {
    EndWithCode(kWriteFailed, state.temporaryName, kCodeStart, result,
                kLibraryWriteFailedExitCode);
  }
}

void Seek(std::int64_t byteOffset) {
  const int result = SeekFile(state.file, byteOffset);
  if (result != kFileOk) {
    EndWithCode(kWriteFailed, state.temporaryName, kCodeStart, result,
                kLibraryWriteFailedExitCode);
  }
}

void FlushStage() {
  if (state.stagedSize == 0) return;
  Write(state.stage, state.stagedSize);
  state.stagedSize = 0;
}

[[noreturn]] void EndPastAddressRange() {
  EndWithReport(std::string(kLibraryWord) + state.shownLibrary + std::string(kPastAddressRange),
                kRefusedExitCode);
}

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

void AddEntry(std::string_view name, std::int64_t slideSize) {
  if (state.directory->Add(name, slideSize) != EntryFault::kNone) EndPastAddressRange();
}

[[noreturn]] void EndWithSlideReport(std::string_view message) {
  ShowSlideReport(message);
  EndProcess(kRefusedExitCode);
}

// A slide too large for the stage goes to the file in blocks and is read
// back from there.
std::int64_t StoreLargeSlide(FileHandle slide, std::int64_t slideSize) {
  FlushStage();
  const std::int64_t address = state.directory->NextAddress();
  std::int64_t storedSize = 0;
  while (storedSize < slideSize) {
    EndIfBreakPending();
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(slideSize - storedSize, static_cast<std::int64_t>(kStageSize)));
    const std::size_t got =
        ReadUpTo(slide, state.stage, wanted, [](int) { EndWithSlideReport(kSlideReadError); });
    if (got == 0) break;
    Write(state.stage, got);
    storedSize += static_cast<std::int64_t>(got);
  }
  Seek(address);
  reader.UseSlideFile(state.file, storedSize);
  const SlideResult result = reader.ReadSlide();
  if (result.Failed()) EndWithSlideReport(result.failure);
  Seek(address + storedSize);
  return storedSize;
}

}  // namespace

void StartNewLibrary(const std::string& libraryName, const std::string& shownLibrary,
                     std::size_t entryCount) {
  state.libraryName = libraryName;
  state.shownLibrary = shownLibrary;
  state.temporaryName = libraryName + std::string(kTemporarySuffix);
  state.directory.emplace(entryCount);
  state.stagedSize = 0;
  SetProcessEndCleanup(RemoveTemporaryFile);
  const int created = CreateNewForUpdate(state.temporaryName, &state.file);
  state.temporaryExists = created == kFileOk;
  if (created != kFileOk) {
    state.file = kNoFile;
    EndWithCode(kFileWord, state.temporaryName, kCannotCreate, created,
                kLibraryNotCreatedExitCode);
  }
  // The directory goes in last, once every address is known.
  Seek(state.directory->NextAddress());
}

bool IsNewLibrary(FileHandle slide) { return SameFile(slide, state.file); }

void StoreKeptSlide(FileHandle library, const LibraryEntry& entry) {
  if (!state.directory->Fits(entry.extentSize)) EndPastAddressRange();
  const auto readFailed = [](int ioCode) {
    DirectoryCheck check;
    check.fault = DirectoryFault::kReadFailed;
    check.ioCode = ioCode;
    ConsoleWrite(std::string(kLineEnd) + DirectoryReport(check, state.shownLibrary) +
                 std::string(kLineEnd));
    EndProcess(kRefusedExitCode);
  };
  if (const int result = SeekFile(library, entry.address); result != kFileOk)
    readFailed(result);
  std::int64_t left = entry.extentSize;
  while (left > 0) {
    EndIfBreakPending();
    if (state.stagedSize == kStageSize) FlushStage();
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(kStageSize - state.stagedSize)));
    const std::size_t got =
        ReadUpTo(library, state.stage + state.stagedSize, wanted, readFailed);
    // The library is locked: it ends early only when something else cut it.
    if (got < wanted) readFailed(kFileOk);
    state.stagedSize += got;
    left -= static_cast<std::int64_t>(got);
  }
  AddEntry(entry.name, entry.extentSize);
}

void StoreGivenSlide(FileHandle slide, std::string_view name) {
  std::int64_t slideSize = 0;
  const int sized = QueryFileSize(slide, &slideSize);
  if (sized != kFileOk) EndWithSlideReport(kSlideReadError);
  // An empty file is no slide; the reader says so.
  if (slideSize > 0 && !state.directory->Fits(slideSize)) EndPastAddressRange();
  std::int64_t storedSize = 0;
  if (slideSize > static_cast<std::int64_t>(kStageSize)) {
    storedSize = StoreLargeSlide(slide, slideSize);
  } else {
    const auto size = static_cast<std::size_t>(slideSize);
    if (state.stagedSize + size > kStageSize) FlushStage();
    std::uint8_t* bytes = state.stage + state.stagedSize;
    const std::size_t got =
        ReadUpTo(slide, bytes, size, [](int) { EndWithSlideReport(kSlideReadError); });
    reader.UseSlideBytes(bytes, got);
    const SlideResult result = reader.ReadSlide();
    if (result.Failed()) EndWithSlideReport(result.failure);
    state.stagedSize += got;
    storedSize = static_cast<std::int64_t>(got);
  }
  AddEntry(name, storedSize);
}

void FinishNewLibrary(FileHandle oldLibrary) {
  FlushStage();
  const std::vector<std::uint8_t>& directory = state.directory->Bytes();
  Seek(0);
  Write(directory.data(), directory.size());
  if (oldLibrary != kNoFile) {
    const int kept = CopyPermissions(oldLibrary, state.file);
    if (kept != kFileOk) {
      EndWithCode(kWriteFailed, state.temporaryName, kCodeStart, kept,
                  kLibraryWriteFailedExitCode);
    }
  }
  const FileHandle file = state.file;
  state.file = kNoFile;
  const int closed = CloseFile(file);
  if (closed != kFileOk) {
    EndWithCode(kCloseFailed, state.temporaryName, kCodeStart, closed,
                kLibraryCloseFailedExitCode);
  }
  EndIfBreakPending();
  // The old library stays locked until the new one has its name.
  const int placed = oldLibrary != kNoFile
                         ? ReplaceFile(state.temporaryName, state.libraryName)
                         : PutInPlaceIfAbsent(state.temporaryName, state.libraryName);
  if (placed != kFileOk) {
    EndWithCode(kFileWord, state.libraryName, kCannotReplace, placed,
                kLibraryCloseFailedExitCode);
  }
  state.temporaryExists = false;
  SetProcessEndCleanup(nullptr);
}
