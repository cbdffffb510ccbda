// SPDX-License-Identifier: MIT
// Whole conversions run inside the calling process.
#include "tests/support/slide_conversion.h"

#include <cstdlib>
#include <memory>

#include <unistd.h>

#include "programs/sld2dxf/run.h"
#include "tests/support/in_process_run.h"

namespace {

constexpr const char* kScratchStem = "sld2dxf-conversion";
constexpr const char* kSlideFileName = "/slide.SLD";
// The run derives "dxf.DXF" from this.
constexpr const char* kDxfArgumentName = "/dxf";
constexpr const char* kDxfFileName = "/dxf.DXF";
constexpr const char* kAsciiSwitch = "/A";

struct HarnessState {
  std::string directory;
  std::string slidePath;
  std::string dxfArgument;
  std::string dxfPath;
  std::string program = "sld2dxf";
  std::string asciiSwitch = kAsciiSwitch;
  char* argumentValues[5] = {};
};
HarnessState harness;

void RemoveScratch() {
  unlink(harness.slidePath.c_str());
  unlink(harness.dxfPath.c_str());
  rmdir(harness.directory.c_str());
}

}  // namespace

void PrepareSlideConversions() {
  harness.directory = MakeRunDirectory(kScratchStem);
  harness.slidePath = harness.directory + kSlideFileName;
  harness.dxfArgument = harness.directory + kDxfArgumentName;
  harness.dxfPath = harness.directory + kDxfFileName;
  harness.argumentValues[0] = harness.program.data();
  harness.argumentValues[1] = harness.slidePath.data();
  harness.argumentValues[2] = harness.dxfArgument.data();
  std::atexit(RemoveScratch);
  PrepareInProcessRuns();
}

int ConvertSlide(std::string_view slide, DxfForm form) {
  WriteRunInput(harness.slidePath, slide);
  // A run that creates no DXF file must not leave the previous one to be judged.
  unlink(harness.dxfPath.c_str());
  const bool ascii = form == DxfForm::kAscii;
  harness.argumentValues[3] = ascii ? harness.asciiSwitch.data() : nullptr;
  // A fresh run each time, as a process starts with; it lets go of its files
  // when it goes.
  const auto run = std::make_unique<ConversionRun>();
  return RunInProcess(ascii ? 4 : 3, harness.argumentValues, [&] { run->RunConversion(); });
}

const std::string& ConvertedSlidePath() { return harness.slidePath; }

const std::string& ConvertedDxfPath() { return harness.dxfPath; }
