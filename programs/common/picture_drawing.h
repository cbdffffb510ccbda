// SPDX-License-Identifier: MIT
// A slide drawn as a picture: the reader hands its header, vectors and fills
// to a picture writer, in the screen's colours on the paper.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_sink.h"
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

// One slide at a time, through one writer. It holds the slide reader and its
// buffer, so programs keep one for the whole run.
class PictureDrawing {
 public:
  explicit PictureDrawing(PictureWriter& writer) : output_(writer) {}
  PictureDrawing(const PictureDrawing&) = delete;
  PictureDrawing& operator=(const PictureDrawing&) = delete;

  // Reads the header of the slide of extentSize bytes at the file's current
  // position; the slide's file stays the caller's.
  SlideResult ReadHeader(FileHandle slideFile, std::int64_t extentSize);

  // The header that ReadHeader read last.
  const SlideHeader& Header() const { return reader_.Header(); }

  // Draws the slide whose header has just been read, up to its end record,
  // into a picture written to sink on the paper. Gives the reader's failure
  // back, the picture then unfinished; a write that fails ends the run
  // through writeFailed. A break pending ends the run at the next record.
  SlideResult Draw(ByteSink& sink, Paper paper, PictureWriteFailed writeFailed);

  // What the picture drawn last holds.
  const PictureCounts& Counts() const { return output_.Counts(); }

 private:
  class Output final : public SlideOutput {
   public:
    explicit Output(PictureWriter& writer) : writer_(writer) {}
    void Start(ByteSink& sink, Paper paper, const SlideHeader& header,
               PictureWriteFailed writeFailed);
    void Finish();
    const PictureCounts& Counts() const { return counts_; }
    // The picture starts once the header has passed, with its file.
    void Header(const SlideHeader&) override {}
    void Vector(const SlideVector& vector) override;
    void Fill(const SlideFill& fill) override;
    void Progress(std::int64_t bytesRead) override;

   private:
    void Check(int result) {
      if (result != kFileOk) writeFailed_(result);
    }
    PictureWriter& writer_;
    Paper paper_ = Paper::kBlack;
    PictureWriteFailed writeFailed_ = nullptr;
    PictureCounts counts_;
  };

  Output output_;
  SlideReader reader_{output_};
};
