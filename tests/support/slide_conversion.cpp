// SPDX-License-Identifier: MIT
// Whole conversions run inside the calling process.
#include "tests/support/slide_conversion.h"

#include <cstdlib>
#include <memory>

#include <unistd.h>

#include "programs/sld2dxf/run.h"
#include "tests/support/in_process_run.h"

namespace {

// The run derives "dxf.DXF" from the argument "dxf".
constexpr const char* kDxfArgumentName = "/dxf";
constexpr const char* kDxfFileName = "/dxf.DXF";

struct HarnessState {
  std::unique_ptr<InProcessProgram> program;
  std::string dxfArgument;
  std::string dxfPath;
};
HarnessState harness;

void RemoveScratch() {
  unlink(harness.program->InputPath().c_str());
  unlink(harness.dxfPath.c_str());
  rmdir(harness.program->Directory().c_str());
}

}  // namespace

void PrepareSlideConversions() {
  harness.program =
      std::make_unique<InProcessProgram>("sld2dxf", "sld2dxf-conversion", "slide.SLD");
  harness.dxfArgument = harness.program->Directory() + kDxfArgumentName;
  harness.dxfPath = harness.program->Directory() + kDxfFileName;
  std::atexit(RemoveScratch);
}

int ConvertSlide(std::string_view slide, DxfForm form) {
  // A run that creates no DXF file must not leave the previous one to be judged.
  unlink(harness.dxfPath.c_str());
  std::vector<std::string> arguments = {harness.dxfArgument};
  if (form == DxfForm::kAscii) arguments.emplace_back("/A");
  // A fresh run each time, as a process starts with; it lets go of its files
  // when it goes.
  const auto run = std::make_unique<ConversionRun>();
  return harness.program->Run(slide, arguments, [&] { run->RunConversion(); });
}

const std::string& ConvertedSlidePath() { return harness.program->InputPath(); }

const std::string& ConvertedDxfPath() { return harness.dxfPath; }
