// SPDX-License-Identifier: MIT
// Opening the slide and creating the DXF file for the run.
#include "programs/sld2dxf/open_files.h"

#include <cstddef>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/exit_codes.h"
#include "programs/common/file_names.h"
#include "programs/common/named_file.h"
#include "programs/common/output_folder.h"
#include "programs/sld2dxf/dxf_name.h"
#include "slide/slide_reader.h"

namespace {

constexpr std::string_view kPrompt = "SlideName: ";
constexpr std::string_view kSlideSignature = "AutoCAD Slide\r\n\x1a";
// A run of one writes the writer's own blocks, and a failed write shows in
// the file it leaves; of several slides no partial file stays, so the block
// shows in nothing but speed, and a large one spares the system its writes.
constexpr std::size_t kBlockSizeOfSeveral = std::size_t{64} * 1024;

std::string GivenSlideName() {
  if (ArgumentCount() >= 1) return std::string(Argument(1));
  ConsoleWrite(kPrompt);
  return ReadKeyboardLine();
}

// A slide that cannot be opened, or a DXF name that designates a slide.
void ReportFile(const std::string& name, std::string_view reason) {
  ConsoleWrite(std::string(kFileReportStart) + ShownWithControlsEscaped(name) +
               std::string(reason));
}

// True when the name, exactly as given, is a regular file that starts with
// the slide signature. Only a regular file is looked into: a pipe there is a
// DXF name to write.
bool IsSlideFile(const std::string& name) {
  std::int64_t size = 0;
  FileHandle file = kNoFile;
  FileFacts facts;
  if (QueryNamedFileSize(name, &size) != kFileOk ||
      size < static_cast<std::int64_t>(kSlideSignature.size()) ||
      OpenFoundFileForReading(name, &file, &facts) != kFileOk) {
    return false;
  }
  char start[kSlideSignature.size()] = {};
  std::size_t startSize = 0;
  while (startSize < sizeof start) {
    std::size_t count = 0;
    if (ReadBlock(file, reinterpret_cast<std::uint8_t*>(start) + startSize,
                  sizeof start - startSize, &count) != kFileOk ||
        count == 0) {
      break;
    }
    startSize += count;
  }
  CloseFile(file);
  return std::string_view(start, startSize) == kSlideSignature;
}

}  // namespace

bool NamesSeveralSlides(const std::vector<std::string_view>& arguments) {
  return arguments.size() >= 2 && IsSlideFile(std::string(arguments[1]));
}

// The run itself never closes the slide; a run made in process lets go of it here.
OpenedFiles::~OpenedFiles() {
  if (slideFile_ != kNoFile) CloseFile(slideFile_);
  for (FileHandle kept : keptSlides_) CloseFile(kept);
}

bool OpenedFiles::OpenSlide(std::string_view given, SlideReader& reader) {
  if (OpenNamedFile(given, kSlideExtension, &slideName_, &slideFile_) != kFileOk) {
    ReportFile(slideName_, kNotFound);
    return false;
  }
  const int sizeResult = QueryFileSize(slideFile_, &slideSize_);
  if (sizeResult != kFileOk) EndWithRuntimeError(sizeResult);
  reader.UseSlideFile(slideFile_);
  return true;
}

bool OpenedFiles::DxfNameIsTheSlide() const {
  if (!NamesOpenFile(dxfName_, slideFile_)) return false;
  ReportFile(dxfName_, kIsTheSourceSlide);
  return true;
}

void OpenedFiles::OpenFiles(SlideReader& reader, bool asciiDxf) {
  if (!OpenSlide(GivenSlideName(), reader)) EndProcess(kFailureExitCode);
  dxfName_ = ChooseDxf(slideName_, ArgumentCount(), Argument(2), Argument(3)).dxfName;
  asciiDxf_ = asciiDxf;
  if (DxfNameIsTheSlide()) EndProcess(kFailureExitCode);
}

bool OpenedFiles::OpenSlideOfSeveral(std::string_view given, SlideReader& reader,
                                     bool asciiDxf) {
  if (slideFile_ != kNoFile) CloseFile(slideFile_);
  slideFile_ = kNoFile;
  if (!OpenSlide(given, reader)) return false;
  dxfName_ = DxfNameFor(slideName_);
  asciiDxf_ = asciiDxf;
  if (DxfNameIsTheSlide()) return false;
  // Of several slides, one may be named as another's drawing (PLAN.SLD and a
  // slide PLAN.DXF): no slide is ever written over.
  if (!IsSlideFile(dxfName_)) return true;
  ReportFile(dxfName_, kIsTheSourceSlide);
  return false;
}

void OpenedFiles::ChooseForm(DxfFile& dxf) {
  if (formChosen_) return;
  dxf.DXFmode(kTwoDimensionalMode);
  if (!asciiDxf_) dxf.DXFbinary();
  formChosen_ = true;
}

void OpenedFiles::CreateDxfFile(DxfFile& dxf) {
  ChooseForm(dxf);
  dxf.DXFopen(dxfName_);
}

void OpenedFiles::KeepSlidesNamedLikeTemporaryFiles(
    const std::vector<std::string_view>& names) {
  for (std::string_view name : names) {
    FileHandle file = kNoFile;
    if (IsTemporaryFileName(FileNamePart(name)) &&
        OpenForReading(std::string(name), &file) == kFileOk) {
      keptSlides_.push_back(file);
    }
  }
}

bool OpenedFiles::StartDxfOfSeveral(DxfFile& dxf) {
  std::vector<FileHandle> inputs = keptSlides_;
  inputs.push_back(slideFile_);
  folderOfSeveral_.Use(FolderOf(dxfName_), false, inputs);
  if (!dxfOfSeveral_.Start(folderOfSeveral_, std::string(FileNamePart(dxfName_)),
                           ShownWithControlsEscaped(dxfName_), kDxfNotCreatedReportStart)) {
    return false;
  }
  ChooseForm(dxf);
  dxf.DXFblockSize(kBlockSizeOfSeveral);
  dxf.DXFopenSink(dxfOfSeveral_.Sink());
  return true;
}
