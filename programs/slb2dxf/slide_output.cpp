// SPDX-License-Identifier: MIT
// Each slide's file in the output folder: written through the one output
// module, under a temporary name of the run's own, and put in place only when
// complete.
#include "programs/slb2dxf/slide_output.h"

#include <algorithm>
#include <cstdint>

#include "platform/console.h"
#include "programs/common/console_texts.h"
#include "programs/common/dxf_file.h"
#include "programs/common/quiet_run.h"
#include "programs/common/run_output.h"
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
  RunFolder folder;
  // The file being written.
  RunFile file;
  std::uint8_t copyBuffer[kCopyBufferSize] = {};
};
OutputState output;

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
    const int result = output.file.Sink().Write(output.copyBuffer, count);
    if (result != kFileOk) output.file.EndWithWriteFailure(result);
    left -= static_cast<std::int64_t>(count);
  }
  return true;
}

}  // namespace

void PrepareSlideOutput() { PrepareRunOutput(); }

void UseOutputDirectory(const std::string& directory, FileHandle library) {
  output.folder.Use(directory, true, {library});
}

bool OutputNamesFile(const std::string& fileName, FileHandle file) {
  return output.folder.Names(fileName, file);
}

bool WriteSlideDxf(FileHandle library, const LibraryEntry& entry, const std::string& shownSlide,
                   const std::string& fileName, const std::string& shownPath) {
  ConsoleWrite(std::string(kConvertingWords) + shownSlide + std::string(kIntoDxfWords) +
               shownPath + std::string(ConversionLineEnd()));
  if (SeekFile(library, entry.address) != kFileOk) {
    ShowSlideReport(kSlideReadError);
    return false;
  }
  if (!output.file.Start(output.folder, fileName, shownPath, kDxfReportStart)) return false;
  const SlideResult drawn = DrawLibrarySlide(library, entry.extentSize, output.file.Sink());
  if (drawn.Failed()) {
    ShowSlideReport(drawn.failure);
    DXFabandon();
    output.file.Abandon();
    return false;
  }
  DXFclose();
  // " Hotovo." goes out before the rename; should the rename fail, the slide
  // is not counted.
  return output.file.Finish(kDone);
}

bool WriteSlideCopy(FileHandle library, const LibraryEntry& entry,
                    const std::string& shownSlide, const std::string& fileName,
                    const std::string& shownPath) {
  ConsoleWrite(std::string(kCopyingWords) + shownSlide + std::string(kIntoFileWords) +
               shownPath + std::string(kStepLineEnd));
  if (!output.file.Start(output.folder, fileName, shownPath)) return false;
  if (!CopyExtent(library, entry)) {
    output.file.Abandon();
    ShowSlideReport(kSlideReadError);
    return false;
  }
  return output.file.Finish(kDone);
}

// Declared for tests in slide_library/slide_library_test_hooks.h.
void SlideOutputResetForTest() {
  output.file.Abandon();
  output.folder.Close();
}
