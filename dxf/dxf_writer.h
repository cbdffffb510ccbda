// SPDX-License-Identifier: MIT
// The DXF writer: a minimal DXF drawing (one ENTITIES section of LINE and
// SOLID entities) in ASCII or binary form, written through a pen to a byte
// sink that its caller chooses. It never ends the process and never throws:
// every write gives back the sink's result code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/byte_sink.h"

// The mode of two-dimensional points, the only one the writer knows.
constexpr std::uint8_t kTwoDimensionalMode = 1;

// The size of the blocks that go to the sink unless SetBlockSize chose another.
constexpr std::size_t kDefaultDxfBlockSize = 128;

// One drawing at a time: SetMode, SetBinary (binary output only) and
// SetBlockSize first, then Start, any number of SetColor / MoveTo / LineTo /
// Solid, then End and Flush (or Abandon). A program that writes many drawings
// repeats Start ... Flush for each, in the one form it chose. Output goes to
// the sink in whole blocks and at Flush, so a failed write shows at the piece
// that completes a block. Every call that writes returns kFileOk (0) or the
// result code of the block that failed; the drawing is then incomplete, and
// what the buffer held after that block is dropped. The writer holds its
// buffer (some 68 KiB), so programs keep one for the whole run.
class DXFwriter final {
 public:
  DXFwriter() = default;
  DXFwriter(const DXFwriter&) = delete;
  DXFwriter& operator=(const DXFwriter&) = delete;

  // kTwoDimensionalMode selects two-dimensional points and the ASCII comment.
  void SetMode(std::uint8_t mode);

  // Selects binary output (and drops the ASCII comment).
  void SetBinary();

  // Blocks of blockSize bytes, 1 to 65,536 (kDefaultDxfBlockSize unless chosen here).
  void SetBlockSize(std::size_t blockSize);

  // Starts a drawing into sink, which the caller keeps until Flush or Abandon,
  // counted from 0: the start of the output up to the opened ENTITIES section.
  int Start(ByteSink& sink);

  // Colour of every following entity; 0 writes entities without a colour group.
  void SetColor(std::int16_t color) { color_ = color; }

  // Moves the pen to (x, y). Writes nothing.
  void MoveTo(double x, double y) {
    penX_ = x;
    penY_ = y;
  }

  // Writes one LINE from the pen to (x, y) and moves the pen there.
  int LineTo(double x, double y);

  // Writes one SOLID in the current colour with the four corners (x, y in
  // turn) in the order given, which is DXF's, not the outline's: a
  // quadrilateral is passed as corners 1, 2, 4, 3 of its outline, a triangle
  // with its third corner twice. Does not move the pen.
  int Solid(const double (&corners)[8]);

  // Appends one piece of output: raw bytes in binary form, one line in ASCII
  // form; longer than 255 bytes, its first 255.
  int Write(std::string_view piece);

  // Writes a group with a text value.
  int Group(std::int16_t code, std::string_view value);

  // Writes a group with a 16-bit integer value.
  int Integer(std::int16_t code, std::int16_t value);

  // Writes a group with a real value (six decimals in ASCII, a double in binary).
  int Real(std::int16_t code, double value);

  // Ends the section and writes EOF; what completes no block stays buffered.
  int End();

  // Hands the sink what the buffer holds and lets the sink go.
  int Flush();

  // Lets the sink go untouched, dropping what the buffer holds.
  void Abandon();

  // Output of the drawing so far, lines in ASCII form, bytes in binary form;
  // after a failed block, up to the piece that holds its last byte.
  std::int32_t Count() const { return count_; }

 private:
  static constexpr std::size_t kLargestBlockSize = std::size_t{64} * 1024;
  // Groups are placed past the buffered bytes before any block goes out, up
  // to 12 at a time (a SOLID's eleven among them), each at most a code line
  // of 16 bytes, a value of 255 and a line end.
  static constexpr std::size_t kPlacingRoom = 12 * (16 + 255 + 2);

  // Groups of one entity, or one public group, placed together and then sent.
  class Placer;

  int SendBlock(std::size_t start, std::size_t size);
  std::size_t SendFullBlocks(std::size_t end, const char* const* pieceEnds,
                             std::size_t pieceCount);
  void CountFailedBlock(std::size_t blockEnd, const char* const* pieceEnds,
                        std::size_t pieceCount);
  void AddToCount(std::size_t added);

  ByteSink* sink_ = nullptr;
  bool binary_ = false;
  bool comment_ = true;
  std::int32_t count_ = 0;
  std::size_t blockSize_ = kDefaultDxfBlockSize;
  std::size_t bufferedSize_ = 0;
  int failedResult_ = 0;
  double penX_ = 0.0;
  double penY_ = 0.0;
  std::int16_t color_ = 0;
  // Left unset: only placed bytes are ever sent or moved, and a writer made
  // at a run's start costs no pass over it.
  char buffer_[kLargestBlockSize + kPlacingRoom];
};
