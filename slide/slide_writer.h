// SPDX-License-Identifier: MIT
// The slide writer: a slide's header and records, each in the form its caller
// names, to a byte sink.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_sink.h"
#include "slide/slide_output.h"

// The level byte that makes the old 34-byte header, which stores the aspect
// as a double and is always low byte first.
constexpr std::uint8_t kOldSlideLevel = 1;

// The test word as its writer's byte order stores it: stored as the bytes
// 12 34, it makes every other word of the slide high byte first.
constexpr std::uint16_t kSlideTestWord = 0x1234;

// The header's fields as stored, in file order.
struct StoredSlideHeader {
  std::uint8_t identificationEnd = 0;  // byte 16: the NUL after the signature
  std::uint8_t type = 0x56;            // byte 17, not examined by readers
  std::uint8_t level = 2;              // byte 18: kOldSlideLevel makes the old form
  std::int16_t highX = 0;              // highest X pixel of the recorded screen
  std::int16_t highY = 0;              // highest Y pixel of the recorded screen
  std::int32_t aspectValue = 0;        // current form: width / height x 10,000,000
  double aspect = 0.0;                 // old form: width / height
  std::uint16_t fillWord = 0;          // the hardware-fill word, not examined by readers
  bool highByteFirst = false;          // current form: the byte order of every word
  // Current form, low byte first: the test word (kSlideTestWord in real
  // slides). A high-byte-first slide always stores kSlideTestWord.
  std::uint16_t testWord = kSlideTestWord;
  std::uint8_t oldFiller = 0;  // old form: byte 33, not examined by readers
};

// Why a header or record was not written; nothing of it is written then.
enum class SlideWriteFault {
  kNone,
  kOldFormHighByteFirst,  // the old form has no byte-order test word
  kTestWordOrder,         // a low-byte-first test word stored as 12 34 says high byte first
  kVectorStartX,          // a full vector's from-X below 0: its high byte would be another kind
  kFillMarkerY,           // a fill's opening or closing record needs a negative Y
  kFillVertexY,           // a fill vertex needs a Y of 0 or more
  kNotASkippedKind,       // a record that readers skip is of a kind 0x80..0xFA
  kNoSlide,               // a record before the header
  kSinkFailed,            // the sink refused bytes (ioCode)
};

struct SlideWriteResult {
  SlideWriteFault fault = SlideWriteFault::kNone;
  // For kSinkFailed: the sink's result code of the first write that failed.
  int ioCode = 0;
  bool Failed() const { return fault != SlideWriteFault::kNone; }
};

// The kinds of the two-byte records that readers skip.
constexpr std::uint8_t kFirstSkippedKind = 0x80;
constexpr std::uint8_t kLastSkippedKind = 0xFA;

// Writes one slide at a time: WriteHeader, the records in the slide's order,
// then Flush. It keeps the slide's last point as a reader would, so that a
// caller can choose the offset forms. It holds its write buffer (64 KiB), so
// programs keep one at module level; it never ends the process and never
// throws. After a write failed, every call returns that failure until the
// next WriteHeader.
class SlideWriter {
 public:
  SlideWriter() = default;
  SlideWriter(const SlideWriter&) = delete;
  SlideWriter& operator=(const SlideWriter&) = delete;

  // Starts a slide into sink with its header: 31 bytes, or 34 in the old
  // form. The last point becomes (0, 0).
  SlideWriteResult WriteHeader(ByteSink& sink, const StoredSlideHeader& header);

  // A full vector (8 bytes); the last point becomes from.
  SlideWriteResult WriteVector(SlidePoint from, SlidePoint to);

  // An offset vector (5 bytes): both ends as offsets from the last point,
  // which moves to the start.
  SlideWriteResult WriteOffsetVector(std::int8_t fromDx, std::int8_t fromDy, std::int8_t toDx,
                                     std::int8_t toDy);

  // A common-endpoint vector (3 bytes): from the last point by (dx, dy),
  // which becomes the last point.
  SlideWriteResult WriteCommonEndpoint(std::int8_t dx, std::int8_t dy);

  // A colour record (2 bytes) for the vectors that follow.
  SlideWriteResult WriteColor(std::uint8_t color);

  // The record that opens a fill (6 bytes): point.y must be negative. The
  // first byte is not examined by readers.
  SlideWriteResult WriteFillStart(SlidePoint point = {0, -1}, std::uint8_t firstByte = 0);

  // A fill vertex (6 bytes): vertex.y must be 0 or more.
  SlideWriteResult WriteFillVertex(SlidePoint vertex, std::uint8_t firstByte = 0);

  // The record that closes a fill (6 bytes): point.y must be negative.
  SlideWriteResult WriteFillEnd(SlidePoint point = {0, -1}, std::uint8_t firstByte = 0);

  // The end of the slide (2 bytes); its other byte is not examined by readers.
  SlideWriteResult WriteEndOfSlide(std::uint8_t otherByte = 0);

  // A record that readers skip (2 bytes): its kind (0x80..0xFA) and other byte.
  SlideWriteResult WriteSkippedRecord(std::uint8_t kind, std::uint8_t otherByte = 0);

  // Bytes as they are, for what follows the end record.
  SlideWriteResult WriteRawBytes(const std::uint8_t* bytes, std::size_t size);

  // Hands the sink what the buffer still holds.
  SlideWriteResult Flush();

  // The last point, as the next offset record starts from it.
  SlidePoint LastPoint() const { return lastPoint_; }

  // Bytes of the slide so far, handed to the sink or still in the buffer.
  std::int64_t ByteCount() const { return writtenSize_ + static_cast<std::int64_t>(used_); }

 private:
  static constexpr std::size_t kWriteBufferSize = std::size_t{64} * 1024;

  SlideWriteResult WriteFill(SlidePoint point, std::uint8_t firstByte, bool marker);
  // Makes room for size bytes (at most kWriteBufferSize), handing the sink
  // the buffer when it lacks them. False once a write failed.
  bool Reserve(std::size_t size);
  void AppendByte(std::uint8_t byte);
  // A word in the slide's byte order.
  void AppendWord(std::uint16_t word);
  // A record's first word: the kind as its high byte, a one-byte field as its low.
  void AppendFirstWord(std::uint8_t kind, std::uint8_t field);
  SlideWriteResult Outcome() const;

  ByteSink* sink_ = nullptr;
  bool highByteFirst_ = false;
  SlidePoint lastPoint_;
  int ioCode_ = 0;
  std::size_t used_ = 0;
  std::int64_t writtenSize_ = 0;
  std::uint8_t buffer_[kWriteBufferSize] = {};
};
