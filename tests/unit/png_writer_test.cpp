// SPDX-License-Identifier: MIT
// The raster picture: lines and polygons on the canvas pixel by pixel, the
// screen's points on the picture at any size, and the PNG file read back.
#include "png/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/byte_sink.h"
#include "png/png_encoder.h"
#include "png/raster_canvas.h"

namespace {

constexpr int kShortWriteCode = 101;
constexpr Rgba kBlack = OpaqueRgb(0x000000);
constexpr Rgba kRed = OpaqueRgb(0xFF0000);
constexpr Rgba kGreen = OpaqueRgb(0x00FF00);
constexpr Rgba kClear{0, 0, 0, 0};

bool operator==(const Rgba& a, const Rgba& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Keeps what it is given; from the write numbered failingWrite on (counted
// from 1), stores nothing and returns failure.
class MemorySink final : public ByteSink {
 public:
  int Write(const std::uint8_t* given, std::size_t size) override {
    ++writeCount;
    if (failingWrite != 0 && writeCount >= failingWrite) return kShortWriteCode;
    bytes.append(reinterpret_cast<const char*>(given), size);
    return 0;
  }
  std::string bytes;
  int writeCount = 0;
  int failingWrite = 0;
};

// The lit pixels of a canvas: those that are not the background.
std::vector<RasterPoint> LitPixels(const RasterCanvas& canvas, Rgba background) {
  std::vector<RasterPoint> lit;
  for (std::int64_t row = 0; row < canvas.Height(); ++row) {
    for (std::int64_t column = 0; column < canvas.Width(); ++column) {
      if (!(canvas.PixelAt(column, row) == background)) lit.push_back({column, row});
    }
  }
  return lit;
}

// How far a pixel lies from the line through two points, along the axis
// that the line steps along less.
double OffLine(RasterPoint pixel, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double px = static_cast<double>(pixel.column);
  const double py = static_cast<double>(pixel.row);
  if (std::fabs(dx) >= std::fabs(dy)) {
    if (dx == 0.0) return std::hypot(px - x0, py - y0);
    return std::fabs(py - (y0 + (px - x0) * dy / dx));
  }
  return std::fabs(px - (x0 + (py - y0) * dx / dy));
}

// ---- Lines.

struct LineCase {
  RasterPoint from;
  RasterPoint to;
};

class CanvasLine : public ::testing::TestWithParam<LineCase> {};

// Every direction: the ends lit, one pixel a step along the longer axis, each
// within half a pixel of the line.
TEST_P(CanvasLine, LightsBothEndsAndOnePixelAStep) {
  const LineCase& line = GetParam();
  RasterCanvas canvas;
  ASSERT_EQ(canvas.Start(40, 30, kBlack), RasterStart::kStarted);
  canvas.Line(line.from, line.to, kRed);
  EXPECT_TRUE(canvas.PixelAt(line.from.column, line.from.row) == kRed);
  EXPECT_TRUE(canvas.PixelAt(line.to.column, line.to.row) == kRed);
  const std::vector<RasterPoint> lit = LitPixels(canvas, kBlack);
  const std::int64_t steps = std::max(std::llabs(line.to.column - line.from.column),
                                      std::llabs(line.to.row - line.from.row));
  EXPECT_EQ(static_cast<std::int64_t>(lit.size()), steps + 1);
  for (const RasterPoint& pixel : lit) {
    EXPECT_LE(OffLine(pixel, static_cast<double>(line.from.column),
                      static_cast<double>(line.from.row), static_cast<double>(line.to.column),
                      static_cast<double>(line.to.row)),
              0.5)
        << pixel.column << "," << pixel.row;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryOctant, CanvasLine,
    ::testing::Values(LineCase{{2, 3}, {30, 11}}, LineCase{{30, 11}, {2, 3}},
                      LineCase{{5, 2}, {12, 27}}, LineCase{{12, 27}, {5, 2}},
                      LineCase{{35, 4}, {3, 20}}, LineCase{{3, 20}, {35, 4}},
                      LineCase{{20, 28}, {25, 1}}, LineCase{{0, 0}, {39, 29}},
                      LineCase{{7, 7}, {7, 7}}, LineCase{{0, 5}, {39, 5}},
                      LineCase{{9, 0}, {9, 29}}));

// A line far longer than the canvas costs no more than the canvas and lights
// what it crosses; one that passes beside the canvas lights nothing.
TEST(CanvasLineOffTheCanvas, IsCutToWhatItCrosses) {
  RasterCanvas canvas;
  ASSERT_EQ(canvas.Start(50, 20, kBlack), RasterStart::kStarted);
  canvas.Line({-4000000000, 7}, {4000000000, 7}, kRed);
  std::vector<RasterPoint> lit = LitPixels(canvas, kBlack);
  ASSERT_EQ(lit.size(), 50U);
  for (const RasterPoint& pixel : lit) EXPECT_EQ(pixel.row, 7);

  ASSERT_EQ(canvas.Start(50, 20, kBlack), RasterStart::kStarted);
  const double x0 = -3000000.0, y0 = -1000000.0, x1 = 3000050.0, y1 = 1000020.0;
  canvas.Line({static_cast<std::int64_t>(x0), static_cast<std::int64_t>(y0)},
              {static_cast<std::int64_t>(x1), static_cast<std::int64_t>(y1)}, kRed);
  lit = LitPixels(canvas, kBlack);
  EXPECT_GE(lit.size(), 19U);
  for (const RasterPoint& pixel : lit) EXPECT_LE(OffLine(pixel, x0, y0, x1, y1), 1.0);

  ASSERT_EQ(canvas.Start(50, 20, kBlack), RasterStart::kStarted);
  canvas.Line({-100, -50}, {200, -3}, kRed);
  canvas.Line({60, -10}, {60, 40}, kRed);
  EXPECT_TRUE(LitPixels(canvas, kBlack).empty());
}

// ---- Polygons.

// A rectangle lights exactly its pixels, edges included; a triangle every
// pixel whose centre is inside; what comes later covers what came before.
TEST(CanvasPolygon, FillsInsideAndEdgesAndCoversWhatCameBefore) {
  RasterCanvas canvas;
  ASSERT_EQ(canvas.Start(20, 20, kBlack), RasterStart::kStarted);
  const RasterPoint rectangle[] = {{3, 4}, {12, 4}, {12, 9}, {3, 9}};
  canvas.Polygon(rectangle, 4, kRed);
  EXPECT_EQ(LitPixels(canvas, kBlack).size(), 10U * 6U);
  for (const RasterPoint& pixel : LitPixels(canvas, kBlack)) {
    EXPECT_TRUE(pixel.column >= 3 && pixel.column <= 12 && pixel.row >= 4 && pixel.row <= 9);
  }
  const RasterPoint triangle[] = {{0, 0}, {19, 19}, {0, 19}};
  canvas.Polygon(triangle, 3, kGreen);
  for (std::int64_t row = 0; row < 20; ++row) {
    for (std::int64_t column = 0; column < 20; ++column) {
      const bool inside = column <= row;
      EXPECT_EQ(canvas.PixelAt(column, row) == kGreen, inside) << column << "," << row;
    }
  }
  EXPECT_TRUE(canvas.PixelAt(12, 4) == kRed);
}

// Vertices that wind twice round the middle fill it too; a polygon reaching
// far off the canvas fills what it covers there; one vertex lights its pixel.
TEST(CanvasPolygon, FillsByNonZeroWindingAndOffTheCanvas) {
  RasterCanvas canvas;
  ASSERT_EQ(canvas.Start(21, 21, kBlack), RasterStart::kStarted);
  const RasterPoint star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  canvas.Polygon(star, 5, kRed);
  EXPECT_TRUE(canvas.PixelAt(10, 10) == kRed);
  EXPECT_TRUE(canvas.PixelAt(0, 0) == kBlack);

  ASSERT_EQ(canvas.Start(30, 10, kBlack), RasterStart::kStarted);
  const RasterPoint huge[] = {{-5000000000, -5000000000},
                              {5000000000, -5000000000},
                              {5000000000, 5000000000},
                              {-5000000000, 5000000000}};
  canvas.Polygon(huge, 4, kRed);
  EXPECT_EQ(LitPixels(canvas, kBlack).size(), 300U);

  ASSERT_EQ(canvas.Start(30, 10, kBlack), RasterStart::kStarted);
  const RasterPoint point[] = {{4, 6}};
  canvas.Polygon(point, 1, kRed);
  canvas.Polygon(point, 0, kGreen);
  ASSERT_EQ(LitPixels(canvas, kBlack).size(), 1U);
  EXPECT_TRUE(canvas.PixelAt(4, 6) == kRed);
}

// ---- Sizes.

TEST(CanvasStart, RefusesMoreThanItsMostPixelsAndReusesItsMemory) {
  RasterCanvas canvas;
  EXPECT_EQ(canvas.Start(8192, 8193, kBlack), RasterStart::kTooLarge);
  EXPECT_EQ(canvas.Start(0, 10, kBlack), RasterStart::kTooLarge);
  EXPECT_EQ(canvas.Start(kMostRasterPixels + 1, 1, kBlack), RasterStart::kTooLarge);
  EXPECT_EQ(canvas.Start(std::int64_t{1} << 40, std::int64_t{1} << 40, kBlack),
            RasterStart::kTooLarge);
  ASSERT_EQ(canvas.Start(100, 50, kRed), RasterStart::kStarted);
  const std::uint8_t* pixels = canvas.Pixels();
  ASSERT_EQ(canvas.Start(50, 60, kGreen), RasterStart::kStarted);
  EXPECT_EQ(canvas.Pixels(), pixels);
  EXPECT_TRUE(canvas.PixelAt(49, 59) == kGreen);
}

// ---- The screen on the picture.

// At one pixel per screen pixel a point is its own pixel, y counted from the
// top; a screen whose sides run negative shows from its lowest pixel.
TEST(PngWriterScreen, PutsEachPointOnItsOwnPixelAtTheNaturalSize) {
  PngWriter writer;
  ASSERT_EQ(writer.Begin({39, 29}, {40, 30}, kBlack), RasterStart::kStarted);
  writer.Line({0, 0}, {0, 0}, kRed);
  writer.Line({39, 29}, {39, 29}, kGreen);
  writer.Line({10, 20}, {10, 20}, kRed);
  EXPECT_TRUE(writer.Canvas().PixelAt(0, 29) == kRed);
  EXPECT_TRUE(writer.Canvas().PixelAt(39, 0) == kGreen);
  EXPECT_TRUE(writer.Canvas().PixelAt(10, 9) == kRed);
  EXPECT_EQ(LitPixels(writer.Canvas(), kBlack).size(), 3U);

  ASSERT_EQ(writer.Begin({-9, -4}, {10, 5}, kBlack), RasterStart::kStarted);
  writer.Line({-9, 0}, {-9, 0}, kRed);
  writer.Line({0, -4}, {0, -4}, kGreen);
  EXPECT_TRUE(writer.Canvas().PixelAt(0, 0) == kRed);
  EXPECT_TRUE(writer.Canvas().PixelAt(9, 4) == kGreen);
}

// Scaled, the screen's corners stay the picture's corners and a line stays
// one pixel wide and unbroken; stretched along one axis, the other keeps
// its pixels.
TEST(PngWriterScreen, ScalesTheScreenOverThePicture) {
  PngWriter writer;
  ASSERT_EQ(writer.Begin({639, 479}, {32, 24}, kBlack), RasterStart::kStarted);
  writer.Line({0, 0}, {639, 479}, kRed);
  for (std::int64_t column = 0; column < 32; ++column) {
    int litInColumn = 0;
    for (std::int64_t row = 0; row < 24; ++row) {
      litInColumn += writer.Canvas().PixelAt(column, row) == kRed;
    }
    EXPECT_EQ(litInColumn, 1) << column;
  }
  EXPECT_TRUE(writer.Canvas().PixelAt(0, 23) == kRed);
  EXPECT_TRUE(writer.Canvas().PixelAt(31, 0) == kRed);

  ASSERT_EQ(writer.Begin({99, 49}, {100, 150}, kBlack), RasterStart::kStarted);
  writer.Line({20, 49}, {20, 49}, kRed);
  writer.Line({21, 0}, {21, 0}, kGreen);
  EXPECT_TRUE(writer.Canvas().PixelAt(20, 1) == kRed);
  EXPECT_TRUE(writer.Canvas().PixelAt(21, 148) == kGreen);
}

// ---- The PNG file.

// The file as libpng's simplified reader gives it back: RGBA rows.
struct DecodedPng {
  bool read = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t colorType = 0;
  std::uint8_t bitDepth = 0;
  std::vector<std::uint8_t> rgba;
};

DecodedPng Decode(const std::string& file) {
  DecodedPng decoded;
  if (file.size() < 26) return decoded;
  decoded.bitDepth = static_cast<std::uint8_t>(file[24]);
  decoded.colorType = static_cast<std::uint8_t>(file[25]);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return decoded;
  image.format = PNG_FORMAT_RGBA;
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.rgba.resize(PNG_IMAGE_SIZE(image));
  decoded.read = png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return decoded;
}

void ExpectSamePixels(const DecodedPng& decoded, const RasterCanvas& canvas) {
  ASSERT_TRUE(decoded.read);
  ASSERT_EQ(decoded.width, canvas.Width());
  ASSERT_EQ(decoded.height, canvas.Height());
  const std::size_t size = static_cast<std::size_t>(canvas.Width() * canvas.Height() * 4);
  EXPECT_EQ(0, std::memcmp(decoded.rgba.data(), canvas.Pixels(), size));
}

struct FormCase {
  int colorCount;
  bool translucent;
  PngForm form;
  int colorType;  // as the file's header gives it
  int bitDepth;
};

class PngEncoding : public ::testing::TestWithParam<FormCase> {};

// A picture of so many colours comes back pixel for pixel, in the smallest
// form that holds it.
TEST_P(PngEncoding, GivesThePixelsBackInTheSmallestForm) {
  const FormCase& form = GetParam();
  RasterCanvas canvas;
  ASSERT_EQ(canvas.Start(37, 23, form.translucent ? kClear : kBlack), RasterStart::kStarted);
  canvas.Line({0, 22}, {36, 0}, form.colorCount > 1 ? OpaqueRgb(1) : kBlack);
  for (int index = 1; index < form.colorCount; ++index) {
    const auto column = static_cast<std::int64_t>(index % 37);
    const auto row = static_cast<std::int64_t>(index / 37);
    canvas.Line({column, row}, {column, row}, OpaqueRgb(static_cast<std::uint32_t>(index)));
  }
  MemorySink sink;
  PngEncoder encoder;
  ASSERT_EQ(encoder.Encode(canvas, sink), 0);
  EXPECT_EQ(encoder.Form(), form.form);
  EXPECT_EQ(encoder.ByteCount(), static_cast<std::int64_t>(sink.bytes.size()));
  const DecodedPng decoded = Decode(sink.bytes);
  EXPECT_EQ(decoded.colorType, form.colorType);
  EXPECT_EQ(decoded.bitDepth, form.bitDepth);
  ExpectSamePixels(decoded, canvas);
}

INSTANTIATE_TEST_SUITE_P(ColorCounts, PngEncoding,
                         ::testing::Values(FormCase{1, false, PngForm::kPalette, 3, 1},
                                           FormCase{2, true, PngForm::kPalette, 3, 1},
                                           FormCase{4, false, PngForm::kPalette, 3, 2},
                                           FormCase{16, false, PngForm::kPalette, 3, 4},
                                           FormCase{17, true, PngForm::kPalette, 3, 8},
                                           FormCase{256, false, PngForm::kPalette, 3, 8},
                                           FormCase{257, false, PngForm::kRgb, 2, 8},
                                           FormCase{600, true, PngForm::kRgba, 6, 8}));

// A write that fails gives its code back, whichever write it is; the next
// picture is written whole again.
TEST(PngEncodingFailure, GivesTheSinksCodeBack) {
  RasterCanvas canvas;
  // Noise, which no compression makes much smaller than its 3 bytes a pixel.
  ASSERT_EQ(canvas.Start(300, 200, kBlack), RasterStart::kStarted);
  std::uint32_t noise = 12345;
  for (std::int64_t row = 0; row < 200; ++row) {
    for (std::int64_t column = 0; column < 300; ++column) {
      noise = noise * 1664525U + 1013904223U;
      canvas.Line({column, row}, {column, row}, OpaqueRgb(noise >> 8));
    }
  }
  PngEncoder encoder;
  MemorySink whole;
  ASSERT_EQ(encoder.Encode(canvas, whole), 0);
  ASSERT_GT(whole.writeCount, 1);
  for (int failingWrite = 1; failingWrite <= whole.writeCount; ++failingWrite) {
    MemorySink failing;
    failing.failingWrite = failingWrite;
    EXPECT_EQ(encoder.Encode(canvas, failing), kShortWriteCode) << failingWrite;
    EXPECT_EQ(failing.writeCount, failingWrite);
  }
  MemorySink again;
  ASSERT_EQ(encoder.Encode(canvas, again), 0);
  EXPECT_EQ(again.bytes, whole.bytes);
}

}  // namespace
