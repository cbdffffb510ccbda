// SPDX-License-Identifier: MIT
// The DXF group reader: the groups of a drawing held in memory, in either
// form (ASCII lines or the binary form with one- or two-byte codes), one at a
// time, each value already parsed by the kind its code gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The first 22 bytes of a binary drawing.
constexpr std::string_view kDxfBinarySentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

// What the value of a group code is.
enum class DxfValueKind { kText, kReal, kInteger, kBoolean, kChunk };

// The kind of value that code carries; codes outside DXF's ranges are text.
DxfValueKind DXFvalueKind(int code);

// One group: its code and its value. text is the value as written (ASCII,
// without the blanks around it for kinds, names, variables and handles:
// codes 0, 2, 5 to 9 and the handle codes) or
// stored (binary text and chunks); real and integer hold the parsed number of
// a number group (integer also for a boolean). Views into the reader's bytes.
struct DxfGroup {
  int code = 0;
  std::string_view text;
  double real = 0.0;
  std::int64_t integer = 0;
};

// How a read ended.
enum class DxfRead { kGroup, kEnd, kMalformed };

// Reads the groups of bytes[0, size), which must stay valid while it reads.
// Never allocates, never ends the process.
class DxfGroupReader {
 public:
  DxfGroupReader(const std::uint8_t* bytes, std::size_t size);

  // True when the bytes start with the binary sentinel.
  bool IsBinary() const { return binary_; }

  // The next group into *group: kGroup, kEnd when no byte is left, or
  // kMalformed (a code or number that does not parse, a value cut off),
  // after which every read is kMalformed.
  DxfRead Next(DxfGroup* group);

  // Byte offset of the next group, for coming back to it with Seek.
  std::size_t Offset() const { return offset_; }
  void Seek(std::size_t offset) { offset_ = offset; }

  // Byte offset where the reading failed.
  std::size_t FailureOffset() const { return failureOffset_; }
  // True when the reading failed on a real that is NaN or infinite.
  bool FailureIsNotFinite() const { return notFinite_; }

 private:
  DxfRead NextAscii(DxfGroup* group);
  DxfRead NextBinary(DxfGroup* group);
  DxfRead Fail();
  bool ReadPlainCode(int* code);
  bool ReadWrittenCode(int* code, bool* end);
  bool ReadPlainNumber(DxfGroup* group);
  // The next line without its line end; false at the end of the bytes.
  bool NextLine(std::string_view* line);

  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t offset_ = 0;
  std::size_t failureOffset_ = 0;
  bool binary_ = false;
  // Codes of the binary form are two bytes (DXF since R13) or one byte with
  // 255 before a two-byte code (R12).
  bool twoByteCodes_ = false;
  bool failed_ = false;
  bool notFinite_ = false;
};
