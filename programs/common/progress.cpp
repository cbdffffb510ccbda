// SPDX-License-Identifier: MIT
// The percentage field at the end of a conversion line.
#include "programs/common/progress.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kHighestPercent = 100;
constexpr char kBackspace = '\b';

}  // namespace

int ProgressPercent(std::int64_t bytesRead, std::int64_t slideSize) {
  double percent = static_cast<double>(bytesRead) / static_cast<double>(slideSize) * 100;
  // A slide that grows while it is read must not widen the field.
  double rounded = std::floor(percent + 0.5);
  return rounded >= kHighestPercent ? kHighestPercent
                                    : static_cast<int>(rounded > 0 ? rounded : 0);
}

void FormatProgressField(int percent, char field[kProgressFieldSize]) {
  int whole = percent;
  for (int position = kProgressFieldSize - 1; position >= 0; --position) {
    bool hasDigit = whole != 0 || position == kProgressFieldSize - 1;
    field[position] = hasDigit ? static_cast<char>('0' + whole % 10) : ' ';
    whole /= 10;
  }
}

void FormatProgressOutput(int percent, char (&output)[kProgressOutputSize]) {
  for (int index = 0; index < kProgressFieldOffset; ++index) output[index] = kBackspace;
  FormatProgressField(percent, output + kProgressFieldOffset);
  output[kProgressOutputSize - 1] = '%';
}

// Every step of ProgressPercent keeps the order of byte counts (a division
// and a product rounded to nearest, a floor), so the first count that shows a
// larger number is found by bisection, and is exactly where the field changes.
int RememberedPercent::Recompute(std::int64_t bytesRead, std::int64_t slideSize) {
  slideSize_ = slideSize;
  first_ = bytesRead;
  percent_ = ProgressPercent(bytesRead, slideSize);
  if (percent_ == kHighestPercent) {
    next_ = std::numeric_limits<std::int64_t>::max();
  } else if (slideSize <= bytesRead) {
    next_ = bytesRead + 1;  // no larger count known to show more
  } else {
    // ProgressPercent(slideSize, slideSize) is 100, more than percent_.
    std::int64_t same = bytesRead;
    std::int64_t more = slideSize;
    while (more - same > 1) {
      const std::int64_t middle = same + (more - same) / 2;
      (ProgressPercent(middle, slideSize) > percent_ ? more : same) = middle;
    }
    next_ = more;
  }
  return percent_;
}
