// SPDX-License-Identifier: MIT
// The decimal text of integers and the six-decimal text of reals.
#include "dxf/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string IntegerText(std::int32_t value) {
  char text[kIntegerTextCapacity];
  return std::string(text, DXFintegerText(value, text));
}

std::string FixedText(double value) {
  char text[kFixedTextCapacity];
  return std::string(text, DXFfixedText(value, text));
}

struct IntegerCase {
  std::int32_t value;
  const char* text;
};

std::ostream& operator<<(std::ostream& out, const IntegerCase& integerCase) {
  return out << integerCase.value;
}

class IntegerTextTable : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTextTable, HasSignAndDigitsOnly) {
  EXPECT_EQ(IntegerText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, IntegerTextTable,
    testing::Values(IntegerCase{0, "0"}, IntegerCase{7, "7"}, IntegerCase{-1, "-1"},
                    IntegerCase{10, "10"}, IntegerCase{-10, "-10"}, IntegerCase{62, "62"},
                    IntegerCase{999, "999"}, IntegerCase{1000000, "1000000"},
                    IntegerCase{32767, "32767"}, IntegerCase{-32768, "-32768"},
                    IntegerCase{2147483647, "2147483647"},
                    IntegerCase{std::numeric_limits<std::int32_t>::min(), "-2147483648"}));

struct FixedCase {
  double value;
  const char* text;
};

std::ostream& operator<<(std::ostream& out, const FixedCase& fixedCase) {
  char exact[64];
  std::snprintf(exact, sizeof exact, "%a", fixedCase.value);
  return out << exact;
}

class FixedTextTable : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedTextTable, RoundsTheExactValueHalvesAwayFromZero) {
  EXPECT_EQ(FixedText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FixedTextTable,
    testing::Values(
        FixedCase{0.0, "0.000000"}, FixedCase{-0.0, "0.000000"}, FixedCase{0.25, "0.250000"},
        FixedCase{-1.5, "-1.500000"}, FixedCase{1.0, "1.000000"}, FixedCase{0.5, "0.500000"},
        // Exact halves of the sixth decimal go away from zero, never to even.
        FixedCase{0.0078125, "0.007813"}, FixedCase{-0.0078125, "-0.007813"},
        FixedCase{0.0234375, "0.023438"}, FixedCase{32767.0078125, "32767.007813"},
        FixedCase{-32767.9921875, "-32767.992188"},
        // The decimal literals below are not halves as doubles: the exact
        // binary value decides.
        FixedCase{0.0000005, "0.000000"}, FixedCase{-0.0000005, "-0.000000"},
        FixedCase{0.0000025, "0.000003"}, FixedCase{0.0000035, "0.000003"},
        FixedCase{1.0000005, "1.000001"}, FixedCase{32767.9999995, "32767.999999"},
        // Carries into the whole part.
        FixedCase{9.9999996, "10.000000"}, FixedCase{0.9999995, "1.000000"},
        FixedCase{-9.9999996, "-10.000000"}, FixedCase{2.0 / 3.0, "0.666667"},
        FixedCase{-2.0 / 3.0, "-0.666667"}, FixedCase{1.0 / 3.0, "0.333333"},
        FixedCase{0.1, "0.100000"},
        // A negative value that rounds to 0 keeps its sign.
        FixedCase{0.0000004, "0.000000"}, FixedCase{-0.0000004, "-0.000000"},
        FixedCase{5e-324, "0.000000"}, FixedCase{-5e-324, "-0.000000"},
        FixedCase{1e-300, "0.000000"}, FixedCase{-32768.0, "-32768.000000"},
        FixedCase{32767.0, "32767.000000"}, FixedCase{32768.0, "32768.000000"},
        FixedCase{123456.7890125, "123456.789012"},
        // Each side of 2^43, where the 64-bit path gives way to the 128-bit one.
        FixedCase{std::ldexp(1.0, 43) - std::ldexp(1.0, -6), "8796093022207.984375"},
        FixedCase{-(std::ldexp(1.0, 43) - std::ldexp(1.0, -6)), "-8796093022207.984375"},
        FixedCase{std::ldexp(1.0, 43) + std::ldexp(1.0, -5), "8796093022208.031250"},
        FixedCase{std::ldexp(1.0, 42) - std::ldexp(1.0, -7), "4398046511103.992188"},
        // Whole parts of 19 and 20 digits, each side of 2^64.
        FixedCase{9999999999999997952.0, "9999999999999997952.000000"},
        FixedCase{1e19, "10000000000000000000.000000"},
        FixedCase{18446744073709549568.0, "18446744073709549568.000000"},
        FixedCase{std::ldexp(1.0, 64), "18446744073709551616.000000"},
        FixedCase{1e20, "100000000000000000000.000000"},
        FixedCase{std::ldexp(1.0, 106), "81129638414606681695789005144064.000000"}));

// Beyond any drawing: the text stays within its buffer and says what it can.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, FixedTextTable,
    testing::Values(FixedCase{-std::ldexp(std::ldexp(1.0, 53) - 1, 54),
                              "-162259276829213345377179500806144.000000"},
                    FixedCase{std::ldexp(1.0, 107), "inf"}, FixedCase{-1e300, "-inf"},
                    FixedCase{std::numeric_limits<double>::infinity(), "inf"},
                    FixedCase{-std::numeric_limits<double>::infinity(), "-inf"},
                    FixedCase{std::numeric_limits<double>::quiet_NaN(), "nan"},
                    FixedCase{-std::numeric_limits<double>::quiet_NaN(), "nan"}));

