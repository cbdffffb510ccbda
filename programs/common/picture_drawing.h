// SPDX-License-Identifier: MIT
// A slide drawn as a picture: the reader hands its header, vectors and fills
// to a picture writer, in the screen's colours on the paper.
#pragma once

#include <cstddef>
#include <cstdint>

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
  // into a picture written to sink on the paper. Gives the reader's failure
  // back, the picture then unfinished; a write that fails ends the run
  // through writeFailed. A break pending ends the run at the next record.
  virtual SlideResult Draw(ByteSink& sink, Paper paper, PictureWriteFailed writeFailed) = 0;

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

  SlideResult Draw(ByteSink& sink, Paper paper, PictureWriteFailed writeFailed) override {
    output_.Start(sink, paper, reader_.Header(), writeFailed);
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

    void Start(ByteSink& sink, Paper paper, const SlideHeader& header,
               PictureWriteFailed writeFailed) {
      paper_ = paper;
      writeFailed_ = writeFailed;
      counts_ = PictureCounts{};
      Check(writer_.Begin(sink, header, PaperRgb(paper)));
    }

    void Finish() { Check(writer_.End()); }

    const PictureCounts& Counts() const { return counts_; }

    // The picture starts once the header has passed, with its file.
    void Header(const SlideHeader&) override {}

    void Vector(const SlideVector& vector) override {
      ++counts_.vectorCount;
      Check(writer_.Line(vector.from, vector.to, ScreenRgb(vector.color, paper_)));
    }

    void Fill(const SlideFill& fill) override {
      const std::size_t vertexCount =
          fill.vertexCount < kMostFillVertices ? fill.vertexCount : kMostFillVertices;
      ++counts_.fillCount;
      Check(writer_.Polygon(fill.vertices, vertexCount, ScreenRgb(fill.color, paper_)));
    }

    // No percentage: a picture is drawn in a moment. The break is seen here,
    // so that it ends even a long slide at once.
    void Progress(std::int64_t) override { EndIfBreakPending(); }

   private:
    void Check(int result) {
      if (result != kFileOk) writeFailed_(result);
    }

    Writer& writer_;
    Paper paper_ = Paper::kBlack;
    PictureWriteFailed writeFailed_ = nullptr;
    PictureCounts counts_;
  };

  Output output_;
  SlideReader reader_{output_};
};
