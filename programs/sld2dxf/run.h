// SPDX-License-Identifier: MIT
// The conversion run from the banner to the exit code.
#pragma once

#include "programs/common/dxf_output.h"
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

  // Converts the slide that the command line or the prompt names; always
  // ends the process, with 0 after " Hotovo." or with the code of a fatal
  // report.
  [[noreturn]] void RunConversion();

 private:
  void ShowConversionLine() const;

  OpenedFiles files_;
  DxfOutput output_;
  SlideReader reader_{output_};
};
