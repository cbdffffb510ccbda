// SPDX-License-Identifier: MIT
// Builds AutoCAD slide files byte by byte for tests, benchmarks and examples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/slide_format_facts.h"

// The header fields in file order; the defaults describe a 640 x 480 screen
// with a 4:3 aspect.
struct SlideHeaderFields {
  std::string signature = std::string(kSlideSignature);
  std::uint8_t identNul = 0;
  std::uint8_t type = 0x56;
  std::uint8_t level = 2;
  std::int16_t highX = 639;
  std::int16_t highY = 479;
  std::int32_t aspect = 13333333;
  std::uint16_t fillWord = 0;
  std::uint16_t testWord = 0x1234;
};

// A header with the given screen and aspect value, the other fields as default.
SlideHeaderFields Screen(std::int16_t highX, std::int16_t highY, std::int32_t aspect);

// One vector as the reader should hand it on: the colour and both ends in
// slide pixels, offsets already applied with the reader's 16-bit wrap.
struct PixelVector {
  std::uint16_t color;
  std::int16_t x0, y0, x1, y1;
  bool operator==(const PixelVector& other) const;
};

class SlideBuilder {
 public:
  // Starts the slide with its header; the colour before any colour record is 7.
  explicit SlideBuilder(const SlideHeaderFields& header = {});

  // A full vector record; fromX must be 0..32767 since its high byte is the kind.
  SlideBuilder& Vector(std::int16_t fromX, std::int16_t fromY, std::int16_t toX,
                       std::int16_t toY);
  // A 0xFB record: both ends as offsets from the last point, which moves to the start.
  SlideBuilder& OffsetVector(std::int8_t fromDx, std::int8_t fromDy, std::int8_t toDx,
                             std::int8_t toDy);
  // A 0xFE record: a line from the last point by (dx, dy), which becomes the last point.
  SlideBuilder& CommonEndpoint(std::int8_t dx, std::int8_t dy);
  SlideBuilder& Color(std::uint8_t color);
  // A raw 0xFD record: a negative y opens or closes a fill, any other is a vertex.
  SlideBuilder& Fill(std::int16_t x, std::int16_t y);
  SlideBuilder& FillOpen();
  SlideBuilder& FillClose();
  // A two-byte record of a kind the reader ignores (0x80..0xFA).
  SlideBuilder& Ignored(std::uint8_t kind, std::uint8_t low = 0);
  SlideBuilder& End(std::uint8_t low = 0);
  // Bytes appended as they are; the vector list does not see them.
  SlideBuilder& Raw(std::initializer_list<std::uint8_t> bytes);
  // Keeps the first byteCount bytes; vectors whose records no longer end
  // within them leave the vector list.
  SlideBuilder& CutTo(std::size_t byteCount);

  const std::string& Bytes() const { return bytes_; }
  // The same slide written high byte first: every word swapped but the
  // aspect's, and the test word stored as 0x12 0x34 to say so. Raw bytes stay.
  std::string HighByteFirstBytes() const;
  // The same slide behind the old 34-byte header: level 1 and the aspect as a
  // double (the value / 10,000,000); records as they are.
  std::string OldFormBytes() const;
  // The vectors encoded so far, in order.
  const std::vector<PixelVector>& Vectors() const { return vectors_; }
  // Writes the bytes to a file; throws std::runtime_error when that fails.
  void WriteTo(const std::string& path) const;

 private:
  void Append(std::uint8_t byte);
  // A word that the slide's byte order governs.
  void AppendWord(std::uint16_t word);
  // A record's first word: the kind as its high byte, a one-byte field as its low.
  void AppendFirstWord(std::uint8_t kind, std::uint8_t field);
  // The aspect's words, low byte first in every slide.
  void AppendLowFirstWord(std::uint16_t word);
  void AddVector(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1);

  SlideHeaderFields header_;
  std::string bytes_;
  // Where each word that the byte order governs starts.
  std::vector<std::size_t> wordOffsets_;
  std::vector<PixelVector> vectors_;
  std::vector<std::size_t> vectorEnds_;
  std::int16_t lastX_ = 0;
  std::int16_t lastY_ = 0;
  std::uint16_t color_ = 7;
};
