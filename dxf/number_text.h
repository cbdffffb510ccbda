// Exact, locale-free decimal text of integers and six-decimal fixed-point text of reals.
#pragma once

#include <cstddef>
#include <cstdint>

// "-2147483648" is the longest integer text.
constexpr std::size_t kIntegerTextCapacity = 11;

// A sign, the whole part of a magnitude below 2^107 (at most 33 digits), the
// point and six decimals.
constexpr std::size_t kFixedTextCapacity = 41;

// Writes the decimal text of value (a minus sign, digits without leading zeros)
// and returns its length.
std::size_t DXFintegerText(std::int32_t value, char (&text)[kIntegerTextCapacity]);

// Writes value rounded on its exact binary value to six decimals, halves away
// from zero, and returns its length. A negative value keeps its sign also when
// it rounds to 0; zero itself, negative zero included, has none. Magnitudes of
// 2^107 and more, which no drawing holds, give "inf" or "-inf", and NaN "nan".
std::size_t DXFfixedText(double value, char (&text)[kFixedTextCapacity]);
