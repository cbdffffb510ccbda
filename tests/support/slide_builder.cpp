// SPDX-License-Identifier: MIT
// Builds AutoCAD slide files byte by byte for tests, benchmarks and examples.
#include "tests/support/slide_builder.h"

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace {

// Encodes a slide as little-endian bytes and keeps beside them the list of vectors a reader should
// get back. Drawing records append their bytes first, then update the vector list and the last
// point that later offsets count from, so calls must come in file order. Word starts are noted on
// the way, which lets the high-byte-first form be made by swapping; the old form gets a rebuilt
// header before the unchanged records.
constexpr std::size_t kScreenOffset = 19;
constexpr std::size_t kScreenSize = 4;
// After 19 identification bytes, 4 screen bytes and 4 aspect bytes: 19 + 4 + 4 = 27.
constexpr std::size_t kFillWordOffset = 27;

// The slide's 16-bit coordinate arithmetic.
std::int16_t Wrapped(std::int16_t coordinate, std::int8_t offset) {
  // The sum is made in int, where it cannot overflow; the casts then wrap it, so 32767 + 1 becomes
  // -32768.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(coordinate + offset));
}

std::uint8_t AsByte(std::int8_t value) { return static_cast<std::uint8_t>(value); }

}  // namespace

SlideHeaderFields Screen(std::int16_t highX, std::int16_t highY, std::int32_t aspect) {
  SlideHeaderFields header;
  header.highX = highX;
  header.highY = highY;
  header.aspect = aspect;
  return header;
}

bool PixelVector::operator==(const PixelVector& other) const {
  return color == other.color && x0 == other.x0 && y0 == other.y0 && x1 == other.x1 &&
         y1 == other.y1;
}

SlideBuilder::SlideBuilder(const SlideHeaderFields& header) : header_(header) {
  // The fixed header offsets used further down fit only a 16-byte signature; another length shifts
  // every later field.
  bytes_ = header.signature;
  Append(header.identNul);
  Append(header.type);
  Append(header.level);
  AppendWord(static_cast<std::uint16_t>(header.highX));
  AppendWord(static_cast<std::uint16_t>(header.highY));
  const auto aspect = static_cast<std::uint32_t>(header.aspect);
  // Not entered in wordOffsets_, so that HighByteFirstBytes leaves the aspect alone: 13333333 is
  // 0x00CB7355, stored as 55 73 CB 00.
  AppendLowFirstWord(static_cast<std::uint16_t>(aspect & 0xFFFF));
  AppendLowFirstWord(static_cast<std::uint16_t>(aspect >> 16));
  AppendWord(header.fillWord);
  AppendWord(header.testWord);
}

SlideBuilder& SlideBuilder::Vector(std::int16_t fromX, std::int16_t fromY, std::int16_t toX,
                                   std::int16_t toY) {
  // -1 would be written as 0xFFFF, whose high byte is the colour kind. The check precedes the
  // first append, so a refused vector leaves the slide unchanged.
  if (fromX < 0) throw std::invalid_argument("a vector record needs a from-X of 0..32767");
  AppendWord(static_cast<std::uint16_t>(fromX));
  AppendWord(static_cast<std::uint16_t>(fromY));
  AppendWord(static_cast<std::uint16_t>(toX));
  AppendWord(static_cast<std::uint16_t>(toY));
  AddVector(fromX, fromY, toX, toY);
  lastX_ = fromX;
  lastY_ = fromY;
  return *this;
}

SlideBuilder& SlideBuilder::OffsetVector(std::int8_t fromDx, std::int8_t fromDy,
                                         std::int8_t toDx, std::int8_t toDy) {
  AppendFirstWord(kOffsetVectorKind, AsByte(fromDx));
  Append(AsByte(fromDy));
  Append(AsByte(toDx));
  Append(AsByte(toDy));
  const std::int16_t fromX = Wrapped(lastX_, fromDx);
  const std::int16_t fromY = Wrapped(lastY_, fromDy);
  // Both ends count from the old last point, so it is replaced only after this: from (100, 50),
  // the offsets 3, -2, 40, 50 give (103, 48) to (140, 100).
  AddVector(fromX, fromY, Wrapped(lastX_, toDx), Wrapped(lastY_, toDy));
  lastX_ = fromX;
  lastY_ = fromY;
  return *this;
}

SlideBuilder& SlideBuilder::CommonEndpoint(std::int8_t dx, std::int8_t dy) {
  AppendFirstWord(kCommonEndpointKind, AsByte(dx));
  Append(AsByte(dy));
  const std::int16_t toX = Wrapped(lastX_, dx);
  const std::int16_t toY = Wrapped(lastY_, dy);
  AddVector(lastX_, lastY_, toX, toY);
  lastX_ = toX;
  lastY_ = toY;
  return *this;
}

