// SPDX-License-Identifier: MIT
// The PNG encoder on libpng: the pixels' colours counted first, then the rows
// handed over as palette indices or as they lie.
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "platform/files.h"
#include "png/png_encoder.h"

namespace {

constexpr std::size_t kBytesPerPixel = 4;

// The colours of a raster in the order they first appear, found again
// through a small open-addressed table: more slots than colours, so that a
// search ends at an empty slot soon.
class Palette {
 public:
  static constexpr std::size_t kMostColors = 256;

  // The colour's index, added when new; false when the palette is full.
  bool Find(std::uint32_t key, std::uint8_t* index) {
    if (count_ > 0 && key == lastKey_) {
      *index = lastIndex_;
      return true;
    }
    std::size_t slot = Hash(key);
    while (slotIndex_[slot] != kEmptySlot) {
      if (slotKey_[slot] == key)
        return Remember(key, static_cast<std::uint8_t>(slotIndex_[slot]), index);
      slot = (slot + 1) % kSlotCount;
    }
    if (count_ == kMostColors) return false;
    slotKey_[slot] = key;
    slotIndex_[slot] = static_cast<std::uint16_t>(count_);
    colors_[count_] = key;
    return Remember(key, static_cast<std::uint8_t>(count_++), index);
  }

  std::size_t Count() const { return count_; }
  // The colour's bytes as they lie in a pixel: red, green, blue, alpha.
  void ColorBytes(std::size_t index, std::uint8_t* bytes) const {
    std::memcpy(bytes, &colors_[index], kBytesPerPixel);
  }

 private:
  static constexpr std::size_t kSlotCount = 1024;
  static constexpr std::uint16_t kEmptySlot = 0xFFFF;

  static std::size_t Hash(std::uint32_t key) {
    return static_cast<std::size_t>((key * std::uint32_t{2654435761U}) >> 22);
  }

  bool Remember(std::uint32_t key, std::uint8_t found, std::uint8_t* index) {
    lastKey_ = key;
    lastIndex_ = found;
    *index = found;
    return true;
  }

  std::uint32_t slotKey_[kSlotCount] = {};
  std::uint16_t slotIndex_[kSlotCount] = {};
  std::uint32_t colors_[kMostColors] = {};
  std::size_t count_ = 0;
  std::uint32_t lastKey_ = 0;
  std::uint8_t lastIndex_ = 0;

