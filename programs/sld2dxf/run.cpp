// SPDX-License-Identifier: MIT
// The conversion run from the banner to the exit code.
#include "programs/sld2dxf/run.h"

#include <string>

#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/dxf_file.h"
#include "programs/common/dxf_output.h"
#include "programs/common/exit_codes.h"
#include "programs/sld2dxf/open_files.h"
#include "programs/sld2dxf/slide_error.h"
#include "slide/slide_reader.h"

namespace {

DxfOutput dxfOutput;
SlideReader slideReader(dxfOutput);

void EndOnFailure(const SlideResult& result) {
  if (result.Failed()) SlideError(result.failure);
}

void ShowConversionLine() {
  ConsoleWrite(std::string(kConvertingWords) + SlideName() + std::string(kIntoDxfWords) +
               DxfName() + std::string(kConversionLineEnd));
}

}  // namespace

void RunConversion() {
  ConsoleWrite(kBanner);
  OpenFiles(slideReader);
  dxfOutput.StartSlide(SlideSize());
  EndOnFailure(slideReader.ReadSlideHeader());
  CreateDxfFile();
  slideReader.SetSlideColor(kStartColor);
  ShowConversionLine();
  do {
    EndOnFailure(slideReader.ReadSlideRecord());
  } while (slideReader.RecordKind() != kEndOfSlide);
  DXFclose();
  ConsoleWrite(kDone);
  EndProcess(kSuccessExitCode);
}
