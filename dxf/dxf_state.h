// SPDX-License-Identifier: MIT
// The DXF writer's state, shared by the group encoder and the drawing writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/files.h"

// The output goes to the system in blocks of this size, unless DXFblockSize
// chose another, and at the close, so a failing write shows at the piece that
// completes a block, or at the close.
constexpr std::size_t kOutputBufferSize = 128;
constexpr std::size_t kLargestBlockSize = std::size_t{64} * 1024;

// Pieces are bounded texts: longer ones keep their first bytes.
constexpr std::size_t kMaxPieceSize = 255;

// Groups are placed past the buffered bytes before any block goes out, up to
// kMostGroupsAtOnce at a time, in room that the buffer keeps after its largest
// block. An ASCII code line is copied in at its fixed capacity; what lies past
// the placed bytes is never sent.
constexpr std::size_t kMostGroupsAtOnce = 8;
constexpr std::size_t kCodeLineCapacity = 16;
constexpr std::size_t kLargestGroupSize = kCodeLineCapacity + kMaxPieceSize + 2;
constexpr std::size_t kPlacingRoom = kMostGroupsAtOnce * kLargestGroupSize;

struct DxfState {
  // Group encoder.
  // kNoFile while no file is open, so that an operation out of order fails
  // like a closed file instead of reaching a descriptor another file now has.
  FileHandle dxfFile = kNoFile;
  // The caller's sink that takes the output in place of a file, or nullptr.
  ByteSink* sink = nullptr;
  bool dxfBinary = false;
  std::int32_t dxfCount = 0;
  std::int16_t dxfIoCode = 0;
  std::size_t blockSize = kOutputBufferSize;
  std::size_t bufferedSize = 0;
  char buffer[kLargestBlockSize + kPlacingRoom] = {};
  // Drawing writer.
  bool dxfComment = true;
  double curX = 0.0;
  double curY = 0.0;
  std::int16_t dxfColor = 0;
};

extern DxfState dxfState;

// How DXFcreateFile treats what is already at the name.
enum class DxfCreation {
  kCreateOrTruncate,
  kOnlyNew,  // anything there, a symbolic link included, refuses
};

// Creates the file that the encoder writes (refusing one that another run
// holds locked), with an empty buffer and a count of 0; returns the result code.
int DXFcreateFile(std::string_view name, DxfCreation creation);

// Makes the caller's sink what the encoder writes to, with an empty buffer and
// a count of 0.
void DXFuseSink(ByteSink& sink);

// Closes the file, if one is open, without sending what the buffer holds.
void DXFdropFile();

// Sends what the buffer holds and closes the file, which is released whatever
// the result; returns the code of the first failure.
int DXFcloseFile();

// The result code as DxfIoCode keeps it.
inline std::int16_t DXFioCodeOf(int result) { return static_cast<std::int16_t>(result); }

// Unsigned arithmetic, so that a count past 2^31 wraps instead of overflowing.
inline void DXFaddToCount(std::size_t added) {
  dxfState.dxfCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(dxfState.dxfCount) +
                                                static_cast<std::uint32_t>(added));
}
