// SPDX-License-Identifier: MIT
// Groups placed in the output buffer, ASCII and binary, and sent together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dxf/dxf_state.h"
#include "dxf/number_text.h"

constexpr std::string_view kDxfLineEnd = "\r\n";

// A binary text keeps room for its code byte and the NUL that ends it.
constexpr std::size_t kMaxBinaryTextSize = kMaxPieceSize - 2;

// ---- ASCII code lines: a blank, the code and the line end.

struct DXFcodeLine {
  char text[kCodeLineCapacity] = {};
  std::size_t size = 0;
};
static_assert(1 + kIntegerTextCapacity + kDxfLineEnd.size() <= kCodeLineCapacity);

constexpr DXFcodeLine DXFmakeCodeLine(std::int16_t code) {
  DXFcodeLine line;
  char digits[kIntegerTextCapacity] = {};
  const std::size_t digitCount = DXFintegerText(code, digits);
  line.text[line.size++] = ' ';
  for (std::size_t i = 0; i < digitCount; ++i) line.text[line.size++] = digits[i];
  for (char end : kDxfLineEnd) line.text[line.size++] = end;
  return line;
}

// The codes that DXF defines, 0 to 1071, have their code line made by the
// compiler; any other is made as it is written.
constexpr std::int16_t kMadeCodeLineCount = 1072;

struct DXFcodeLines {
  DXFcodeLine lines[kMadeCodeLineCount];
};

constexpr DXFcodeLines DXFmakeCodeLines() {
  DXFcodeLines table;
  for (std::int16_t code = 0; code < kMadeCodeLineCount; ++code) {
    table.lines[code] = DXFmakeCodeLine(code);
  }
  return table;
}

inline constexpr DXFcodeLines kDxfCodeLines = DXFmakeCodeLines();

// ---- Binary values: least significant byte first.

inline char DXFbyte(std::uint64_t value, int byteIndex) {
  return static_cast<char>((value >> (8 * byteIndex)) & 0xFF);
}

// Zero has no sign: negative zero is written as eight bytes 0.
inline char* DXFplaceBinaryReal(double value, char* tail) {
  constexpr std::uint64_t kSignBit = 1ull << 63;
  constexpr int kByteCount = 8;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if ((bits & ~kSignBit) == 0) bits = 0;
  char bytes[kByteCount];
  for (int i = 0; i < kByteCount; ++i) bytes[i] = DXFbyte(bits, i);
  std::memcpy(tail, bytes, kByteCount);
  return tail + kByteCount;
}

// Sends the full blocks of the bytes buffered up to end, keeps the rest at
// the buffer's start and returns its size. A failed block ends the process
// (82), reported with the count up to the piece that holds its last byte, of
// the pieces ending at pieceEnds.
std::size_t DXFsendFullBlocks(std::size_t end, const char* const* pieceEnds,
                              std::size_t pieceCount);

// Places groups past the buffered bytes without a look at the block, each
// line of an ASCII group and each binary group a piece whose end is kept, and
// sends them together: an entity takes one look at its block, not one for
// each group. Groups come out as the public group calls write them, and any
// number can be placed: every kMostGroupsAtOnce, the placed ones go out.
class DXFplacer {
 public:
  DXFplacer() : binary_(dxfState.dxfBinary), tail_(dxfState.buffer + dxfState.bufferedSize) {}

  void Text(std::int16_t code, std::string_view text) {
    if (binary_) {
      EndPiece(PlaceBinaryText(text, PlaceCodeByte(code)));
    } else {
      EndLine(PlaceText(text, PlaceCode(code)));
    }
  }

  void Integer(std::int16_t code, std::int16_t value) {
    if (binary_) {
      const std::uint16_t word = static_cast<std::uint16_t>(value);
      char* valueStart = PlaceCodeByte(code);
      valueStart[0] = DXFbyte(word, 0);
      valueStart[1] = DXFbyte(word, 1);
      EndPiece(valueStart + 2);
    } else {
      char* valueStart = PlaceCode(code);
      EndLine(valueStart + DXFintegerText(value, valueStart));
    }
  }

  void Real(std::int16_t code, double value) {
    if (binary_) {
      EndPiece(DXFplaceBinaryReal(value, PlaceCodeByte(code)));
    } else {
      char* valueStart = PlaceCode(code);
      EndLine(valueStart + DXFfixedText(value, valueStart));
    }
  }

  // A piece of output as DXFwrite takes it: the bytes, and in ASCII form the line end.
  void Piece(std::string_view piece) {
    MakeRoom();
    char* end = PlaceText(piece, tail_);
    if (binary_) {
      EndPiece(end);
    } else {
      EndLine(end);
    }
  }

  // Counts the placed groups and hands the system every block they complete.
  void Send() {
    const std::size_t start = dxfState.bufferedSize;
    std::size_t end = static_cast<std::size_t>(tail_ - dxfState.buffer);
    const std::size_t added = binary_ ? end - start : pieceCount_;
    if (end >= dxfState.blockSize) end = DXFsendFullBlocks(end, pieceEnds_, pieceCount_);
    DXFaddToCount(added);
    dxfState.dxfIoCode = DXFioCodeOf(kFileOk);
    dxfState.bufferedSize = end;
    tail_ = dxfState.buffer + end;
    groupCount_ = 0;
    pieceCount_ = 0;
  }

 private:
  static constexpr std::size_t kMostPieces = 2 * kMostGroupsAtOnce;

  void MakeRoom() {
    if (groupCount_ == kMostGroupsAtOnce) Send();
    ++groupCount_;
  }

  void EndPiece(char* end) {
    pieceEnds_[pieceCount_++] = end;
    tail_ = end;
  }

  void EndLine(char* end) {
    std::memcpy(end, kDxfLineEnd.data(), kDxfLineEnd.size());
    EndPiece(end + kDxfLineEnd.size());
  }

  // The code line, a piece of its own; returns where the value starts.
  char* PlaceCode(std::int16_t code) {
    MakeRoom();
    const bool made = code >= 0 && code < kMadeCodeLineCount;
    const DXFcodeLine line = made ? kDxfCodeLines.lines[code] : DXFmakeCodeLine(code);
    std::memcpy(tail_, line.text, kCodeLineCapacity);
    EndPiece(tail_ + line.size);
    return tail_;
  }

  char* PlaceCodeByte(std::int16_t code) {
    MakeRoom();
    *tail_ = DXFbyte(static_cast<std::uint16_t>(code), 0);
    return tail_ + 1;
  }

  static char* PlaceText(std::string_view text, char* start) {
    text = text.substr(0, kMaxPieceSize);
    std::memcpy(start, text.data(), text.size());
    return start + text.size();
  }

  static char* PlaceBinaryText(std::string_view text, char* start) {
    text = text.substr(0, kMaxBinaryTextSize);
    std::memcpy(start, text.data(), text.size());
    start[text.size()] = '\0';
    return start + text.size() + 1;
  }

  bool binary_;
  char* tail_;
  std::size_t groupCount_ = 0;
  std::size_t pieceCount_ = 0;
  // Only the first pieceCount_ are set.
  const char* pieceEnds_[kMostPieces];
};
