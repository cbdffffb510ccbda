// SPDX-License-Identifier: MIT
// The record kinds and word arithmetic that the reader and the record walker
// share; included only by the slide module's own .cpp files.
#pragma once

#include <cstdint>

// A record's kind is the high byte of its first word; every kind up to
// kLastVectorKind is a full vector.
constexpr std::uint8_t kLastVectorKind = 0x7F;
constexpr std::uint8_t kOffsetVectorKind = 0xFB;
constexpr std::uint8_t kSolidFillKind = 0xFD;
constexpr std::uint8_t kCommonEndpointKind = 0xFE;
constexpr std::uint8_t kColorKind = 0xFF;

// The opening fill record counts as one, so a fill holds at most 15 vertices.
constexpr std::int16_t kFillCountLimit = 16;

// ---- Two's complement without implementation-defined conversions.

inline std::int16_t SignedWord(std::uint16_t word) {
  return static_cast<std::int16_t>(word < 0x8000 ? word : static_cast<int>(word) - 0x10000);
}

inline int SignedByte(std::uint8_t byte) { return byte < 0x80 ? byte : byte - 0x100; }

// Slide coordinates wrap around modulo 65,536.
inline std::int16_t WrapAdd(std::int16_t coordinate, int offset) {
  return SignedWord(static_cast<std::uint16_t>(coordinate + offset));
}