TEST(FixedText, LongestTextFillsTheBufferExactly) {
  EXPECT_EQ(FixedText(-std::ldexp(std::ldexp(1.0, 53) - 1, 54)).size(), kFixedTextCapacity);
}

// Every odd multiple of 1/128 is an exact half of the sixth decimal:
// j / 128 = j * 7812.5 millionths, which rounds up to j * 7812 + (j + 1) / 2.
TEST(FixedText, EveryExactHalfGoesAwayFromZero) {
  for (std::uint64_t j = 1; j < (1u << 22); j += 2 * 997) {
    const std::uint64_t micros = j * 7812 + (j + 1) / 2;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%llu.%06llu",
                  static_cast<unsigned long long>(micros / 1000000),
                  static_cast<unsigned long long>(micros % 1000000));
    const double value = static_cast<double>(j) / 128.0;
    ASSERT_EQ(FixedText(value), expected) << j << "/128";
    ASSERT_EQ(FixedText(-value), std::string("-") + expected) << "-" << j << "/128";
  }
}

// Each count of millionths has its own six decimals: the double nearest
// to whole + n / 10^6 lies far closer to it than half a millionth.
TEST(FixedText, EveryCountOfMillionthsHasItsDecimals) {
  for (std::uint32_t millionths = 0; millionths < 1000000; ++millionths) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "7.%06u", static_cast<unsigned>(millionths));
    ASSERT_EQ(FixedText(7.0 + millionths / 1e6), expected) << millionths;
  }
}

// Away from exact halves, the C library's exact formatting is an independent
// reference. Below 2^20 a random significand is a half of the sixth decimal
// only with a chance of about 2^-26, so a fixed seed keeps halves out.
TEST(FixedText, MatchesExactFormattingAwayFromHalves) {
  std::mt19937_64 random(20240601);
  std::uniform_int_distribution<int> exponentFields(1023 - 30, 1023 + 19);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = (random() & 0x800FFFFFFFFFFFFFull) |
                               (static_cast<std::uint64_t>(exponentFields(random)) << 52);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.6f", value);
    ASSERT_EQ(FixedText(value), expected) << std::hexfloat << value;
  }
}

}  // namespace
