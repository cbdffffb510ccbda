// SPDX-License-Identifier: MIT
// One drawing held in memory made into a slide: read and checked first, its
// view settled, then drawn into a slide written to a byte sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dxf/dxf_drawing.h"
#include "platform/byte_sink.h"
#include "programs/dxf2sld/drawing_command.h"

// Why a drawing gives no slide.
enum class DrawingFault {
  kNone,
  kDxf,           // the drawing cannot be read or drawn: see dxf
  kEmpty,         // nothing in the drawing is drawn
  kNoSize,        // what is drawn has no size on either axis
  kUnusableView,  // the view's proportions are beyond a slide's (0.1 to 200)
  kSinkFailed,    // the sink refused bytes: see ioCode
};

struct DrawingResult {
  DrawingFault fault = DrawingFault::kNone;
  DxfResult dxf;
  int ioCode = 0;
  bool Failed() const { return fault != DrawingFault::kNone; }
};

// The options of the slide, as the command line gives them.
struct SlideOptions {
  ScreenSize screen;
  bool viewGiven = false;
  ViewWindow view;
  bool bigEndian = false;
};

// How far a chord may stray from its curve, in pixels.
constexpr double kFlatteningPixels = 0.25;

class SlideWriter;

class DrawingSlide {
 public:
  DrawingSlide();
  ~DrawingSlide();
  DrawingSlide(const DrawingSlide&) = delete;
  DrawingSlide& operator=(const DrawingSlide&) = delete;

  // Reads the drawing at bytes (valid until Write returns), draws it once to
  // settle the view, and gives a fault before any slide byte is written.
  DrawingResult Prepare(const std::uint8_t* bytes, std::size_t size,
                        const SlideOptions& options);

  // Writes the slide of the prepared drawing into sink.
  DrawingResult Write(ByteSink& sink);

  // The view the slide shows, after Prepare.
  const ViewWindow& View() const { return view_; }
  // What the last Write (else Prepare) left out, by kind.
  const std::vector<DxfSkippedKind>& SkippedKinds() const { return drawing_.SkippedKinds(); }
  std::uint64_t VectorCount() const { return vectorCount_; }
  std::uint64_t FillCount() const { return fillCount_; }

 private:
  DxfDrawing drawing_;
  SlideOptions options_;
  ViewWindow view_;
  // Its buffer is large: held apart from the program's state.
  std::unique_ptr<SlideWriter> writer_;
  std::uint64_t vectorCount_ = 0;
  std::uint64_t fillCount_ = 0;
};
