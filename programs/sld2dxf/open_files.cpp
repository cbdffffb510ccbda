// SPDX-License-Identifier: MIT
// Opening the slide and creating the DXF file for the run.
#include "programs/sld2dxf/open_files.h"
#include "programs/sld2dxf/driver_test_hooks.h"

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/dxf_file.h"
#include "programs/common/exit_codes.h"
#include "programs/common/file_names.h"
#include "programs/common/named_file.h"
#include "programs/sld2dxf/dxf_name.h"
#include "slide/slide_reader.h"

namespace {

constexpr std::string_view kPrompt = "SlideName: ";

struct OpenFilesState {
  // Open to the end of the process: the run never closes it.
  FileHandle slideFile = kNoFile;
  std::string slideName;
  std::string dxfName;
  std::int64_t slideSize = 0;
  bool asciiDxf = false;
};
OpenFilesState state;

std::string GivenSlideName() {
  if (ArgumentCount() >= 1) return std::string(Argument(1));
  ConsoleWrite(kPrompt);
  return ReadKeyboardLine();
}

[[noreturn]] void RefuseFile(const std::string& name, std::string_view reason) {
  ConsoleWrite(std::string(kFileReportStart) + name + std::string(reason));
  // A slide that cannot be opened, or a DXF name that designates the slide.
  EndProcess(kFailureExitCode);
}

FileHandle OpenSlide(const std::string& given) {
  FileHandle slideFile = kNoFile;
  if (OpenNamedFile(given, kSlideExtension, &state.slideName, &slideFile) != kFileOk) {
    RefuseFile(state.slideName, kNotFound);
  }
  return slideFile;
}

}  // namespace

void OpenFiles(SlideReader& reader) {
  FileHandle slideFile = OpenSlide(GivenSlideName());
  state.slideFile = slideFile;
  int sizeResult = QueryFileSize(slideFile, &state.slideSize);
  if (sizeResult != kFileOk) EndWithRuntimeError(sizeResult);
  reader.UseSlideFile(slideFile);

  DxfChoice dxf = ChooseDxf(state.slideName, ArgumentCount(), Argument(2), Argument(3));
  state.dxfName = dxf.dxfName;
  state.asciiDxf = dxf.asciiDxf;
  // Creating the DXF file would empty the slide before it is read.
  if (NamesOpenFile(state.dxfName, slideFile)) RefuseFile(state.dxfName, kIsTheSourceSlide);
}

void CreateDxfFile() {
  DXFmode(kTwoDimensionalMode);
  if (!state.asciiDxf) DXFbinary();
  DXFopen(state.dxfName);
}

const std::string& SlideName() { return state.slideName; }
const std::string& DxfName() { return state.dxfName; }
std::int64_t SlideSize() { return state.slideSize; }

// Declared for tests in driver/driver_test_hooks.h.
void OpenFilesResetForTest() {
  if (state.slideFile != kNoFile) CloseFile(state.slideFile);
  state = OpenFilesState{};
}
