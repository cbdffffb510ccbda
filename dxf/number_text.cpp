// SPDX-License-Identifier: MIT
// Exact, locale-free decimal text of integers and six-decimal fixed-point text of reals.
#include "dxf/number_text.h"

#include <cstring>
#include <string_view>

namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kMicrosPerUnit = 1000000;
constexpr std::size_t kDecimalCount = 6;
constexpr std::uint64_t kNineteenDigitsUnit = 10000000000000000000ull;
constexpr std::size_t kNineteenDigitCount = 19;

// binary64: sign bit, 11 exponent bits biased by 1023, 52 fraction bits.
constexpr std::uint64_t kSignBit = 1ull << 63;
constexpr int kFractionBits = 52;
constexpr std::uint64_t kHiddenBit = 1ull << kFractionBits;
constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
constexpr int kExponentMask = 0x7FF;
// Bias plus the fraction bits: the value is significand * 2^(field - 1075).
constexpr int kExponentOffset = 1023 + kFractionBits;

// The significand times 10^6 is below 2^73; shifted left by more than this it
// would not fit in 128 bits.
constexpr int kLargestExponent = 54;
// From this right shift on, the rounding half (2^126 and up) exceeds any
// scaled significand, so the result is 0.
constexpr int kVanishingShift = 127;
// From this right shift on, the scaled significand shifted by one less fits in
// 64 bits.
constexpr int kSixtyFourBitShift = 10;

constexpr std::string_view kNotANumberText = "nan";
constexpr std::string_view kInfinityText = "inf";

std::size_t DXFcopy(std::string_view word, char* text) {
  std::memcpy(text, word.data(), word.size());
  return word.size();
}

// A negative value keeps its sign also when it rounds to 0; zero has none.
// The sign is written always and counted only when it belongs.
std::size_t DXFsignLength(std::uint64_t bits, char* text) {
  text[0] = '-';
  return (bits >> 63) & static_cast<std::uint64_t>((bits & ~kSignBit) != 0);
}

// "00" to "99": every real takes six decimals, and two at a time halves the
// chain of divisions that one at a time would make.
struct DXFdigitPairs {
  char text[200] = {};
};

constexpr DXFdigitPairs DXFmakeDigitPairs() {
  DXFdigitPairs pairs;
  for (int pair = 0; pair < 100; ++pair) {
    pairs.text[2 * pair] = static_cast<char>('0' + pair / 10);
    pairs.text[2 * pair + 1] = static_cast<char>('0' + pair % 10);
  }
  return pairs;
}

constexpr DXFdigitPairs kDigitPairs = DXFmakeDigitPairs();

// Exactly count digits, leading zeros included.
void DXFpaddedDigits(std::uint64_t value, std::size_t count, char* text) {
  std::size_t remaining = count;
  for (; remaining >= 2; remaining -= 2) {
    std::memcpy(text + remaining - 2, kDigitPairs.text + 2 * (value % 100), 2);
    value /= 100;
  }
  if (remaining == 1) text[0] = static_cast<char>('0' + value % 10);
}

// Only magnitudes beyond any drawing take the 128-bit division.
std::size_t DXFwholeDigits(Uint128 whole, char* text) {
  if (whole <= UINT64_MAX) return DXFdecimalDigits(static_cast<std::uint64_t>(whole), text);
  const std::size_t length =
      DXFdecimalDigits(static_cast<std::uint64_t>(whole / kNineteenDigitsUnit), text);
  DXFpaddedDigits(static_cast<std::uint64_t>(whole % kNineteenDigitsUnit), kNineteenDigitCount,
                  text + length);
  return length + kNineteenDigitCount;
}

// Every drawing coordinate fits in 64 bits and takes a 64-bit division, not a
// call of the 128-bit one.
void DXFsplitMicros(Uint128 micros, Uint128* whole, std::uint64_t* fraction) {
  if (micros <= UINT64_MAX) {
    const std::uint64_t narrow = static_cast<std::uint64_t>(micros);
    *whole = narrow / kMicrosPerUnit;
    *fraction = narrow % kMicrosPerUnit;
    return;
  }
  *whole = micros / kMicrosPerUnit;
  *fraction = static_cast<std::uint64_t>(micros % kMicrosPerUnit);
}

// The six decimals of millionths below 10^6, a pair at a time: the count
// becomes ten-thousandths in 32 fraction bits, and each pair is taken off the
// top as the rest is scaled by 100. The scale, 2^32 / 10^4 rounded up, is
// exact for every count below 10^6, and takes no division.
void DXFsixDecimals(std::uint32_t millionths, char* text) {
  constexpr std::uint64_t kTenThousandthsScale = 429497;
  constexpr int kFractionBitCount = 32;
  constexpr std::uint64_t kFractionBitMask = (std::uint64_t{1} << kFractionBitCount) - 1;
  constexpr std::uint64_t kPairUnit = 100;
  std::uint64_t scaled = millionths * kTenThousandthsScale;
  for (std::size_t pair = 0; pair < kDecimalCount / 2; ++pair) {
    std::memcpy(text + 2 * pair, kDigitPairs.text + 2 * (scaled >> kFractionBitCount), 2);
    scaled = (scaled & kFractionBitMask) * kPairUnit;
  }
}

