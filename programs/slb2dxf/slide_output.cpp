// SPDX-License-Identifier: MIT
// Each slide's file in the output folder: written under a temporary name and
// put in place only when complete.
#include "programs/slb2dxf/slide_output.h"

#include <algorithm>
#include <cstdint>

#include "programs/common/console_texts.h"
#include "programs/common/slide_report.h"
#include "dxf/dxf_writer.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "slide/slide_reader.h"
#include "programs/slb2dxf/slide_drawing.h"
#include "programs/slb2dxf/slide_library_test_hooks.h"

namespace {

// Never the name of a target (they end in .DXF or .SLD in any case), and
// plainly this program's own, so that a leftover of a killed run may go.
constexpr std::string_view kTemporarySuffix = ".slb2dxf-tmp";

constexpr std::string_view kCopyingWords = "Vybiram Slide ";
constexpr std::string_view kIntoFileWords = " do souboru ";
constexpr std::string_view kCopyLineEnd = " ...";

constexpr std::string_view kDirectoryWord = "\aAdresar ";
constexpr std::string_view kCannotMakeDirectory = " nelze vytvorit! @";
constexpr std::string_view kReportStart = "\r\n\a";
constexpr std::string_view kCannotReplace = " nelze nahradit! @";
constexpr std::string_view kCannotCreate = " nelze otevrit! @";
constexpr std::string_view kWriteFailed = "Chyba pri zapisu do souboru ";
constexpr std::string_view kCloseFailed = "Chyba pri uzavirani souboru ";
constexpr std::string_view kCodeStart = "! @";

constexpr std::size_t kCopyBufferSize = std::size_t{64} * 1024;

struct OutputState {
  std::string directory;
  bool directoryMade = false;
  // The file being written; empty between slides.
  std::string temporaryPath;
  std::uint8_t copyBuffer[kCopyBufferSize] = {};
};
OutputState output;

void RemoveTemporaryFile() {
  if (output.temporaryPath.empty()) return;
  RemoveFile(output.temporaryPath);
  output.temporaryPath.clear();
}

// A leftover of a run that was killed goes first: the exclusive creation
// would refuse it.
std::string StartTemporaryFile(const std::string& path) {
  std::string temporaryPath = path + std::string(kTemporarySuffix);
  RemoveFile(temporaryPath);
  output.temporaryPath = temporaryPath;
  return temporaryPath;
}

// What was at path, a symbolic link included, is replaced, never followed;
// should that fail, the temporary file goes and the old file stays.
bool PutInPlace(const std::string& path) {
  const int result = ReplaceFile(output.temporaryPath, path);
  if (result == kFileOk) {
    output.temporaryPath.clear();
    return true;
  }
  RemoveTemporaryFile();
  ConsoleWrite(std::string(kReportStart) + std::string(kFileWord) + path +
               std::string(kCannotReplace) + std::to_string(result) + std::string(kLineEnd));
  return false;
}

// A failure of the output file itself ends the run, as a DXF failure does.
[[noreturn]] void EndWithFileReport(const std::string& text, int ioCode, int exitCode) {
  ConsoleWrite(std::string(kReportStart) + text + std::to_string(ioCode) +
               std::string(kLineEnd) + std::string(kLineEnd));
  EndProcess(exitCode);
}

// The extent as it stands in the library; false when it cannot be read whole.
bool CopyExtent(FileHandle library, const LibraryEntry& entry, FileHandle copy) {
  if (SeekFile(library, entry.address) != kFileOk) return false;
  std::int64_t left = entry.extentSize;
  while (left > 0) {
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(kCopyBufferSize)));
    std::size_t count = 0;
    if (ReadBlock(library, output.copyBuffer, wanted, &count) != kFileOk || count == 0) {
      return false;
    }
    const int result = WriteBlock(copy, output.copyBuffer, count);
    if (result != kFileOk) {
      EndWithFileReport(std::string(kWriteFailed) + output.temporaryPath +
                            std::string(kCodeStart),
                        result, kDxfWriteFailedExitCode);
    }
    left -= static_cast<std::int64_t>(count);
  }
  return true;
}

}  // namespace

void PrepareSlideOutput() { SetProcessEndCleanup(RemoveTemporaryFile); }

void UseOutputDirectory(const std::string& directory) {
  if (output.directoryMade && output.directory == directory) return;
  const int result = MakeDirectory(directory);
  if (result != kFileOk) {
    ConsoleWrite(std::string(kDirectoryWord) + directory + std::string(kCannotMakeDirectory) +
                 std::to_string(result) + std::string(kLineEnd));
    EndProcess(kDxfNotCreatedExitCode);
  }
  output.directory = directory;
  output.directoryMade = true;
}

bool WriteSlideDxf(FileHandle library, const LibraryEntry& entry, const std::string& shownSlide,
                   const std::string& path) {
  ConsoleWrite(std::string(kConvertingWords) + shownSlide + std::string(kIntoDxfWords) + path +
               std::string(kConversionLineEnd));
  if (SeekFile(library, entry.address) != kFileOk) {
    ShowSlideReport(kSlideReadError);
    return false;
  }
  StartTemporaryFile(path);
  const SlideResult drawn = DrawSlide(library, entry.extentSize, output.temporaryPath);
  if (drawn.Failed()) {
    ShowSlideReport(drawn.failure);
    DXFabandon();
    RemoveTemporaryFile();
    return false;
  }
  DXFclose();
  if (!PutInPlace(path)) return false;
  ConsoleWrite(kDone);
  return true;
}

bool WriteSlideCopy(FileHandle library, const LibraryEntry& entry,
                    const std::string& shownSlide, const std::string& path) {
  ConsoleWrite(std::string(kCopyingWords) + shownSlide + std::string(kIntoFileWords) + path +
               std::string(kCopyLineEnd));
  FileHandle copy = kNoFile;
  const std::string temporaryPath = StartTemporaryFile(path);
  const int created = CreateNewForWriting(temporaryPath, &copy);
  if (created != kFileOk) {
    output.temporaryPath.clear();
    EndWithFileReport(std::string(kFileWord) + temporaryPath + std::string(kCannotCreate),
                      created, kDxfNotCreatedExitCode);
  }
  if (!CopyExtent(library, entry, copy)) {
    CloseFile(copy);
    RemoveTemporaryFile();
    ShowSlideReport(kSlideReadError);
    return false;
  }
  const int closed = CloseFile(copy);
  if (closed != kFileOk) {
    EndWithFileReport(std::string(kCloseFailed) + temporaryPath + std::string(kCodeStart),
                      closed, kDxfCloseFailedExitCode);
  }
  if (!PutInPlace(path)) return false;
  ConsoleWrite(kDone);
  return true;
}

// Declared for tests in slide_library/slide_library_test_hooks.h.
void SlideOutputResetForTest() {
  output.directory.clear();
  output.directoryMade = false;
  output.temporaryPath.clear();
}
