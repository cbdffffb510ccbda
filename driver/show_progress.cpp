// SPDX-License-Identifier: MIT
// The percentage of the conversion line, rewritten after every slide record.
#include <string_view>

#include "driver/open_files.h"
#include "driver/progress.h"
#include "platform/console.h"
#include "slide/slide_reader.h"

namespace {

constexpr char kBackspace = '\b';
constexpr int kBackspaceCount = 4;

}  // namespace

// The four backspaces step back over the previous field, so the new one
// overwrites it in place; the eight bytes go out as one write.
void ShowProgress() {
  char output[kBackspaceCount + kProgressFieldSize + 1];
  for (int index = 0; index < kBackspaceCount; ++index) output[index] = kBackspace;
  FormatProgressField(BytesRead(), SlideSize(), output + kBackspaceCount);
  output[sizeof output - 1] = '%';
  ConsoleWrite(std::string_view(output, sizeof output));
}
