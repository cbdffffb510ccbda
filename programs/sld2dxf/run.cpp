// SPDX-License-Identifier: MIT
// The conversion run from the banner to the exit code.
#include "programs/sld2dxf/run.h"

#include <cstddef>
#include <string>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/command_line.h"
#include "programs/common/console_texts.h"
#include "programs/common/exit_codes.h"
#include "programs/common/quiet_run.h"
#include "programs/common/run_output.h"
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

// What the summary of a run of several slides counts.
struct SeveralSlidesTally {
  std::size_t writtenCount = 0;
  std::size_t notWrittenCount = 0;
  // Named after the slide being converted.
  std::size_t leftCount = 0;
  FillCounts fills;
  bool fillsShown = false;
};

// The run of several slides in progress, for the summary at its end.
const SeveralSlidesTally* runningTally = nullptr;

void ShowSummary(const SeveralSlidesTally& tally, std::size_t notWrittenCount) {
  ConsoleWrite(WrittenSummary(tally.writtenCount, notWrittenCount));
  if (tally.fillsShown) ConsoleWrite(FillSummary(tally.fills));
}

// A DXF file that cannot be made, written or closed ends the run after its
// report; the summary still tells how far the run came, counting the slide
// being converted and those after it as not written.
void ShowSummaryAtOutputFailure(int exitCode) {
  if (exitCode < kFileNotCreatedExitCode || exitCode > kFileCloseFailedExitCode) return;
  const SeveralSlidesTally& tally = *runningTally;
  ShowSummary(tally, tally.notWrittenCount + 1 + tally.leftCount);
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

// A damaged slide is reported and the run goes on. Each DXF file goes in
// place only when complete, so a slide that fails leaves the file of its
// name as it was.
bool ConversionRun::ConvertSlideOfSeveral(std::string_view given, bool asciiDxf) {
  if (!files_.OpenSlideOfSeveral(given, reader_, asciiDxf)) return false;
  output_.StartSlide(files_.SlideSize());
  SlideResult result = reader_.ReadSlideHeader();
  if (result.Failed()) {
    ShowSlideReport(result.failure);
    return false;
  }
  if (!files_.StartDxfOfSeveral(output_.File())) return false;
  reader_.SetSlideColor(kStartColor);
  ShowConversionLine();
  do {
    result = reader_.ReadSlideRecord();
    if (result.Failed()) {
      ShowSlideReport(result.failure);
      output_.File().DXFabandon();
      files_.AbandonDxfOfSeveral();
      return false;
    }
  } while (reader_.RecordKind() != kEndOfSlide);
  output_.File().DXFclose();
  return files_.FinishDxfOfSeveral();
}

// Every argument but the switches is a slide, converted to its own derived
// DXF name in the order given; the summary counts them.
void ConversionRun::ConvertSeveralSlides(const std::vector<std::string_view>& arguments,
                                         const DxfSwitches& switches) {
  const auto isSlide = [&](std::size_t index) {
    return index == 0 || !IsDxfSwitch(arguments[index]);
  };
  SeveralSlidesTally tally;
  tally.fillsShown = switches.fills;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    if (isSlide(index)) ++tally.leftCount;
  }
  PrepareRunOutput();
  files_.KeepSlidesNamedLikeTemporaryFiles(arguments);
  runningTally = &tally;
  SetProcessEndNotice(ShowSummaryAtOutputFailure);
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    if (!isSlide(index)) continue;
    --tally.leftCount;
    if (ConvertSlideOfSeveral(arguments[index], switches.asciiDxf)) {
      ++tally.writtenCount;
      tally.fills += output_.SlideFillCounts();
    } else {
      ++tally.notWrittenCount;
    }
  }
  SetProcessEndNotice(nullptr);
  ShowSummary(tally, tally.notWrittenCount);
  EndProcess(tally.notWrittenCount == 0 ? kSuccessExitCode : kFailureExitCode);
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
