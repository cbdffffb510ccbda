// SPDX-License-Identifier: MIT
// Facts of the slide and DXF formats that tests, fuzzing and benchmarks judge
// the converter by, written from the formats alone: nothing here comes from
// the converter's own code, so a fault there cannot hide in both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// ---- Slides: little-endian words, a 31-byte header, then records whose kind
// is the high byte of their first word.

constexpr std::string_view kSlideSignature = "AutoCAD Slide\r\n\x1a";
// The signature, its NUL, the type and the level.
constexpr std::size_t kSlideIdentificationSize = 19;
// The identification, HighX, HighY and the two words of the aspect: the part
// of the header that the reader checks before it reads the rest.
constexpr std::size_t kSlideCheckedHeaderSize = 27;
constexpr std::size_t kSlideHeaderSize = 31;

// Byte 18, the level: 1 marks the old form, whose 34-byte header holds HighX,
// HighY, the aspect as a little-endian double, the fill word and a filler byte.
constexpr std::size_t kSlideLevelOffset = 18;
constexpr std::uint8_t kOldFormLevel = 1;
constexpr std::size_t kOldSlideHeaderSize = 34;
// Bytes 29-30, the test word 0x1234 in the writer's byte order: 12 34 marks a
// slide whose words are all written high byte first.
constexpr std::size_t kTestWordOffset = 29;

// The aspect is the screen's width / height times this, as a signed 32-bit value.
constexpr double kAspectDivisor = 10000000.0;
// The lowest aspect value a slide may have: 0.1.
constexpr std::int32_t kLowestAspectValue = 1000000;

constexpr std::uint8_t kLastVectorKind = 0x7F;
// The kinds of the two-byte records that the reader ignores.
constexpr std::uint8_t kFirstIgnoredKind = 0x80;
constexpr std::uint8_t kLastIgnoredKind = 0xFA;
constexpr std::uint8_t kOffsetVectorKind = 0xFB;
constexpr std::uint8_t kEndKind = 0xFC;
constexpr std::uint8_t kSolidFillKind = 0xFD;
constexpr std::uint8_t kCommonEndpointKind = 0xFE;
constexpr std::uint8_t kColorKind = 0xFF;

// The size of a record from its kind, the first word included.
constexpr std::size_t SlideRecordSize(std::uint8_t kind) {
  if (kind <= kLastVectorKind) return 8;
  switch (kind) {
    case kOffsetVectorKind: return 5;
    case kSolidFillKind: return 6;
    case kCommonEndpointKind: return 3;
    default: return 2;
  }
}

// The opening fill record counts as one, so a fill holds at most 15 vertices.
constexpr int kFillCountLimit = 16;

// Drawing units per slide pixel.
struct DrawingScale {
  double x;
  double y;
};

// The longer physical side of the screen becomes 1.0. The double operations
// go in this order: another order gives other factors in their last bits.
inline DrawingScale DrawingScaleOf(std::int16_t highX, std::int16_t highY, double aspect) {
  double width = highX;
  double height = highY;
  if (aspect > 1) {
    height *= aspect;
  } else {
    width /= aspect;
  }
  return {1 / width, 1 / height};
}

// The same for the aspect value of the current form's header.
inline DrawingScale DrawingScaleOf(std::int16_t highX, std::int16_t highY,
                                   std::int32_t aspectValue) {
  return DrawingScaleOf(highX, highY, aspectValue / kAspectDivisor);
}

// ---- DXF files.

// The writer hands the system whole blocks of this size, and the rest at the close.
constexpr std::size_t kDxfBlockSize = 128;

// The first bytes of every binary file: the words, CR LF, SUB and NUL.
constexpr std::string_view kBinaryDxfSentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

// The last bytes of every finished file: ENDSEC and EOF.
constexpr std::string_view kBinaryDxfEnd{"\0ENDSEC\0\0EOF\0", 13};
constexpr std::string_view kAsciiDxfEnd = " 0\r\nENDSEC\r\n 0\r\nEOF\r\n";
