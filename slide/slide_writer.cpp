// SPDX-License-Identifier: MIT
// The slide writer: the header in both forms, every record kind, the buffer.
#include "slide/slide_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "slide/slide_output.h"
#include "slide/slide_reader.h"
#include "slide/slide_record_kinds.h"

namespace {

constexpr std::uint8_t kSignature[] = {'A', 'u', 't', 'o', 'C', 'A',  'D',  ' ',
                                       'S', 'l', 'i', 'd', 'e', '\r', '\n', 0x1A};

// The longest header (the old form) and the longest record (a full vector).
constexpr std::size_t kLongestHeaderSize = 34;
constexpr std::size_t kLongestRecordSize = 8;

constexpr SlideWriteResult kWritten{};

SlideWriteResult Refused(SlideWriteFault fault) { return {fault, kFileOk}; }

std::uint16_t WordOf(std::int16_t value) { return static_cast<std::uint16_t>(value); }

std::uint8_t ByteOf(std::int8_t value) { return static_cast<std::uint8_t>(value); }

}  // namespace

SlideWriteResult SlideWriter::WriteHeader(ByteSink& sink, const StoredSlideHeader& header) {
  const bool oldForm = header.level == kOldSlideLevel;
  // A refused header ends the slide before: nothing goes to its sink either.
  sink_ = nullptr;
  if (oldForm && header.highByteFirst) return Refused(SlideWriteFault::kOldFormHighByteFirst);
  // A low-byte-first word whose stored bytes are 12 34.
  if (!oldForm && !header.highByteFirst && header.testWord == 0x3412) {
    return Refused(SlideWriteFault::kTestWordOrder);
  }
  sink_ = &sink;
  highByteFirst_ = false;
  lastPoint_ = {};
  ioCode_ = kFileOk;
  used_ = 0;
  writtenSize_ = 0;
  // Layout (offset, size): signature 0/16, its NUL 16/1, type 17/1, level
  // 18/1, HighX 19/2, HighY 21/2; then in the current form the aspect value
  // 23/4 (always low byte first), the fill word 27/2 and the test word 29/2;
  // in the old form the aspect double 23/8, the fill word 31/2, a filler 33/1.
  Reserve(kLongestHeaderSize);
  std::memcpy(buffer_, kSignature, sizeof kSignature);
  used_ = sizeof kSignature;
  AppendByte(header.identificationEnd);
  AppendByte(header.type);
  AppendByte(header.level);
  highByteFirst_ = header.highByteFirst;
  AppendWord(WordOf(header.highX));
  AppendWord(WordOf(header.highY));
  if (oldForm) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &header.aspect, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8)
      AppendByte(static_cast<std::uint8_t>(bits >> shift));
    AppendWord(header.fillWord);
    AppendByte(header.oldFiller);
    return kWritten;
  }
  const auto aspectBits = static_cast<std::uint32_t>(header.aspectValue);
  for (int shift = 0; shift < 32; shift += 8) {
    AppendByte(static_cast<std::uint8_t>(aspectBits >> shift));
  }
  AppendWord(header.fillWord);
  AppendWord(header.highByteFirst ? kSlideTestWord : header.testWord);
  return kWritten;
}

SlideWriteResult SlideWriter::WriteVector(SlidePoint from, SlidePoint to) {
  if (from.x < 0) return Refused(SlideWriteFault::kVectorStartX);
  if (!Reserve(kLongestRecordSize)) return Outcome();
  AppendWord(WordOf(from.x));
  AppendWord(WordOf(from.y));
  AppendWord(WordOf(to.x));
  AppendWord(WordOf(to.y));
  lastPoint_ = from;
  return kWritten;
}

// Bytes 2, 3 and 4 hold from-Y, to-X and to-Y in this order in either byte
// order: only the first word's bytes change places.
SlideWriteResult SlideWriter::WriteOffsetVector(std::int8_t fromDx, std::int8_t fromDy,
                                                std::int8_t toDx, std::int8_t toDy) {
  if (!Reserve(kLongestRecordSize)) return Outcome();
  AppendFirstWord(kOffsetVectorKind, ByteOf(fromDx));
  AppendByte(ByteOf(fromDy));
  AppendByte(ByteOf(toDx));
  AppendByte(ByteOf(toDy));
  lastPoint_ = {WrapAdd(lastPoint_.x, fromDx), WrapAdd(lastPoint_.y, fromDy)};
  return kWritten;
}

