// SPDX-License-Identifier: MIT
// The percentage of the conversion line, rewritten after every slide record.
#include <string_view>

#include "driver/open_files.h"
#include "driver/progress.h"
#include "platform/console.h"
#include "slide/slide_reader.h"

// The bytes go out as one write.
void ShowProgress() {
  char output[kProgressOutputSize];
  FormatProgressOutput(BytesRead(), SlideSize(), output);
  ConsoleWrite(std::string_view(output, sizeof output));
}
