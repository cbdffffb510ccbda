// SPDX-License-Identifier: MIT
// The percentage of the conversion line, rewritten after every slide record.
#include <string_view>

#include "driver/open_files.h"
#include "programs/common/progress.h"
#include "platform/console.h"
#include "slide/slide_reader.h"

namespace {

struct ProgressState {
  RememberedPercent percent;
  int formatted = -1;
  char output[kProgressOutputSize] = {};
};
ProgressState progress;

}  // namespace

// The bytes go out as one write; they are formatted again only when the
// number changes.
void ShowProgress() {
  const int percent = progress.percent.Of(BytesRead(), SlideSize());
  if (percent != progress.formatted) {
    FormatProgressOutput(percent, progress.output);
    progress.formatted = percent;
  }
  ConsoleWrite(std::string_view(progress.output, sizeof progress.output));
}
