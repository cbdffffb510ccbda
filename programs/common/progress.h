// SPDX-License-Identifier: MIT
// The percentage field at the end of a conversion line.
#pragma once

#include <cstdint>

// Width of the percentage field.
constexpr int kProgressFieldSize = 3;

// bytesRead / slideSize * 100 rounded to the nearest whole number, halves up,
// at most 100.
int ProgressPercent(std::int64_t bytesRead, std::int64_t slideSize);

// The percentage right-aligned in a field of three characters with leading blanks.
void FormatProgressField(int percent, char field[kProgressFieldSize]);

// What rewrites the field in place: four backspaces over the previous field,
// the new field (at kProgressFieldOffset), and "%".
constexpr int kProgressFieldOffset = 4;
constexpr int kProgressOutputSize = kProgressFieldOffset + kProgressFieldSize + 1;
void FormatProgressOutput(int percent, char (&output)[kProgressOutputSize]);

// ProgressPercent with the run of byte counts that show the same number
// remembered: the number only grows with bytesRead, so a slide of a million
// records works it out about a hundred times, not a million.
class RememberedPercent {
 public:
  // Inline, since it runs after every record and almost always returns at once.
  int Of(std::int64_t bytesRead, std::int64_t slideSize) {
    if (slideSize == slideSize_ && bytesRead >= first_ && bytesRead < next_) return percent_;
    return Recompute(bytesRead, slideSize);
  }

 private:
  int Recompute(std::int64_t bytesRead, std::int64_t slideSize);

  // Byte counts from first_ up to but not including next_ show percent_.
  std::int64_t slideSize_ = 0;
  std::int64_t first_ = 0;
  std::int64_t next_ = 0;
  int percent_ = 0;
};
