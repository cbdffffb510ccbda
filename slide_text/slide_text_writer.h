// SPDX-License-Identifier: MIT
// The text of a slide or a slide library: every record as stored, with the
// points each vector draws, to a byte sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/byte_sink.h"
#include "slide/slide_records.h"

// What writing a text gave: the bytes were read whole (or where they are
// damaged, the damage is in the text), and the first failed write.
struct SlideTextResult {
  bool damaged = false;  // a damage line was written
  int ioCode = 0;        // the sink's code of the first write that failed, or kFileOk
};

// Writes the text of one slide or library at a time. It holds a record
// walker and its write buffer (together about 130 KiB), so programs keep one
// at module level; it never ends the process.
class SlideTextWriter {
 public:
  SlideTextWriter() = default;
  SlideTextWriter(const SlideTextWriter&) = delete;
  SlideTextWriter& operator=(const SlideTextWriter&) = delete;

  // The text of the file held in size bytes at bytes (a library when it
  // starts with a library's signature, else a slide) to sink, each line
  // ending in lineEnd; everything goes to the sink before it returns.
  SlideTextResult Write(const std::uint8_t* bytes, std::size_t size, ByteSink& sink,
                        std::string_view lineEnd);

 private:
  static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;
  // Room for the longest line, kept free before every line.
  static constexpr std::size_t kLongestLineSize = 256;

  void WriteSlide(const std::uint8_t* bytes, std::size_t size, std::int64_t baseOffset);
  void WriteLibrary(const std::uint8_t* bytes, std::size_t size);
  void WriteHeaderLine(const StoredSlideHeader& header);
  void WriteRecordLine(const SlideRecord& record);
  void WriteDamageLine(std::int64_t offset, std::string_view what);
  void WriteBytesLines(const std::uint8_t* bytes, std::size_t size);
  void WriteName(const std::uint8_t* name, std::size_t size);

  void Append(std::string_view text);
  void AppendWord(std::string_view word);
  // A blank, then the number.
  void AppendNumber(std::int64_t value);
  void AppendDigits(std::int64_t value);
  void AppendHexByte(std::uint8_t byte);
  void AppendPoint(SlidePoint point);
  void EndLine();
  void Flush();

  SlideRecordWalker walker_;
  ByteSink* sink_ = nullptr;
  std::string_view lineEnd_;
  SlideTextResult result_;
  std::size_t used_ = 0;
  char buffer_[kBufferSize] = {};
};
