// SPDX-License-Identifier: MIT
// What a picture program draws with: a picture writer behind a small
// interface, taking the slide's pixels and RGB colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_sink.h"
#include "slide/slide_output.h"

// A picture's natural size, in pixels of the picture.
struct PictureSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// One picture at a time: Begin, then Line and Polygon in the slide's order,
// then End. Every call returns kFileOk (0) or the sink's result code of the
// first write that failed; after a failure nothing more is written until the
// next Begin.
class PictureWriter {
 public:
  // The size the picture of a slide of this screen has.
  virtual PictureSize NaturalSize(const SlideHeader& header) const = 0;

  // Starts a picture of the slide's screen into sink, on paper of that colour
  // (0xRRGGBB).
  virtual int Begin(ByteSink& sink, const SlideHeader& header, std::uint32_t paperRgb) = 0;

  // One vector between two pixels of the screen, in the colour (0xRRGGBB).
  virtual int Line(SlidePoint from, SlidePoint to, std::uint32_t rgb) = 0;

  // A fill polygon of vertexCount vertices (none draws nothing; at most
  // kMostFillVertices) in the colour (0xRRGGBB).
  virtual int Polygon(const SlidePoint* vertices, std::size_t vertexCount,
                      std::uint32_t rgb) = 0;

  // Ends the picture and hands the sink what is still held.
  virtual int End() = 0;

 protected:
  PictureWriter() = default;
  PictureWriter(const PictureWriter&) = default;
  PictureWriter& operator=(const PictureWriter&) = default;
  ~PictureWriter() = default;
};
