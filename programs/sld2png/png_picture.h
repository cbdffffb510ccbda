// SPDX-License-Identifier: MIT
// sld2png's picture writer: the PNG writer behind the picture programs'
// interface, the picture drawn whole, then encoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "png/png_writer.h"
#include "programs/common/picture_writer.h"

// The refusals of a picture whose pixels the run cannot hold.
constexpr std::string_view kPictureTooLarge = "Obrazek je prilis velky!";
constexpr std::string_view kPictureWithoutMemory = "Nedostatek pameti pro obrazek!";

class PngPicture final : public PictureWriter {
 public:
  // The slide's proportions as the screen showed them, one pixel a point across.
  PictureSize NaturalSize(const SlideHeader& header) const override;
  // More than kMostRasterPixels, or pixels that cannot be had.
  std::string_view Refusal(PictureSize size) override;
  int Begin(ByteSink& sink, const SlideHeader& header, PictureSize size,
            std::uint32_t paperRgb) override;
  int Line(SlidePoint from, SlidePoint to, std::uint32_t rgb) override;
  int Polygon(const SlidePoint* vertices, std::size_t vertexCount, std::uint32_t rgb) override;
  // Encodes the picture into the sink.
  int End() override;

 private:
  PngWriter writer_;
  ByteSink* sink_ = nullptr;
};
