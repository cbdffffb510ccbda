// SPDX-License-Identifier: MIT
// Each slide's file in the output folder: written through the one output
// module, under a temporary name of the run's own, and put in place only when
// complete.
#include "programs/slb2dxf/slide_files.h"

#include <algorithm>
#include <cstdint>

#include "platform/console.h"
#include "programs/common/console_texts.h"
#include "programs/common/quiet_run.h"
#include "programs/common/slide_report.h"
#include "slide/slide_reader.h"

namespace {

constexpr std::string_view kCopyingWords = "Vybiram Slide ";

// A partial file never stays, so the block size shows in nothing but speed:
// large blocks spare the system hundreds of writes per slide.
constexpr std::size_t kDxfBlockSize = std::size_t{64} * 1024;

}  // namespace

void SlideFiles::Prepare(bool asciiDxf, bool fills) {
  PrepareRunOutput();
  DxfFile& dxf = output_.File();
  dxf.DXFmode(kTwoDimensionalMode);
  if (!asciiDxf) dxf.DXFbinary();
  dxf.DXFblockSize(kDxfBlockSize);
  output_.SetOptions({fills, ProgressShown::kWhenChanged});
}

// The extent as it stands in the library; false when it cannot be read whole.
bool SlideFiles::CopyExtent(FileHandle library, const LibraryEntry& entry) {
  if (SeekFile(library, entry.address) != kFileOk) return false;
  std::int64_t left = entry.extentSize;
  while (left > 0) {
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(kCopyBufferSize)));
    std::size_t count = 0;
    if (ReadBlock(library, copyBuffer_, wanted, &count) != kFileOk || count == 0) {
      return false;
    }
    const int result = file_.Sink().Write(copyBuffer_, count);
    if (result != kFileOk) file_.EndWithWriteFailure(result);
    left -= static_cast<std::int64_t>(count);
  }
  return true;
}

// The slide of extentSize bytes at the library's current position; the DXF
// file starts once its header has passed. A failure comes back with no
// report shown, the DXF file the caller's to abandon.
SlideResult SlideFiles::DrawLibrarySlide(FileHandle library, std::int64_t extentSize) {
  reader_.UseSlideFile(library, extentSize);
  output_.StartSlide(extentSize);
  const SlideResult result = reader_.ReadSlideHeader();
  if (result.Failed()) return result;
  output_.File().DXFopenSink(file_.Sink());
  return reader_.ReadSlideRecords();
}

void SlideFiles::UseOutputDirectory(const std::string& directory, FileHandle library) {
  folder_.Use(directory, true, {library});
}

bool SlideFiles::OutputNamesFile(const std::string& fileName, FileHandle file) const {
  return folder_.Names(fileName, file);
}

bool SlideFiles::WriteSlideDxf(FileHandle library, const LibraryEntry& entry,
                               const std::string& shownSlide, const std::string& fileName,
                               const std::string& shownPath) {
  ConsoleWrite(std::string(kConvertingWords) + shownSlide + std::string(kIntoDxfWords) +
               shownPath + std::string(ConversionLineEnd()));
  if (SeekFile(library, entry.address) != kFileOk) {
    ShowSlideReport(kSlideReadError);
    return false;
  }
  if (!file_.Start(folder_, fileName, shownPath, kDxfNotCreatedReportStart)) return false;
  const SlideResult drawn = DrawLibrarySlide(library, entry.extentSize);
  if (drawn.Failed()) {
    ShowSlideReport(drawn.failure);
    output_.File().DXFabandon();
    file_.Abandon();
    return false;
  }
  output_.File().DXFclose();
  // " Hotovo." goes out before the rename; should the rename fail, the slide
  // is not counted.
  return file_.Finish(kDone);
}

bool SlideFiles::WriteSlideCopy(FileHandle library, const LibraryEntry& entry,
                                const std::string& shownSlide, const std::string& fileName,
                                const std::string& shownPath) {
  ConsoleWrite(std::string(kCopyingWords) + shownSlide + std::string(kIntoFileWords) +
               shownPath + std::string(kStepLineEnd));
  if (!file_.Start(folder_, fileName, shownPath)) return false;
  if (!CopyExtent(library, entry)) {
    file_.Abandon();
    ShowSlideReport(kSlideReadError);
    return false;
  }
  return file_.Finish(kDone);
}
