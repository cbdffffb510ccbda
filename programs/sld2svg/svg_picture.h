// SPDX-License-Identifier: MIT
// sld2svg's picture writer: the SVG writer behind the picture programs'
// interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "programs/common/picture_writer.h"
#include "svg/svg_writer.h"

class SvgPicture final : public PictureWriter {
 public:
  SvgPicture() = default;

  PictureSize NaturalSize(const SlideHeader& header) const override;
  // The picture's own size is its natural one, whatever size it is to be
  // drawn at: a viewer scales it.
  int Begin(ByteSink& sink, const SlideHeader& header, PictureSize size,
            std::uint32_t paperRgb) override;
  int Line(SlidePoint from, SlidePoint to, std::uint32_t rgb) override;
  int Polygon(const SlidePoint* vertices, std::size_t vertexCount, std::uint32_t rgb) override;
  int End() override { return writer_.End(); }

 private:
  // The writer's blocks: large ones spare the system writes, and a partial
  // picture never stays, so their size shows in nothing else.
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

  // Left unset: the writer hands on only what it has put there.
  std::uint8_t buffer_[kBlockSize];
  SvgWriter writer_{buffer_, sizeof buffer_};
};
