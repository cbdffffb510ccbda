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
constexpr std::string_view kSlideSignature = "AutoCAD Slide\r\n\x1a";

struct OpenFilesState {
  // Open to the end of the process: the run never closes it.
  FileHandle slideFile = kNoFile;
  std::string slideName;
  std::string dxfName;
  std::int64_t slideSize = 0;
  bool asciiDxf = false;
  // The form is chosen once for every file of the run.
  bool formChosen = false;
};
OpenFilesState state;

std::string GivenSlideName() {
  if (ArgumentCount() >= 1) return std::string(Argument(1));
  ConsoleWrite(kPrompt);
  return ReadKeyboardLine();
}

// A slide that cannot be opened, or a DXF name that designates the slide.
void ReportFile(const std::string& name, std::string_view reason) {
  ConsoleWrite(std::string(kFileReportStart) + name + std::string(reason));
}

// The slide given, open and handed to reader; false after its report when it
// cannot be opened.
bool OpenSlide(std::string_view given, SlideReader& reader) {
  FileHandle slideFile = kNoFile;
  if (OpenNamedFile(given, kSlideExtension, &state.slideName, &slideFile) != kFileOk) {
    ReportFile(state.slideName, kNotFound);
    return false;
  }
  state.slideFile = slideFile;
  const int sizeResult = QueryFileSize(slideFile, &state.slideSize);
  if (sizeResult != kFileOk) EndWithRuntimeError(sizeResult);
  reader.UseSlideFile(slideFile);
  return true;
}

// Creating the DXF file would empty the slide before it is read.
bool DxfNameIsTheSlide() {
  if (!NamesOpenFile(state.dxfName, state.slideFile)) return false;
  ReportFile(state.dxfName, kIsTheSourceSlide);
  return true;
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

void OpenFiles(SlideReader& reader, bool asciiDxf) {
  if (!OpenSlide(GivenSlideName(), reader)) EndProcess(kFailureExitCode);
  state.dxfName = ChooseDxf(state.slideName, ArgumentCount(), Argument(2), Argument(3)).dxfName;
  state.asciiDxf = asciiDxf;
  if (DxfNameIsTheSlide()) EndProcess(kFailureExitCode);
}

bool NamesSeveralSlides(const std::vector<std::string_view>& arguments) {
  return arguments.size() >= 2 && IsSlideFile(std::string(arguments[1]));
}

bool OpenSlideOfSeveral(std::string_view given, SlideReader& reader, bool asciiDxf) {
  if (state.slideFile != kNoFile) CloseFile(state.slideFile);
  state.slideFile = kNoFile;
  if (!OpenSlide(given, reader)) return false;
  state.dxfName = DxfNameFor(state.slideName);
  state.asciiDxf = asciiDxf;
  // Of several slides, one may be named as another's drawing (PLAN.SLD and a
  // slide PLAN.DXF): no slide is ever written over.
  if (DxfNameIsTheSlide()) return false;
  if (!IsSlideFile(state.dxfName)) return true;
  ReportFile(state.dxfName, kIsTheSourceSlide);
  return false;
}

void CreateDxfFile() {
  if (!state.formChosen) {
    DXFmode(kTwoDimensionalMode);
    if (!state.asciiDxf) DXFbinary();
    state.formChosen = true;
  }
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