 public:
  Palette() { std::memset(slotIndex_, 0xFF, sizeof slotIndex_); }
};

std::uint32_t KeyAt(const std::uint8_t* pixel) {
  std::uint32_t key = 0;
  std::memcpy(&key, pixel, kBytesPerPixel);
  return key;
}

// Where libpng's bytes go: gathered into the block, which goes to the sink
// when full and at the end. Plain data, since a failure leaves by longjmp.
struct Destination {
  ByteSink* sink;
  std::uint8_t* block;
  std::size_t blockSize;
  std::size_t used;
  int result;
  std::int64_t byteCount;
};

bool FlushDestination(Destination& destination) {
  if (destination.used == 0 || destination.result != kFileOk)
    return destination.result == kFileOk;
  destination.result = destination.sink->Write(destination.block, destination.used);
  destination.byteCount += static_cast<std::int64_t>(destination.used);
  destination.used = 0;
  return destination.result == kFileOk;
}

void WriteData(png_structp png, png_bytep data, std::size_t size) {
  auto& destination = *static_cast<Destination*>(png_get_io_ptr(png));
  while (size > 0) {
    if (destination.used == destination.blockSize && !FlushDestination(destination)) {
      png_error(png, "write");
    }
    const std::size_t room = destination.blockSize - destination.used;
    const std::size_t part = size < room ? size : room;
    std::memcpy(destination.block + destination.used, data, part);
    destination.used += part;
    data += part;
    size -= part;
  }
}

void FlushData(png_structp) {}

// libpng's failures come back through the jump its caller set; its warnings
// are about the caller's own misuse and say nothing to a user.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Warn(png_structp, png_const_charp) {}

int BitDepthFor(std::size_t colorCount) {
  if (colorCount <= 2) return 1;
  if (colorCount <= 4) return 2;
  if (colorCount <= 16) return 4;
  return 8;
}

// What the encoding needs besides libpng's own state; plain data too.
struct Picture {
  const RasterCanvas* canvas;
  PngForm form;
  const Palette* palette;
  std::uint8_t* indexRow;
};

void WriteHeader(png_structp png, png_infop info, const Picture& picture) {
  const auto width = static_cast<png_uint_32>(picture.canvas->Width());
  const auto height = static_cast<png_uint_32>(picture.canvas->Height());
  if (picture.form == PngForm::kPalette) {
    const Palette& palette = *picture.palette;
    png_color colors[Palette::kMostColors];
    png_byte alphas[Palette::kMostColors];
    int lastTranslucent = -1;
    for (std::size_t index = 0; index < palette.Count(); ++index) {
      std::uint8_t color[kBytesPerPixel];
      palette.ColorBytes(index, color);
      colors[index] = {color[0], color[1], color[2]};
      alphas[index] = color[3];
      if (color[3] != 255) lastTranslucent = static_cast<int>(index);
    }
    png_set_IHDR(png, info, width, height, BitDepthFor(palette.Count()), PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colors, static_cast<int>(palette.Count()));
    if (lastTranslucent >= 0) png_set_tRNS(png, info, alphas, lastTranslucent + 1, nullptr);
    // Line art is long runs of one index along a row: unfiltered, and with
    // zlib's short search for matches (level 2), it is written in two fifths
    // of the time of the default level, for a quarter more bytes.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 2);
    // Every index is one of the palette's: the encoder made both.
    png_set_check_for_invalid_index(png, 0);
  } else {
    png_set_IHDR(png, info, width, height, 8,
                 picture.form == PngForm::kRgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(png, info);
  if (picture.form == PngForm::kPalette && BitDepthFor(picture.palette->Count()) < 8) {
    png_set_packing(png);
  }
  if (picture.form == PngForm::kRgb) png_set_filler(png, 0, PNG_FILLER_AFTER);
}

// The whole file, or false after a failure of libpng or the sink. Nothing
// here may need a destructor: a failure jumps back to the start.
bool WriteFile(png_structp png, png_infop info, const Picture& picture, Palette& palette) {
  if (setjmp(png_jmpbuf(png))) return false;
  WriteHeader(png, info, picture);
  const RasterCanvas& canvas = *picture.canvas;
  const auto width = static_cast<std::size_t>(canvas.Width());
  const std::uint8_t* row = canvas.Pixels();
  for (std::int64_t rowIndex = 0; rowIndex < canvas.Height(); ++rowIndex) {
    if (picture.form == PngForm::kPalette) {
      // Pixels come in runs of one colour: only a new colour is looked up.
      std::uint32_t runKey = KeyAt(row);
      std::uint8_t runIndex = 0;
      palette.Find(runKey, &runIndex);
      for (std::size_t column = 0; column < width; ++column) {
        const std::uint32_t key = KeyAt(row + column * kBytesPerPixel);
        if (key != runKey) {
          runKey = key;
          palette.Find(key, &runIndex);
        }
        picture.indexRow[column] = runIndex;
      }
      png_write_row(png, picture.indexRow);
    } else {
      png_write_row(png, row);
    }
    row += width * kBytesPerPixel;
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

int PngEncoder::Encode(const RasterCanvas& canvas, ByteSink& sink) {
  const auto width = static_cast<std::size_t>(canvas.Width());
  const std::size_t pixelCount = width * static_cast<std::size_t>(canvas.Height());
  // The colours the canvas drew in make the palette; only a canvas of more
  // colours is looked through, for those that are left.
  Palette palette;
  bool fitsPalette = true;
  bool opaque = true;
  std::uint8_t found = 0;
  for (const std::uint32_t key : canvas.DrawnColors()) {
    palette.Find(key, &found);
    std::uint8_t bytes[kBytesPerPixel];
    std::memcpy(bytes, &key, kBytesPerPixel);
    if (bytes[3] != 255) opaque = false;
  }
  if (canvas.DrawnColors().empty()) {
    const std::uint8_t* pixel = canvas.Pixels();
    std::uint32_t runKey = KeyAt(pixel);
    fitsPalette = palette.Find(runKey, &found);
    opaque = pixel[3] == 255;
    for (std::size_t index = 0; index < pixelCount; ++index, pixel += kBytesPerPixel) {
      const std::uint32_t key = KeyAt(pixel);
      if (key == runKey) continue;
      runKey = key;
      if (fitsPalette && !palette.Find(key, &found)) fitsPalette = false;
      if (pixel[3] != 255) opaque = false;
    }
  }
  form_ = fitsPalette ? PngForm::kPalette : opaque ? PngForm::kRgb : PngForm::kRgba;
  std::vector<std::uint8_t> indexRow(form_ == PngForm::kPalette ? width : 0);

  Destination destination{&sink, block_, sizeof block_, 0, kFileOk, 0};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
  if (png == nullptr) return kPngEncodingFailed;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return kPngEncodingFailed;
  }
  png_set_write_fn(png, &destination, WriteData, FlushData);
  const Picture picture{&canvas, form_, &palette, indexRow.data()};
  const bool written = WriteFile(png, info, picture, palette);
  png_destroy_write_struct(&png, &info);
  if (written) FlushDestination(destination);
  byteCount_ = destination.byteCount;
  if (destination.result != kFileOk) return destination.result;
  return written ? kFileOk : kPngEncodingFailed;
}
