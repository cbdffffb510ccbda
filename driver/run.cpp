// SPDX-License-Identifier: MIT
// The conversion run from the banner to the exit code.
#include "driver/run.h"

#include <string>

#include "driver/dxf_output.h"
#include "driver/open_files.h"
#include "dxf/dxf_writer.h"
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/usage.h"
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
constexpr int kSuccessExitCode = 0;

// Must stay above slideReader: globals in one source file are constructed in order of definition,
// and the reader is built from this object.
DxfOutput dxfOutput;
SlideReader slideReader(dxfOutput);

// Returns only when the result is good, since SlideError never returns; callers need no error
// branch of their own.
void EndOnFailure(const SlideResult& result) {
  if (result.Failed()) SlideError(result.failure);
}

// Ends without a line break, because ShowProgress steps back four characters from the cursor to
// write each percentage.
void ShowConversionLine() {
  ConsoleWrite(std::string(kConvertingWords) + SlideName() + std::string(kIntoDxfWords) +
               DxfName() + std::string(kConversionLineEnd));
}

}  // namespace

void RunConversion() {
  StartRun(kTexts, Argument(1));
  OpenFiles(slideReader);
  // A bad header ends the run here, before CreateDxfFile is called.
  EndOnFailure(slideReader.ReadSlideHeader());
  CreateDxfFile();
  slideReader.SetSlideColor(kStartColor);
  ShowConversionLine();
  do {
    // The kind is tested after the read, so the end record is itself read and checked before the
    // loop stops.
    EndOnFailure(slideReader.ReadSlideRecord());
  } while (slideReader.RecordKind() != kEndOfSlide);
  DXFclose();
  ConsoleWrite(kDone);
  EndProcess(kSuccessExitCode);
}
