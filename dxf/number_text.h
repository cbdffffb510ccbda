// SPDX-License-Identifier: MIT
// Exact, locale-free decimal text of integers and six-decimal fixed-point text of reals.
#pragma once

#include <cstddef>
#include <cstdint>

// "-2147483648" is the longest integer text.
constexpr std::size_t kIntegerTextCapacity = 11;

// A sign, the whole part of a magnitude below 2^107 (at most 33 digits), the
// point and six decimals.
constexpr std::size_t kFixedTextCapacity = 41;

// Writes the digits of value without leading zeros (at most 20) and returns
// their count. Counted first, they are written in place from the last one:
// most values of a drawing have one digit.
constexpr std::size_t DXFdecimalDigits(std::uint64_t value, char* text) {
  constexpr std::size_t kMostDigits = 20;
  if (value < 10) {
    text[0] = static_cast<char>('0' + value);
    return 1;
  }
  std::size_t count = 2;
  for (std::uint64_t power = 100; count < kMostDigits && value >= power; power *= 10) ++count;
  for (std::size_t index = count; index-- > 0;) {
    text[index] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return count;
}

// Writes the decimal text of value (a minus sign, digits without leading zeros),
// at most kIntegerTextCapacity bytes, and returns its length. Usable in constant expressions,
// so that texts of fixed numbers can be made by the compiler.
constexpr std::size_t DXFintegerText(std::int32_t value, char* text) {
  std::size_t length = 0;
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) {
    text[length++] = '-';
    magnitude = 0u - magnitude;  // also right for the lowest value
  }
  return length + DXFdecimalDigits(magnitude, text + length);
}

// Writes value rounded on its exact binary value to six decimals, halves away
// from zero, at most kFixedTextCapacity bytes, and returns their count. A negative value keeps
// its sign also when it rounds to 0; zero itself, negative zero included, has none. Magnitudes
// of 2^107 and more, which no drawing holds, give "inf" or "-inf", and NaN "nan".
std::size_t DXFfixedText(double value, char* text);
