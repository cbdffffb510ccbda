// SPDX-License-Identifier: MIT
// The percentage field at the end of a conversion line.
#pragma once

#include <cstdint>

// Width of the percentage field.
constexpr int kProgressFieldSize = 3;

// bytesRead / slideSize * 100 rounded to the nearest whole number, halves up,
// right-aligned in a field of three characters with leading blanks.
void FormatProgressField(std::int64_t bytesRead, std::int64_t slideSize,
                         char field[kProgressFieldSize]);

// What rewrites the field in place: four backspaces over the previous field,
// the new field (at kProgressFieldOffset), and "%".
constexpr int kProgressFieldOffset = 4;
constexpr int kProgressOutputSize = kProgressFieldOffset + kProgressFieldSize + 1;
void FormatProgressOutput(std::int64_t bytesRead, std::int64_t slideSize,
                          char (&output)[kProgressOutputSize]);
