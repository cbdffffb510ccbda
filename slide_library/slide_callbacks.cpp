// SPDX-License-Identifier: MIT
// What slb2dxf supplies to the slide reader: the slide report that hands
// control back to the run, and the progress field.
#include "slide_library/slide_callbacks.h"

#include <cstring>
#include <string_view>

#include "driver/progress.h"
#include "driver/slide_report.h"
#include "platform/console.h"
#include "slide/slide_reader.h"

namespace {

struct ProgressState {
  std::int64_t extentSize = 1;
  bool fieldShown = false;
  char shownField[kProgressFieldSize] = {};
};
ProgressState progress;

}  // namespace

void StartSlideProgress(std::int64_t extentSize) {
  progress.extentSize = extentSize;
  progress.fieldShown = false;
}

void SlideError(std::string_view message) {
  ShowSlideReport(message);
  throw SlideFailed{};
}

// The field goes out only when the number it shows changes: a slide of a
// million records costs a hundred console writes, not a million.
void ShowProgress() {
  char output[kProgressOutputSize];
  FormatProgressOutput(BytesRead(), progress.extentSize, output);
  const char* field = output + kProgressFieldOffset;
  if (progress.fieldShown && std::memcmp(field, progress.shownField, kProgressFieldSize) == 0) {
    return;
  }
  std::memcpy(progress.shownField, field, kProgressFieldSize);
  progress.fieldShown = true;
  ConsoleWrite(std::string_view(output, sizeof output));
}
