// SPDX-License-Identifier: MIT
// A raster as a PNG file, in the smallest form that holds its pixels exactly,
// written to a byte sink.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_sink.h"
#include "png/raster_canvas.h"

// The encoder's own failure, beside kFileOk and a sink's result codes: the
// PNG library could not have its memory, or refused the picture.
constexpr int kPngEncodingFailed = 120;

// How a raster's pixels are stored in its PNG file.
enum class PngForm {
  kPalette,  // up to 256 colours, each pixel an index of 1, 2, 4 or 8 bits
  kRgb,      // more colours, every one opaque
  kRgba,     // more colours, some not opaque
};

// Encodes one raster after another. The file goes to the sink in blocks of
// the encoder's buffer and at the end.
class PngEncoder {
 public:
  // Writes the canvas's pixels as one PNG file; returns kFileOk, the sink's
  // result code of the first write that failed, or kPngEncodingFailed.
  int Encode(const RasterCanvas& canvas, ByteSink& sink);

  // The form the last Encode chose, and the bytes it handed to the sink.
  PngForm Form() const { return form_; }
  std::int64_t ByteCount() const { return byteCount_; }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
  static constexpr std::size_t kMostPaletteColors = 256;

  PngForm form_ = PngForm::kRgb;
  std::int64_t byteCount_ = 0;
  std::uint8_t block_[kBlockSize] = {};
};
