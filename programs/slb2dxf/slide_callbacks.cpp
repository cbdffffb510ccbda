// SPDX-License-Identifier: MIT
// What slb2dxf supplies to the slide reader: the slide report that hands
// control back to the run, and the progress field.
#include "programs/slb2dxf/slide_callbacks.h"

#include <string_view>

#include "programs/common/progress.h"
#include "programs/common/slide_report.h"
#include "platform/console.h"
#include "slide/slide_reader.h"

namespace {

struct ProgressState {
  std::int64_t extentSize = 1;
  RememberedPercent percent;
  int shown = -1;  // none yet on this slide
};
ProgressState progress;

}  // namespace

void StartSlideProgress(std::int64_t extentSize) {
  progress.extentSize = extentSize;
  progress.shown = -1;
}

void SlideError(std::string_view message) {
  ShowSlideReport(message);
  throw SlideFailed{};
}

// The field goes out only when the number it shows changes: a slide of a
// million records costs a hundred console writes, not a million.
void ShowProgress() {
  const int percent = progress.percent.Of(BytesRead(), progress.extentSize);
  if (percent == progress.shown) return;
  progress.shown = percent;
  char output[kProgressOutputSize];
  FormatProgressOutput(percent, output);
  ConsoleWrite(std::string_view(output, sizeof output));
}
