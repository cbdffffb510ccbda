// SPDX-License-Identifier: MIT
// The conversion run from the banner to the exit code.
#include "programs/sld2dxf/run.h"

#include <string>

#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/exit_codes.h"
#include "programs/sld2dxf/slide_error.h"
#include "slide/slide_reader.h"

namespace {

void EndOnFailure(const SlideResult& result) {
  if (result.Failed()) SlideError(result.failure);
}

}  // namespace

void ConversionRun::ShowConversionLine() const {
  ConsoleWrite(std::string(kConvertingWords) + ShownWithControlsEscaped(files_.SlideName()) +
               std::string(kIntoDxfWords) + ShownWithControlsEscaped(files_.DxfName()) +
               std::string(kConversionLineEnd));
}

void ConversionRun::RunConversion() {
  ConsoleWrite(kBanner);
  files_.OpenFiles(reader_);
  output_.StartSlide(files_.SlideSize());
  EndOnFailure(reader_.ReadSlideHeader());
  files_.CreateDxfFile(output_.File());
  reader_.SetSlideColor(kStartColor);
  ShowConversionLine();
  do {
    EndOnFailure(reader_.ReadSlideRecord());
  } while (reader_.RecordKind() != kEndOfSlide);
  output_.File().DXFclose();
  ConsoleWrite(kDone);
  EndProcess(kSuccessExitCode);
}