// The whole part, the point and six decimals of a count of millionths.
std::size_t DXFmicrosText(Uint128 micros, char* text) {
  Uint128 whole = 0;
  std::uint64_t fraction = 0;
  DXFsplitMicros(micros, &whole, &fraction);
  std::size_t length = DXFwholeDigits(whole, text);
  text[length++] = '.';
  DXFsixDecimals(static_cast<std::uint32_t>(fraction), text + length);
  return length + kDecimalCount;
}

// The magnitude (bits without the sign, neither infinite nor NaN) in
// millionths, rounded on its exact value with halves upwards; false when that
// does not fit in 128 bits.
bool DXFscaledMagnitude(std::uint64_t magnitudeBits, Uint128* micros) {
  const int exponentField = static_cast<int>(magnitudeBits >> kFractionBits);
  std::uint64_t significand = magnitudeBits & kFractionMask;
  int exponent = 1 - kExponentOffset;  // subnormal: no hidden bit
  if (exponentField != 0) {
    significand |= kHiddenBit;
    exponent = exponentField - kExponentOffset;
  }
  const Uint128 scaled = static_cast<Uint128>(significand) * kMicrosPerUnit;
  if (exponent >= 0) {
    if (exponent > kLargestExponent) return false;
    *micros = scaled << exponent;
    return true;
  }
  const int shift = -exponent;
  if (shift >= kVanishingShift) {
    *micros = 0;
    return true;
  }
  // Halves upwards in one shift: (x + 2^(s-1)) >> s == ((x >> (s-1)) + 1) >> 1.
  *micros = ((scaled >> (shift - 1)) + 1) >> 1;
  return true;
}

// Every magnitude, NaN and infinities included: the 128-bit arithmetic.
[[gnu::noinline]] std::size_t DXFanyFixedText(std::uint64_t bits, char* text) {
  const std::uint64_t magnitudeBits = bits & ~kSignBit;
  const bool infiniteOrNaN = (magnitudeBits >> kFractionBits) == kExponentMask;
  if (infiniteOrNaN && (magnitudeBits & kFractionMask) != 0) {
    return DXFcopy(kNotANumberText, text);
  }
  const std::size_t length = DXFsignLength(bits, text);
  Uint128 micros = 0;
  if (infiniteOrNaN || !DXFscaledMagnitude(magnitudeBits, &micros)) {
    return length + DXFcopy(kInfinityText, text + length);
  }
  return length + DXFmicrosText(micros, text + length);
}

// Magnitudes from 2^-74 up to 2^43, every drawing coordinate among them, in
// 64 bits: their scaled significand (below 2^73) shifted by one less than the
// rounding shift fits, and so do their millionths.
constexpr int kLowestOrdinaryField = kExponentOffset - (kVanishingShift - 1);
constexpr int kOrdinaryFieldCount = kVanishingShift - kSixtyFourBitShift;

std::size_t DXFordinaryFixedText(std::uint64_t bits, int exponentField, char* text) {
  const std::uint64_t significand = (bits & kFractionMask) | kHiddenBit;
  const int shift = kExponentOffset - exponentField;
  const Uint128 scaled = static_cast<Uint128>(significand) * kMicrosPerUnit;
  const std::uint64_t halves = static_cast<std::uint64_t>(scaled >> (shift - 1));
  const std::uint64_t micros = (halves >> 1) + (halves & 1);
  const std::size_t length = DXFsignLength(bits, text);
  std::size_t end = length + DXFdecimalDigits(micros / kMicrosPerUnit, text + length);
  text[end++] = '.';
  DXFsixDecimals(static_cast<std::uint32_t>(micros % kMicrosPerUnit), text + end);
  return end + kDecimalCount;
}

}  // namespace

// The ordinary magnitudes take a path of their own, with the rest out of
// line, so that the path needs few registers. Out of line itself: inlined,
// it would leave the placers that call it too few for their own state.
[[gnu::noinline]] std::size_t DXFfixedText(double value, char* text) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int exponentField = static_cast<int>((bits & ~kSignBit) >> kFractionBits);
  if (static_cast<unsigned>(exponentField - kLowestOrdinaryField) <
      static_cast<unsigned>(kOrdinaryFieldCount)) {
    return DXFordinaryFixedText(bits, exponentField, text);
  }
  return DXFanyFixedText(bits, text);
}
