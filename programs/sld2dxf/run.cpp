// SPDX-License-Identifier: MIT
// The conversion run from the banner to the exit code.
#include "programs/sld2dxf/run.h"

#include <string>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/command_line.h"
#include "programs/common/console_texts.h"
#include "programs/common/exit_codes.h"
#include "programs/common/quiet_run.h"
#include "programs/common/slide_report.h"
#include "programs/common/usage.h"
#include "programs/sld2dxf/slide_error.h"
#include "slide/slide_reader.h"

namespace {

constexpr std::string_view kUsage =
    "Pouziti: sld2dxf [SLIDE [DXF | SLIDE ...] [/A] [/F] [/Q]]\r\n"
    "  SLIDE       slide (.SLD); bez nej se program na jmeno slidu zepta\r\n"
    "  DXF         DXF-soubor, nebo adresar pro nej; bez nej jmeno slidu s .DXF\r\n"
    "  SLIDE ...   je-li druhy argument existujici slide: kazdy slide do sveho DXF\r\n"
    "  /A          DXF v ASCII misto binarniho\r\n"
    "  /F          vyplne take jako entity SOLID\r\n"
    "  /Q          potichu: bez uvodu a bez procent\r\n";
constexpr ProgramTexts kTexts = {"sld2dxf", kBanner, kUsage, ""};

void EndOnFailure(const SlideResult& result) {
  if (result.Failed()) SlideError(result.failure);
}

}  // namespace

void ConversionRun::ShowConversionLine() const {
  ConsoleWrite(std::string(kConvertingWords) + ShownWithControlsEscaped(files_.SlideName()) +
               std::string(kIntoDxfWords) + ShownWithControlsEscaped(files_.DxfName()) +
               std::string(ConversionLineEnd()));
}

void ConversionRun::ConvertOneSlide(const DxfSwitches& switches) {
  files_.OpenFiles(reader_, switches.asciiDxf);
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
  if (switches.fills) ConsoleWrite(FillSummary(output_.SlideFillCounts()));
  EndProcess(kSuccessExitCode);
}

// A damaged slide is reported and its DXF file left as far as it was
// written, as a run of one leaves it, and the run goes on.
bool ConversionRun::ConvertSlideOfSeveral(std::string_view given, bool asciiDxf) {
  if (!files_.OpenSlideOfSeveral(given, reader_, asciiDxf)) return false;
  output_.StartSlide(files_.SlideSize());
  SlideResult result = reader_.ReadSlideHeader();
  if (result.Failed()) {
    ShowSlideReport(result.failure);
    return false;
  }
  files_.CreateDxfFile(output_.File());
  reader_.SetSlideColor(kStartColor);
  ShowConversionLine();
  do {
    result = reader_.ReadSlideRecord();
    if (result.Failed()) {
      ShowSlideReport(result.failure);
      output_.File().DXFabandon();
      return false;
    }
  } while (reader_.RecordKind() != kEndOfSlide);
  output_.File().DXFclose();
  ConsoleWrite(kDone);
  return true;
}

// Every argument but the switches is a slide, converted to its own derived
// DXF name in the order given; the summary counts them.
void ConversionRun::ConvertSeveralSlides(const std::vector<std::string_view>& arguments,
                                         const DxfSwitches& switches) {
  std::size_t writtenCount = 0;
  std::size_t notWrittenCount = 0;
  FillCounts fills;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    if (index > 0 && IsDxfSwitch(arguments[index])) continue;
    if (ConvertSlideOfSeveral(arguments[index], switches.asciiDxf)) {
      ++writtenCount;
      fills += output_.SlideFillCounts();
    } else {
      ++notWrittenCount;
    }
  }
  ConsoleWrite(WrittenSummary(writtenCount, notWrittenCount));
  if (switches.fills) ConsoleWrite(FillSummary(fills));
  EndProcess(notWrittenCount == 0 ? kSuccessExitCode : kFailureExitCode);
}

void ConversionRun::RunConversion() {
  const std::vector<std::string_view> arguments = CommandArguments();
  const bool several = NamesSeveralSlides(arguments);
  const DxfSwitches switches =
      several ? ReadSwitchesAnywhere(arguments) : ReadDxfSwitches(arguments);
  SetQuietRun(switches.quiet);
  StartRun(kTexts, Argument(1));
  output_.SetOptions({switches.fills, ProgressShown::kEveryRecord});
  if (several) ConvertSeveralSlides(arguments, switches);
  ConvertOneSlide(switches);
}
