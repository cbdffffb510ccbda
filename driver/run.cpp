// SPDX-License-Identifier: MIT
// The conversion run from the banner to the exit code.
#include "driver/run.h"

#include <string>

#include "programs/common/console_texts.h"
#include "driver/open_files.h"
#include "dxf/dxf_writer.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "slide/slide_reader.h"

namespace {

constexpr int kSuccessExitCode = 0;

void ShowConversionLine() {
  ConsoleWrite(std::string(kConvertingWords) + SlideName() + std::string(kIntoDxfWords) +
               DxfName() + std::string(kConversionLineEnd));
}

}  // namespace

void RunConversion() {
  ConsoleWrite(kBanner);
  OpenFiles();
  ReadSlideHeader();
  CreateDxfFile();
  SetSlideColor(kStartColor);
  ShowConversionLine();
  do {
    ReadSlideRecord();
  } while (RecordKind() != kEndOfSlide);
  DXFclose();
  ConsoleWrite(kDone);
  EndProcess(kSuccessExitCode);
}