SlideBuilder& SlideBuilder::Color(std::uint8_t color) {
  AppendFirstWord(kColorKind, color);
  color_ = color;
  return *this;
}

SlideBuilder& SlideBuilder::Fill(std::int16_t x, std::int16_t y) {
  AppendFirstWord(kSolidFillKind, 0);
  AppendWord(static_cast<std::uint16_t>(x));
  AppendWord(static_cast<std::uint16_t>(y));
  return *this;
}

SlideBuilder& SlideBuilder::FillOpen() { return Fill(0, -1); }

SlideBuilder& SlideBuilder::FillClose() { return Fill(0, -1); }

SlideBuilder& SlideBuilder::Ignored(std::uint8_t kind, std::uint8_t low) {
  if (kind < kFirstIgnoredKind || kind > kLastIgnoredKind) {
    throw std::invalid_argument("ignored records are of kinds 0x80..0xFA");
  }
  AppendFirstWord(kind, low);
  return *this;
}

SlideBuilder& SlideBuilder::End(std::uint8_t low) {
  AppendFirstWord(kEndKind, low);
  return *this;
}

SlideBuilder& SlideBuilder::Raw(std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) Append(byte);
  return *this;
}

// Both offset lists ascend, so trimming from the back is enough. A word cut in half goes too, or
// HighByteFirstBytes would swap past the end. A full vector right after the 31-byte header ends at
// 39: CutTo(39) keeps it, CutTo(38) drops it.
SlideBuilder& SlideBuilder::CutTo(std::size_t byteCount) {
  if (byteCount > bytes_.size()) throw std::invalid_argument("cut beyond the end");
  bytes_.resize(byteCount);
  while (!wordOffsets_.empty() && wordOffsets_.back() + 2 > byteCount) wordOffsets_.pop_back();
  while (!vectorEnds_.empty() && vectorEnds_.back() > byteCount) {
    vectorEnds_.pop_back();
    vectors_.pop_back();
  }
  return *this;
}

void SlideBuilder::WriteTo(const std::string& path) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  // Closing flushes the buffer, so the check below also sees a write that fails only then.
  file.close();
  if (!file) throw std::runtime_error("cannot write the slide " + path);
}

void SlideBuilder::Append(std::uint8_t byte) { bytes_.push_back(static_cast<char>(byte)); }

void SlideBuilder::AppendWord(std::uint16_t word) {
  wordOffsets_.push_back(bytes_.size());
  AppendLowFirstWord(word);
}

// Kind 0xFB with field 3 gives 0xFB03, stored as 03 FB: the field precedes the kind in the file.
void SlideBuilder::AppendFirstWord(std::uint8_t kind, std::uint8_t field) {
  AppendWord(static_cast<std::uint16_t>(kind << 8 | field));
}

void SlideBuilder::AppendLowFirstWord(std::uint16_t word) {
  Append(static_cast<std::uint8_t>(word & 0xFF));
  Append(static_cast<std::uint8_t>(word >> 8));
}

std::string SlideBuilder::HighByteFirstBytes() const {
  if (bytes_.size() < kSlideHeaderSize) throw std::logic_error("the header is cut");
  std::string bytes = bytes_;
  for (std::size_t offset : wordOffsets_) std::swap(bytes[offset], bytes[offset + 1]);
  bytes[kTestWordOffset] = '\x12';
  bytes[kTestWordOffset + 1] = '\x34';
  return bytes;
}

std::string SlideBuilder::OldFormBytes() const {
  if (bytes_.size() < kSlideHeaderSize) throw std::logic_error("the header is cut");
  // The 23 bytes kept here, 8 of the double, 2 of the fill word and 1 filler make 34; the test
  // word is left out.
  std::string bytes = bytes_.substr(0, kScreenOffset + kScreenSize);
  bytes[kSlideLevelOffset] = static_cast<char>(kOldFormLevel);
  const double aspect = header_.aspect / kAspectDivisor;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &aspect, sizeof bits);
  for (int shift = 0; shift < 64; shift += 8) bytes.push_back(static_cast<char>(bits >> shift));
  bytes.append(bytes_, kFillWordOffset, 2);
  bytes.push_back('\0');
  return bytes.append(bytes_, kSlideHeaderSize, std::string::npos);
}

// Call only after the record's bytes are appended: the current size is kept as the record's end,
// which CutTo compares with its limit.
void SlideBuilder::AddVector(std::int16_t x0, std::int16_t y0, std::int16_t x1,
                             std::int16_t y1) {
  vectors_.push_back({color_, x0, y0, x1, y1});
  vectorEnds_.push_back(bytes_.size());
}
