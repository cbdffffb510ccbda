// SPDX-License-Identifier: MIT
// The picture writer: a slide's screen as an SVG document, its vectors as
// strokes and its fills as polygons, written to a byte sink.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_sink.h"

// The screen that a picture shows: its highest pixels, as a slide records
// them, and its physical width / height.
struct SvgScreen {
  std::int16_t highX = 0;
  std::int16_t highY = 0;
  double aspect = 1.0;
};

// A pixel of that screen; y counts upwards.
struct SvgPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// The natural size of a picture in CSS pixels: one pixel of the screen
// across, the height as the aspect makes it (at least 1).
struct SvgSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};
SvgSize SvgPictureSize(const SvgScreen& screen);

// The longest piece the writer ever appends at once, and so the smallest
// buffer that it may be given.
constexpr std::size_t kLongestSvgPiece = 512;

// Writes one picture at a time: Begin, then Line and Polygon in the slide's
// order, then End. Runs of lines in one colour share one path; later
// elements cover earlier ones. Output goes to the sink in blocks of the
// buffer's size and at End. Every call returns kFileOk (0) or the sink's
// result code of the first write that failed; after a failure nothing more
// is written until the next Begin.
class SvgWriter {
 public:
  // Output collects in buffer (bufferSize bytes, at least kLongestSvgPiece),
  // which the writer uses for as long as it lives.
  SvgWriter(std::uint8_t* buffer, std::size_t bufferSize);

  // Starts a picture into sink: the document element, the background in its
  // colour (0xRRGGBB).
  int Begin(ByteSink& sink, const SvgScreen& screen, std::uint32_t backgroundRgb);

  // One straight segment from one pixel to another in the colour (0xRRGGBB),
  // one pixel wide at the picture's natural size, whatever its scale.
  int Line(SvgPoint from, SvgPoint to, std::uint32_t rgb);

  // A filled polygon of vertexCount vertices (none draws nothing) in the
  // colour (0xRRGGBB), its outline drawn as a line is, so that a polygon
  // lights at least the pixels of its edges, as on the screen.
  int Polygon(const SvgPoint* vertices, std::size_t vertexCount, std::uint32_t rgb);

  // Ends the document and hands the sink what the buffer still holds.
  int End();

  // Bytes of the picture so far, handed to the sink or still in the buffer.
  std::int64_t ByteCount() const { return writtenSize_ + static_cast<std::int64_t>(used_); }

 private:
  void Append(const char* text, std::size_t size);
  void AppendNumber(std::int64_t value);
  // A half pixel before the screen's first pixel or its lowest coordinate,
  // which is 0 or negative: "-.5", "-12.5".
  void AppendHalfBefore(std::int64_t lowest);
  // #rgb where that says it, #rrggbb otherwise.
  void AppendRgb(std::uint32_t rgb);
  // A path's data: the command letter unless the one in force repeats it,
  // then the numbers, each parted from what stands before where it must be.
  void AppendCommand(char command, std::int64_t first);
  void AppendCommand(char command, std::int64_t first, std::int64_t second);
  void MoveTo(std::int64_t x, std::int64_t y);
  void LineTo(std::int64_t x, std::int64_t y);
  void EndPath();
  // Hands the buffer to the sink when fewer than kLongestSvgPiece bytes are free.
  void MakeRoom();
  void Flush();

  std::uint8_t* buffer_;
  std::size_t bufferSize_;
  std::size_t used_ = 0;
  std::int64_t writtenSize_ = 0;
  ByteSink* sink_ = nullptr;
  int result_ = 0;
  std::int16_t highY_ = 0;
  // The open path of lines: its colour (0xRRGGBB), its current point (in the picture's
  // coordinates, y downwards) and the command that bare numbers continue.
  bool pathOpen_ = false;
  std::uint32_t pathRgb_ = 0;
  std::int64_t currentX_ = 0;
  std::int64_t currentY_ = 0;
  char command_ = 0;
};
