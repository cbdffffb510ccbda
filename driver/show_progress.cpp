// SPDX-License-Identifier: MIT
// The percentage of the conversion line, rewritten after every slide record.
#include <cstdint>
#include <string_view>

#include "driver/dxf_output.h"
#include "driver/open_files.h"
#include "platform/console.h"
#include "programs/common/progress.h"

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
void ShowProgress(std::int64_t bytesRead) {
  const int percent = progress.percent.Of(bytesRead, SlideSize());
  if (percent != progress.formatted) {
    FormatProgressOutput(percent, progress.output);
    progress.formatted = percent;
  }
  ConsoleWrite(std::string_view(progress.output, sizeof progress.output));
}
