// SPDX-License-Identifier: MIT
// The conversion run from the banner to the exit code.
#include "programs/sld2dxf/run.h"

#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/command_line.h"
#include "programs/common/console_texts.h"
#include "programs/common/dxf_file.h"
#include "programs/common/dxf_output.h"
#include "programs/common/exit_codes.h"
#include "programs/common/quiet_run.h"
#include "programs/common/slide_report.h"
#include "programs/common/usage.h"
#include "programs/sld2dxf/dxf_name.h"
#include "programs/sld2dxf/open_files.h"
#include "programs/sld2dxf/slide_error.h"
#include "slide/slide_reader.h"

namespace {

constexpr std::string_view kUsage =
    "Pouziti: sld2dxf [SLIDE [DXF | SLIDE ...] [/A] [/F] [/Q]]\r\n"
    "  SLIDE      slide (.SLD); bez nej se program na jmeno slidu zepta\r\n"
    "  DXF        DXF-soubor, nebo adresar pro nej; bez nej jmeno slidu s .DXF\r\n"
    "  SLIDE ...  je-li druhy argument existujici slide: kazdy slide do sveho DXF\r\n"
    "  /A         DXF v ASCII misto binarniho\r\n"
    "  /F         vyplne take jako entity SOLID\r\n"
    "  /Q         potichu: bez uvodu a bez procent\r\n"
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

[[noreturn]] void ConvertOneSlide(const DxfSwitches& switches) {
  OpenFiles(slideReader, switches.asciiDxf);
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
  if (switches.fills) ConsoleWrite(FillSummary(dxfOutput.SlideFillCounts()));
  EndProcess(kSuccessExitCode);
}

// One slide of several, as a run of one converts it; a damaged slide is
// reported and its DXF file left as far as it was written, as a run of one
// leaves it, and the run goes on.
bool ConvertSlideOfSeveral(std::string_view given, bool asciiDxf) {
  if (!OpenSlideOfSeveral(given, slideReader, asciiDxf)) return false;
  dxfOutput.StartSlide(SlideSize());
  SlideResult result = slideReader.ReadSlideHeader();
  if (result.Failed()) {
    ShowSlideReport(result.failure);
    return false;
  }
  CreateDxfFile();
  slideReader.SetSlideColor(kStartColor);
  ShowConversionLine();
  do {
    result = slideReader.ReadSlideRecord();
    if (result.Failed()) {
      ShowSlideReport(result.failure);
      DXFabandon();
      return false;
    }
  } while (slideReader.RecordKind() != kEndOfSlide);
  DXFclose();
  ConsoleWrite(kDone);
  return true;
}

// Every argument but the switches is a slide, converted to its own derived
// DXF name in the order given; the summary counts them.
[[noreturn]] void ConvertSeveralSlides(const std::vector<std::string_view>& arguments,
                                       const DxfSwitches& switches) {
  std::size_t writtenCount = 0;
  std::size_t notWrittenCount = 0;
  FillCounts fills;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    if (index > 0 && IsDxfSwitch(arguments[index])) continue;
    if (ConvertSlideOfSeveral(arguments[index], switches.asciiDxf)) {
      ++writtenCount;
      fills += dxfOutput.SlideFillCounts();
    } else {
      ++notWrittenCount;
    }
  }
  ConsoleWrite(WrittenSummary(writtenCount, notWrittenCount));
  if (switches.fills) ConsoleWrite(FillSummary(fills));
  EndProcess(notWrittenCount == 0 ? kSuccessExitCode : kFailureExitCode);
}

}  // namespace

void RunConversion() {
  const std::vector<std::string_view> arguments = CommandArguments();
  const bool several = NamesSeveralSlides(arguments);
  const DxfSwitches switches =
      several ? ReadSwitchesAnywhere(arguments) : ReadDxfSwitches(arguments);
  SetQuietRun(switches.quiet);
  StartRun(kTexts, Argument(1));
  dxfOutput.SetOptions({switches.fills, ProgressShown::kEveryRecord});
  if (several) ConvertSeveralSlides(arguments, switches);
  ConvertOneSlide(switches);
}
