// SPDX-License-Identifier: MIT
// The conversion run from the banner to the exit code.
#pragma once

#include <string_view>
#include <vector>

#include "programs/common/dxf_output.h"
#include "programs/sld2dxf/dxf_name.h"
#include "programs/sld2dxf/open_files.h"
#include "slide/slide_reader.h"

// One conversion: the slide reader, its DXF output, the files. It holds the
// reader's and the writer's buffers, so the program keeps one at module
// level; a test makes a fresh one for each run.
class ConversionRun {
 public:
  ConversionRun() = default;
  ConversionRun(const ConversionRun&) = delete;
  ConversionRun& operator=(const ConversionRun&) = delete;

  // Converts the slide that the command line or the prompt names, or the
  // several slides it names; always ends the process, with 0 after
  // " Hotovo." (after the summary, every slide written) or with the code of
  // a fatal report (1 when any of several slides was not written; of several,
  // 81-83 after the summary).
  [[noreturn]] void RunConversion();

 private:
  void ShowConversionLine() const;
  [[noreturn]] void ConvertOneSlide(const DxfSwitches& switches);
  // A slide of several, as one is converted; false, after its report, when
  // it was not written.
  bool ConvertSlideOfSeveral(std::string_view given, bool asciiDxf);
  [[noreturn]] void ConvertSeveralSlides(const std::vector<std::string_view>& arguments,
                                         const DxfSwitches& switches);

  OpenedFiles files_;
  DxfOutput output_;
  SlideReader reader_{output_};
};
