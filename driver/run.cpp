// The conversion run from the banner to the exit code.
#include "driver/run.h"

#include <string>

#include "driver/open_files.h"
#include "dxf/dxf_writer.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "slide/slide_reader.h"

namespace {

constexpr std::string_view kBanner =
    "\r\nAutoCAD Slide --> AutoCAD DXF   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kConvertingWords = "Prevadim Slide ";
constexpr std::string_view kIntoWords = " do DXF-souboru ";
// The last four blanks are where the first percentage field goes.
constexpr std::string_view kConversionLineEnd = " ...     ";
constexpr std::string_view kDone = " Hotovo.\r\n";
constexpr int kSuccessExitCode = 0;

void ShowConversionLine() {
  ConsoleWrite(std::string(kConvertingWords) + SlideName() + std::string(kIntoWords) +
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
