// SPDX-License-Identifier: MIT
// What the slide reader hands over while it reads: the header, every vector,
// every fill polygon and the progress, to an output the caller chooses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The checked header, in the slide's own terms and as the drawing scale.
struct SlideHeader {
  std::int16_t highX = 0;  // highest X pixel of the recorded screen
  std::int16_t highY = 0;  // highest Y pixel of the recorded screen
  double aspect = 0.0;     // the screen's physical width / height
  std::uint8_t level = 0;  // byte 18: 1 for the old form, 2 for all others seen
  bool highByteFirst = false;
  // Drawing units per pixel: the screen's physically longer side measures 1.0.
  double scaleX = 0.0;
  double scaleY = 0.0;
};

// A point of the recorded screen, in pixels.
struct SlidePoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// One vector: its ends on the screen and in drawing units, and its colour.
struct SlideVector {
  SlidePoint from;
  SlidePoint to;
  double fromX = 0.0;
  double fromY = 0.0;
  double toX = 0.0;
  double toY = 0.0;
  std::uint16_t color = 0;
};

// A fill's opening record counts against the limit of 16, so a fill that the
// reader accepts holds at most 15 vertices.
constexpr std::size_t kMostFillVertices = 15;

// One fill polygon, handed over at its closing record: the vertices in the
// slide's order (valid only during the call) and the colour in force at its
// opening record.
struct SlideFill {
  const SlidePoint* vertices = nullptr;
  std::size_t vertexCount = 0;
  std::uint16_t color = 0;
};

// Receives a slide as the reader reads it. A new output is a new class;
// make it final so that the reader's calls into it can be inlined.
class SlideOutput {
 public:
  // Once, when the header has been read and checked.
  virtual void Header(const SlideHeader& header) = 0;
  // For every vector record, in the slide's order.
  virtual void Vector(const SlideVector& vector) = 0;
  // For every fill polygon, at its closing record, in the slide's order.
  virtual void Fill(const SlideFill& fill) = 0;
  // After every record handled, the end of the slide included; never for a
  // record whose reading failed. bytesRead counts the slide's bytes so far.
  virtual void Progress(std::int64_t bytesRead) = 0;

 protected:
  SlideOutput() = default;
  SlideOutput(const SlideOutput&) = default;
  SlideOutput& operator=(const SlideOutput&) = default;
  ~SlideOutput() = default;
};

// Takes nothing: the output of a reader used only for CheckSlide, whose
// verdict is all that counts.
class NoSlideOutput final : public SlideOutput {
 public:
  void Header(const SlideHeader&) override {}
  void Vector(const SlideVector&) override {}
  void Fill(const SlideFill&) override {}
  void Progress(std::int64_t) override {}
};

// What a read gives back: nothing when it succeeded, else the report's message
// (one of the reader's fixed texts, valid for the whole run).
struct SlideResult {
  std::string_view failure;
  bool Failed() const { return !failure.empty(); }
};
