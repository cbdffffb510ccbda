// SPDX-License-Identifier: MIT
// The percentage field at the end of a conversion line.
#include "driver/progress.h"

#include <cmath>

namespace {

constexpr int kHighestPercent = 100;
constexpr char kBackspace = '\b';

}  // namespace

void FormatProgressField(std::int64_t bytesRead, std::int64_t slideSize,
                         char field[kProgressFieldSize]) {
  double percent = static_cast<double>(bytesRead) / static_cast<double>(slideSize) * 100;
  // A slide that grows while it is read must not widen the field.
  double rounded = std::floor(percent + 0.5);
  int whole = rounded >= kHighestPercent ? kHighestPercent
                                         : static_cast<int>(rounded > 0 ? rounded : 0);
  for (int position = kProgressFieldSize - 1; position >= 0; --position) {
    bool hasDigit = whole != 0 || position == kProgressFieldSize - 1;
    field[position] = hasDigit ? static_cast<char>('0' + whole % 10) : ' ';
    whole /= 10;
  }
}

void FormatProgressOutput(std::int64_t bytesRead, std::int64_t slideSize,
                          char (&output)[kProgressOutputSize]) {
  for (int index = 0; index < kProgressFieldOffset; ++index) output[index] = kBackspace;
  FormatProgressField(bytesRead, slideSize, output + kProgressFieldOffset);
  output[kProgressOutputSize - 1] = '%';
}
