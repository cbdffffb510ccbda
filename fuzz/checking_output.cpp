// SPDX-License-Identifier: MIT
// A slide output for the in-memory fuzz targets: draws nothing, checks
// everything the reader hands it, and aborts on what no slide may give.
#include "fuzz/checking_output.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint16_t kMostColor = 255;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "slide reader: %s\n", what);
  std::abort();
}

}  // namespace

void CheckingOutput::Start(const SlideReader& reader, std::size_t slideSize) {
  reader_ = &reader;
  slideSize_ = static_cast<std::int64_t>(slideSize);
  lastProgress_ = 0;
  headerSeen_ = false;
}

void CheckingOutput::Finish(const SlideResult& result) const {
  Require(reader_->BytesRead() <= slideSize_, "more bytes read than the slide holds");
  if (result.Failed()) return;
  Require(headerSeen_, "a slide read without its header");
  Require(reader_->RecordKind() == kEndOfSlide, "a slide read to no end record");
  Require(lastProgress_ == reader_->BytesRead(), "no progress after the last record");
}

void CheckingOutput::Header(const SlideHeader& header) {
  Require(!headerSeen_, "a second header");
  headerSeen_ = true;
  Require(reader_->BytesRead() <= slideSize_, "a header past the slide's end");
  Require(header.highX != 0 && header.highY != 0, "a zero screen side");
  Require(header.aspect >= 0.1, "an aspect below 0.1");
  // A huge aspect may take a factor down to zero, never to infinity.
  Require(std::isfinite(header.scaleX) && std::isfinite(header.scaleY), "an infinite scale");
}

// The drawing ends are the screen ends at the header's scale, to the bit.
void CheckingOutput::Vector(const SlideVector& vector) {
  Require(headerSeen_, "a vector before the header");
  const SlideHeader& header = reader_->Header();
  Require(vector.fromX == vector.from.x * header.scaleX &&
              vector.fromY == vector.from.y * header.scaleY &&
              vector.toX == vector.to.x * header.scaleX &&
              vector.toY == vector.to.y * header.scaleY,
          "drawing ends that are not the screen ends scaled");
  Require(vector.color <= kMostColor, "a colour past 255");
}

void CheckingOutput::Fill(const SlideFill& fill) {
  Require(headerSeen_, "a fill before the header");
  Require(fill.vertexCount <= kMostFillVertices, "a fill of more than 15 vertices");
  Require(fill.vertexCount == 0 || fill.vertices != nullptr, "a fill without its vertices");
  for (std::size_t index = 0; index < fill.vertexCount; ++index) {
    Require(fill.vertices[index].y >= 0, "a fill vertex below the screen");
  }
  Require(fill.color <= kMostColor, "a colour past 255");
}

// Every record has at least two bytes.
void CheckingOutput::Progress(std::int64_t bytesRead) {
  Require(headerSeen_, "progress before the header");
  Require(bytesRead == reader_->BytesRead(), "progress other than the bytes read");
  Require(bytesRead >= lastProgress_ + 2, "progress that does not advance by a record");
  Require(bytesRead <= slideSize_, "progress past the slide's end");
  lastProgress_ = bytesRead;
}