SlideWriteResult SlideWriter::WriteCommonEndpoint(std::int8_t dx, std::int8_t dy) {
  if (!Reserve(kLongestRecordSize)) return Outcome();
  AppendFirstWord(kCommonEndpointKind, ByteOf(dx));
  AppendByte(ByteOf(dy));
  lastPoint_ = {WrapAdd(lastPoint_.x, dx), WrapAdd(lastPoint_.y, dy)};
  return kWritten;
}

SlideWriteResult SlideWriter::WriteColor(std::uint8_t color) {
  if (!Reserve(kLongestRecordSize)) return Outcome();
  AppendFirstWord(kColorKind, color);
  return kWritten;
}

SlideWriteResult SlideWriter::WriteFillStart(SlidePoint point, std::uint8_t firstByte) {
  return WriteFill(point, firstByte, true);
}

SlideWriteResult SlideWriter::WriteFillVertex(SlidePoint vertex, std::uint8_t firstByte) {
  return WriteFill(vertex, firstByte, false);
}

SlideWriteResult SlideWriter::WriteFillEnd(SlidePoint point, std::uint8_t firstByte) {
  return WriteFill(point, firstByte, true);
}

// A fill record opens or closes a fill by its negative Y alone, so the
// opening and closing records are the same record; a reader tells them apart
// by the fill state.
SlideWriteResult SlideWriter::WriteFill(SlidePoint point, std::uint8_t firstByte, bool marker) {
  if (marker && point.y >= 0) return Refused(SlideWriteFault::kFillMarkerY);
  if (!marker && point.y < 0) return Refused(SlideWriteFault::kFillVertexY);
  if (!Reserve(kLongestRecordSize)) return Outcome();
  AppendFirstWord(kSolidFillKind, firstByte);
  AppendWord(WordOf(point.x));
  AppendWord(WordOf(point.y));
  return kWritten;
}

SlideWriteResult SlideWriter::WriteEndOfSlide(std::uint8_t otherByte) {
  if (!Reserve(kLongestRecordSize)) return Outcome();
  AppendFirstWord(kEndOfSlide, otherByte);
  return kWritten;
}

SlideWriteResult SlideWriter::WriteSkippedRecord(std::uint8_t kind, std::uint8_t otherByte) {
  if (kind < kFirstSkippedKind || kind > kLastSkippedKind) {
    return Refused(SlideWriteFault::kNotASkippedKind);
  }
  if (!Reserve(kLongestRecordSize)) return Outcome();
  AppendFirstWord(kind, otherByte);
  return kWritten;
}

SlideWriteResult SlideWriter::WriteRawBytes(const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const std::size_t pieceSize = size < kWriteBufferSize ? size : kWriteBufferSize;
    if (!Reserve(pieceSize)) return Outcome();
    std::memcpy(buffer_ + used_, bytes, pieceSize);
    used_ += pieceSize;
    bytes += pieceSize;
    size -= pieceSize;
  }
  return Outcome();
}

SlideWriteResult SlideWriter::Flush() {
  if (sink_ == nullptr) return Refused(SlideWriteFault::kNoSlide);
  if (ioCode_ == kFileOk && used_ > 0) {
    ioCode_ = sink_->Write(buffer_, used_);
    if (ioCode_ == kFileOk) {
      writtenSize_ += static_cast<std::int64_t>(used_);
      used_ = 0;
    }
  }
  return Outcome();
}

bool SlideWriter::Reserve(std::size_t size) {
  if (sink_ == nullptr || ioCode_ != kFileOk) return false;
  if (kWriteBufferSize - used_ >= size) return true;
  return !Flush().Failed();
}

void SlideWriter::AppendByte(std::uint8_t byte) { buffer_[used_++] = byte; }

void SlideWriter::AppendWord(std::uint16_t word) {
  const auto low = static_cast<std::uint8_t>(word & 0xFF);
  const auto high = static_cast<std::uint8_t>(word >> 8);
  AppendByte(highByteFirst_ ? high : low);
  AppendByte(highByteFirst_ ? low : high);
}

void SlideWriter::AppendFirstWord(std::uint8_t kind, std::uint8_t field) {
  AppendWord(static_cast<std::uint16_t>((kind << 8) | field));
}

SlideWriteResult SlideWriter::Outcome() const {
  if (sink_ == nullptr) return Refused(SlideWriteFault::kNoSlide);
  if (ioCode_ != kFileOk) return {SlideWriteFault::kSinkFailed, ioCode_};
  return kWritten;
}
