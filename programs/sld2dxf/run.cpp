// SPDX-License-Identifier: MIT
// The conversion run from the banner to the exit code.
#include "programs/sld2dxf/run.h"

#include <string>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/dxf_file.h"
#include "programs/common/dxf_output.h"
#include "programs/common/exit_codes.h"
#include "programs/common/quiet_run.h"
#include "programs/common/usage.h"
#include "programs/sld2dxf/open_files.h"
#include "programs/sld2dxf/slide_error.h"
#include "slide/slide_reader.h"

namespace {

constexpr std::string_view kUsage =
    "Pouziti: sld2dxf [SLIDE [DXF] [/A]]\r\n"
    "  SLIDE      slide (.SLD); bez nej se program na jmeno slidu zepta\r\n"
    "  DXF        DXF-soubor, nebo adresar pro nej; bez nej jmeno slidu s .DXF\r\n"
    "  /A         DXF v ASCII misto binarniho\r\n"
    "  /?         tato napoveda (take -h, --help)\r\n"
    "  --version  verze programu\r\n";
constexpr ProgramTexts kTexts = {"sld2dxf", kBanner, kUsage, ""};

DxfOutput dxfOutput;
SlideReader slideReader(dxfOutput);

void EndOnFailure(const SlideResult& result) {
  if (result.Failed()) SlideError(result.failure);
}

void ShowConversionLine() {
  ConsoleWrite(std::string(kConvertingWords) + SlideName() + std::string(kIntoDxfWords) +
               DxfName() + std::string(ConversionLineEnd()));
}

}  // namespace

void RunConversion() {
  StartRun(kTexts, Argument(1));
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
