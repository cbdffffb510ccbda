// SPDX-License-Identifier: MIT
// A quiet run (/Q): no banner and no progress field, the report lines and
// errors only.
#include "programs/common/quiet_run.h"

#include "platform/console.h"
#include "programs/common/console_texts.h"

namespace {

bool quietRun = false;

}  // namespace

void SetQuietRun(bool quiet) { quietRun = quiet; }

bool QuietRun() { return quietRun; }

std::string_view ConversionLineEnd() { return quietRun ? kStepLineEnd : kConversionLineEnd; }

void ShowProgressOutput(std::string_view output) {
  if (!quietRun) ConsoleWrite(output);
}
