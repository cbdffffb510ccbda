// SPDX-License-Identifier: MIT
// Reads back the pictures that sld2svg writes: the document's sizes and
// background, and every path as the segments or the polygon it draws, in
// the slide's pixels. Written from SVG's path grammar, not from the writer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A point of the slide's screen, y upwards.
struct PicturePoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool operator==(const PicturePoint& other) const { return x == other.x && y == other.y; }
};

struct PictureSegment {
  PicturePoint from;
  PicturePoint to;
};

// One path: the segments of a stroked path, or the vertices of a filled one.
struct PictureElement {
  bool filled = false;
  std::uint32_t rgb = 0;  // its stroke, and its fill when filled
  std::vector<PictureSegment> segments;
  std::vector<PicturePoint> vertices;
};

struct Picture {
  std::string width;  // the attributes as written
  std::string height;
  std::string viewBox;
  std::uint32_t background = 0;
  std::vector<PictureElement> elements;
  // Characters of path data in all paths.
  std::size_t pathDataSize = 0;
};

// Thrown for a document that is not what the writer should write.
struct PictureUnreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses the document; highY turns the picture's rows back into the
// slide's y (y = highY - row).
Picture ReadPicture(const std::string& document, std::int64_t highY);
