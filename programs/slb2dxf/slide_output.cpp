// SPDX-License-Identifier: MIT
// Each slide's file in the output folder: written through the one output
// module, under a temporary name of the run's own, and put in place only when
// complete.
#include "programs/slb2dxf/slide_output.h"

#include <algorithm>
#include <cstdint>

#include "dxf/dxf_writer.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/entry_names.h"
#include "programs/common/output_folder.h"
#include "programs/common/output_report.h"
#include "programs/common/slide_report.h"
#include "programs/slb2dxf/slide_drawing.h"
#include "programs/slb2dxf/slide_library_test_hooks.h"
#include "slide/slide_reader.h"

namespace {

constexpr std::string_view kCopyingWords = "Vybiram Slide ";

// The drawing's file cannot be created: reported as the DXF writer reports
// it, before it has written anything.
constexpr std::string_view kDxfReportStart = "DXFerror/0: ";

constexpr std::size_t kCopyBufferSize = std::size_t{64} * 1024;

struct OutputState {
  std::string directory;
  OutputFolder folder;
  // The file being written, and how the console names it.
  OutputFile file;
  std::string shownPath;
  std::uint8_t copyBuffer[kCopyBufferSize] = {};
};
OutputState output;

void RemoveTemporaryFile() { output.file.Abandon(); }

// The slide's temporary file, with the target's lock; false (reported) when
// another run holds the target. A file that cannot be created ends the run.
bool StartTemporaryFile(const std::string& fileName, std::string_view reportStart) {
  return StartShownFile(output.file, output.folder, fileName, output.shownPath, reportStart,
                        kDxfNotCreatedExitCode);
}

// " Hotovo." goes out before the rename; should the rename fail, the slide is
// not counted.
bool PutInPlace() {
  return PutShownFileInPlace(output.file, output.shownPath, kDone, kDxfCloseFailedExitCode);
}

// The extent as it stands in the library; false when it cannot be read whole.
bool CopyExtent(FileHandle library, const LibraryEntry& entry) {
  if (SeekFile(library, entry.address) != kFileOk) return false;
  std::int64_t left = entry.extentSize;
  while (left > 0) {
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(kCopyBufferSize)));
    std::size_t count = 0;
    if (ReadBlock(library, output.copyBuffer, wanted, &count) != kFileOk || count == 0) {
      return false;
    }
    const int result = output.file.Write(output.copyBuffer, count);
    if (result != kFileOk) {
      EndWriteFailed(output.shownPath, result, kDxfWriteFailedExitCode);
    }
    left -= static_cast<std::int64_t>(count);
  }
  return true;
}

}  // namespace

void PrepareSlideOutput() { SetProcessEndCleanup(RemoveTemporaryFiles); }

void UseOutputDirectory(const std::string& directory, FileHandle library) {
  if (output.folder.IsOpen() && output.directory == directory) return;
  const int result = output.folder.Open(directory, true);
  if (result != kFileOk) {
    EndFolderNotMade(directory, result, kDxfNotCreatedExitCode);
  }
  output.directory = directory;
  output.folder.RemoveLeftovers({library});
}

bool OutputNamesFile(const std::string& fileName, FileHandle file) {
  return output.folder.Names(fileName, file);
}

bool WriteSlideDxf(FileHandle library, const LibraryEntry& entry, const std::string& shownSlide,
                   const std::string& fileName, const std::string& shownPath) {
  ConsoleWrite(std::string(kConvertingWords) + shownSlide + std::string(kIntoDxfWords) +
               shownPath + std::string(kConversionLineEnd));
  if (SeekFile(library, entry.address) != kFileOk) {
    ShowSlideReport(kSlideReadError);
    return false;
  }
  output.shownPath = shownPath;
  if (!StartTemporaryFile(fileName, kDxfReportStart)) return false;
  const SlideResult drawn = DrawSlide(library, entry.extentSize, output.file);
  if (drawn.Failed()) {
    ShowSlideReport(drawn.failure);
    DXFabandon();
    RemoveTemporaryFile();
    return false;
  }
  DXFclose();
  return PutInPlace();
}

bool WriteSlideCopy(FileHandle library, const LibraryEntry& entry,
                    const std::string& shownSlide, const std::string& fileName,
                    const std::string& shownPath) {
  ConsoleWrite(std::string(kCopyingWords) + shownSlide + std::string(kIntoFileWords) +
               shownPath + std::string(kStepLineEnd));
  output.shownPath = shownPath;
  if (!StartTemporaryFile(fileName, {})) return false;
  if (!CopyExtent(library, entry)) {
    RemoveTemporaryFile();
    ShowSlideReport(kSlideReadError);
    return false;
  }
  return PutInPlace();
}

// Declared for tests in slide_library/slide_library_test_hooks.h.
void SlideOutputResetForTest() {
  output.file.Abandon();
  output.folder.Close();
  output.directory.clear();
  output.shownPath.clear();
}
