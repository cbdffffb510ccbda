// SPDX-License-Identifier: MIT
// The slide reader: consumes an AutoCAD slide and hands what it reads to the
// output its caller chose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "slide/slide_output.h"

// The kind of the end-of-slide record.
constexpr std::uint8_t kEndOfSlide = 0xFC;

// The report on a slide whose bytes cannot be read, or end within a record.
constexpr std::string_view kSlideReadError = "Read error";

// The reports on a file that is no slide, and on a header whose screen
// cannot be drawn on (a zero side, an aspect below 0.1).
constexpr std::string_view kNotASlideError = "Soubor neni AutoCAD-slide!";
constexpr std::string_view kMalformedSlideError = "Nespr.struktura AutoCAD-slide!";

// The report on a fill of more vertices than a slide may hold.
constexpr std::string_view kComplexFillError =
    "\x07"
    "Slozity SOLID!";

// No bound on the bytes of a slide but the end of its file.
constexpr std::int64_t kWholeFile = INT64_MAX;

// The signature a slide starts with; a file that starts with it is taken for
// a slide, whatever it is named.
constexpr std::size_t kSlideSignatureSize = 16;

// True when the size bytes at bytes start with the slide's signature.
bool StartsAsSlide(const std::uint8_t* bytes, std::size_t size);

// The colour of the vectors before the slide's first colour record.
constexpr std::uint16_t kStartColor = 7;

// One slide at a time, from a file or from memory. It holds its read buffer
// (64 KiB), so programs keep one at module level; it never ends the process
// and never throws: every failure comes back as a SlideResult.
class SlideReader {
 public:
  explicit SlideReader(SlideOutput& output) : output_(output) {}
  SlideReader(const SlideReader&) = delete;
  SlideReader& operator=(const SlideReader&) = delete;

  // Takes the opened slide at the file's current position; BytesRead becomes
  // 0. The slide ends after extentSize bytes at the latest: a read past them
  // meets the end of the file, never the bytes that follow in it. The file
  // stays the caller's: the reader never closes it. Every block read from
  // the file also goes to readCopy, when given, before it is read: a failed
  // write there fails the read.
  void UseSlideFile(FileHandle slideFile, std::int64_t extentSize = kWholeFile,
                    ByteSink* readCopy = nullptr);

  // Takes the slide held in size bytes at bytes, which must stay valid while
  // the slide is read; BytesRead becomes 0.
  void UseSlideBytes(const std::uint8_t* bytes, std::size_t size);

  // Reads and checks the header (31 bytes, or 34 in the old form), fixes the
  // slide's byte order and the drawing scale and, when all is well, hands the
  // header to the output. Starts the record state afresh.
  SlideResult ReadSlideHeader();

  // Colour given to the vectors that follow (0-255).
  void SetSlideColor(std::uint16_t color);

  // Reads and handles one record (a vector or fill to the output), then
  // reports the progress; on a failure nothing of the record is handed over.
  SlideResult ReadSlideRecord();

  // Kind of the record read last; kEndOfSlide ends the slide.
  std::uint8_t RecordKind() const { return static_cast<std::uint8_t>(recordKind_); }

  // Slide bytes consumed so far: 1 for each byte and 2 for each word, counted
  // only once read.
  std::int64_t BytesRead() const { return bytesRead_; }

  // The header as the last ReadSlideHeader read it.
  const SlideHeader& Header() const { return header_; }

  // After the header: the start colour, then the records up to the end of
  // the slide or the first failure.
  SlideResult ReadSlideRecords();

  // The whole slide: the header, then ReadSlideRecords.
  SlideResult ReadSlide();

  // The whole slide as ReadSlide reads it, with the same checks, result and
  // bytes read, but nothing handed to the output: for a program that needs
  // only the verdict, which then costs no drawing coordinates.
  SlideResult CheckSlide();

 private:
  static constexpr std::size_t kReadBufferSize = std::size_t{64} * 1024;

  // The reading steps, defined beside the public operations.
  struct Steps;

  // The header and one record, handing what is read to the output
  // (kHandOver) or not.
  SlideResult ReadHeader(bool handOver);
  template <bool kHandOver>
  SlideResult ReadRecord();

  SlideOutput& output_;
  FileHandle slideFile_ = kNoFile;
  ByteSink* readCopy_ = nullptr;
  std::int64_t bytesRead_ = 0;
  std::int64_t extentLeft_ = 0;
  // The bytes being read: the read buffer, or the caller's bytes.
  const std::uint8_t* bytes_ = buffer_;
  std::size_t bufferedSize_ = 0;
  std::size_t bufferOffset_ = 0;
  SlideHeader header_;
  std::int16_t lastX_ = 0;
  std::int16_t lastY_ = 0;
  std::uint16_t slideColor_ = kStartColor;
  // Held wider than the kind's byte: a store through a character type may
  // alias any member, which would then be read from memory again after every
  // record.
  std::uint16_t recordKind_ = 0;
  // Set by the header's test word: every word of the slide, the aspect's
  // apart, is then stored high byte first.
  bool highByteFirst_ = false;
  bool fillActive_ = false;
  std::int16_t fillCount_ = 0;
  std::uint16_t fillColor_ = 0;
  std::size_t fillVertexCount_ = 0;
  SlidePoint fillVertices_[kMostFillVertices] = {};
  // Left unset: only the bytes a read has filled are ever looked at, and a
  // reader made at a run's start costs no pass over it.
  std::uint8_t buffer_[kReadBufferSize];
};
