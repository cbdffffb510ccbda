// SPDX-License-Identifier: MIT
// Opening the slide and creating the DXF file for the run.
#include "programs/sld2dxf/open_files.h"

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/exit_codes.h"
#include "programs/common/file_names.h"
#include "programs/common/named_file.h"
#include "programs/common/usage.h"
#include "programs/sld2dxf/dxf_name.h"
#include "slide/slide_reader.h"

namespace {

constexpr std::string_view kUsage =
    "Pouziti: sld2dxf [SLIDE [DXF] [/A]]\r\n"
    "  SLIDE  slide (.SLD); bez nej se program na jmeno slidu zepta\r\n"
    "  DXF    DXF-soubor, nebo adresar pro nej; bez nej jmeno slidu s .DXF\r\n"
    "  /A     DXF v ASCII misto binarniho\r\n"
    "  /?     tato napoveda\r\n";
constexpr std::string_view kPrompt = "SlideName: ";

std::string GivenSlideName() {
  if (ArgumentCount() >= 1) return std::string(Argument(1));
  ConsoleWrite(kPrompt);
  return ReadKeyboardLine();
}

[[noreturn]] void RefuseFile(const std::string& name, std::string_view reason) {
  ConsoleWrite(std::string(kFileReportStart) + ShownWithControlsEscaped(name) +
               std::string(reason));
  // A slide that cannot be opened, or a DXF name that designates the slide.
  EndProcess(kFailureExitCode);
}

}  // namespace

// The run itself never closes the slide; a run made in process lets go of it here.
OpenedFiles::~OpenedFiles() {
  if (slideFile_ != kNoFile) CloseFile(slideFile_);
}

void OpenedFiles::OpenFiles(SlideReader& reader) {
  if (IsHelpRequest(Argument(1))) EndWithUsage(kUsage);
  if (OpenNamedFile(GivenSlideName(), kSlideExtension, &slideName_, &slideFile_) != kFileOk) {
    RefuseFile(slideName_, kNotFound);
  }
  int sizeResult = QueryFileSize(slideFile_, &slideSize_);
  if (sizeResult != kFileOk) EndWithRuntimeError(sizeResult);
  reader.UseSlideFile(slideFile_);

  DxfChoice dxf = ChooseDxf(slideName_, ArgumentCount(), Argument(2), Argument(3));
  dxfName_ = dxf.dxfName;
  asciiDxf_ = dxf.asciiDxf;
  // Creating the DXF file would empty the slide before it is read.
  if (NamesOpenFile(dxfName_, slideFile_)) RefuseFile(dxfName_, kIsTheSourceSlide);
}

void OpenedFiles::CreateDxfFile(DxfFile& dxf) const {
  dxf.DXFmode(kTwoDimensionalMode);
  if (!asciiDxf_) dxf.DXFbinary();
  dxf.DXFopen(dxfName_);
}
