// SPDX-License-Identifier: MIT
// A slide drawn as a picture: the reader hands its header, vectors and fills
// to a picture writer, in the screen's colours on the paper.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/console.h"
#include "platform/files.h"
#include "programs/common/picture_writer.h"
#include "programs/common/screen_colors.h"
#include "slide/slide_output.h"
#include "slide/slide_reader.h"

// Ends the run when the picture's file cannot take a write: reports the
// failure (the sink's result code) and never returns.
using PictureWriteFailed = void (*)(int ioCode);

// How the pictures of a run look.
struct PictureLook {
  Paper paper = Paper::kBlack;
  bool transparent = false;  // the background, and colour 0 on it, transparent
  std::int64_t size = 0;     // the picture's longer side; 0 for its natural size
};

// The natural size fitted into longerSide x longerSide, its proportions
// kept, or as it is for no longer side.
inline PictureSize FittedSize(PictureSize natural, std::int64_t longerSide) {
  if (longerSide == 0) return natural;
  const double width = static_cast<double>(natural.width);
  const double height = static_cast<double>(natural.height);
  const double scale = static_cast<double>(longerSide) / std::max(width, height);
  return {std::max<std::int64_t>(1, std::llround(width * scale)),
          std::max<std::int64_t>(1, std::llround(height * scale))};
}

// What the picture drawn last holds.
struct PictureCounts {
  std::size_t vectorCount = 0;
  std::size_t fillCount = 0;
};

// One slide at a time, as the picture run drives it.
class PictureDrawing {
 public:
  // Reads the header of the slide of extentSize bytes at the file's current
  // position; the slide's file stays the caller's.
  virtual SlideResult ReadHeader(FileHandle slideFile, std::int64_t extentSize) = 0;

  // The header that ReadHeader read last.
  virtual const SlideHeader& Header() const = 0;

  // The natural size of the picture of a slide of that header.
  virtual PictureSize NaturalSize(const SlideHeader& header) const = 0;

  // Draws the slide whose header has just been read, up to its end record,
  // into a picture written to sink as it is to look: its natural size fitted
  // into look.size x look.size when that is given. Gives the writer's refusal
  // back, with nothing written, or the reader's failure, the picture then
  // unfinished; a write that fails ends the run through writeFailed. A break
  // pending ends the run at the next record.
  virtual SlideResult Draw(ByteSink& sink, const PictureLook& look,
                           PictureWriteFailed writeFailed) = 0;

  // What the picture drawn last holds.
  virtual const PictureCounts& Counts() const = 0;

 protected:
  PictureDrawing() = default;
  PictureDrawing(const PictureDrawing&) = default;
  PictureDrawing& operator=(const PictureDrawing&) = default;
  ~PictureDrawing() = default;
};

// The drawing through one writer, a final PictureWriter, so that every
// vector reaches it without a call through its interface. It holds the slide
// reader and its buffer, so a program keeps one for the whole process.
template <typename Writer>
class PictureDrawingOf final : public PictureDrawing {
 public:
  explicit PictureDrawingOf(Writer& writer) : output_(writer) {}
  PictureDrawingOf(const PictureDrawingOf&) = delete;
  PictureDrawingOf& operator=(const PictureDrawingOf&) = delete;

  SlideResult ReadHeader(FileHandle slideFile, std::int64_t extentSize) override {
    reader_.UseSlideFile(slideFile, extentSize);
    return reader_.ReadSlideHeader();
  }

  const SlideHeader& Header() const override { return reader_.Header(); }

  PictureSize NaturalSize(const SlideHeader& header) const override {
    return output_.PictureWriterOf().NaturalSize(header);
  }

  SlideResult Draw(ByteSink& sink, const PictureLook& look,
                   PictureWriteFailed writeFailed) override {
    const SlideResult refusal = output_.Start(sink, look, reader_.Header(), writeFailed);
    if (refusal.Failed()) return refusal;
    const SlideResult result = reader_.ReadSlideRecords();
    if (!result.Failed()) output_.Finish();
    return result;
  }

  const PictureCounts& Counts() const override { return output_.Counts(); }

 private:
  class Output final : public SlideOutput {
   public:
    explicit Output(Writer& writer) : writer_(writer) {}

    const Writer& PictureWriterOf() const { return writer_; }

    SlideResult Start(ByteSink& sink, const PictureLook& look, const SlideHeader& header,
                      PictureWriteFailed writeFailed) {
      paper_ = look.paper;
      transparent_ = look.transparent;
      writeFailed_ = writeFailed;
      counts_ = PictureCounts{};
      const PictureSize size = FittedSize(writer_.NaturalSize(header), look.size);
      const std::string_view refusal = writer_.Refusal(size);
      if (!refusal.empty()) return {refusal};
      Check(writer_.Begin(sink, header, size, RgbOf(kBackgroundColorNumber)));
      return {};
    }

    void Finish() { Check(writer_.End()); }

    const PictureCounts& Counts() const { return counts_; }

    // The picture starts once the header has passed, with its file.
    void Header(const SlideHeader&) override {}

    void Vector(const SlideVector& vector) override {
      ++counts_.vectorCount;
      Check(writer_.Line(vector.from, vector.to, RgbOf(vector.color)));
    }

    void Fill(const SlideFill& fill) override {
      const std::size_t vertexCount =
          fill.vertexCount < kMostFillVertices ? fill.vertexCount : kMostFillVertices;
      ++counts_.fillCount;
      Check(writer_.Polygon(fill.vertices, vertexCount, RgbOf(fill.color)));
    }

    // No percentage: a picture is drawn in a moment. The break is seen here,
    // so that it ends even a long slide at once.
    void Progress(std::int64_t) override { EndIfBreakPending(); }

   private:
    void Check(int result) {
      if (result != kFileOk) writeFailed_(result);
    }

    // Colour 0 draws the background again, which is no colour when it is
    // transparent.
    std::uint32_t RgbOf(std::uint16_t color) const {
      if (transparent_ && (color & 0xFF) == kBackgroundColorNumber) return kClearRgb;
      return ScreenRgb(color, paper_);
    }

    Writer& writer_;
    Paper paper_ = Paper::kBlack;
    bool transparent_ = false;
    PictureWriteFailed writeFailed_ = nullptr;
    PictureCounts counts_;
  };

  Output output_;
  SlideReader reader_{output_};
};
