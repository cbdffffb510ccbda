// SPDX-License-Identifier: MIT
// A slide drawn as a picture: the slide reader hands its vectors and fills
// to the output of a picture program, which writes the picture to a sink.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "programs/common/picture_command.h"
#include "slide/slide_output.h"
#include "slide/slide_reader.h"

// Ends the run when the picture's file cannot take a write: reports the
// failure (the sink's result code) and never returns.
using PictureWriteFailed = void (*)(int ioCode);

// What the picture drawn last holds.
struct PictureCounts {
  std::size_t vectorCount = 0;
  std::size_t fillCount = 0;
  std::int64_t byteCount = 0;
};

// A picture program's output: one picture at a time, from StartPicture
// through the slide's vectors and fills to EndPicture. The header passes
// before the picture starts; a break pending ends the run at the next record.
class PictureOutput : public SlideOutput {
 public:
  // Starts the picture of the slide of this header as the command asks,
  // into sink. Gives a refusal back when the picture cannot be drawn, with
  // nothing written; a write that fails ends the run through writeFailed.
  virtual SlideResult StartPicture(ByteSink& sink, const PictureCommand& command,
                                   const SlideHeader& header,
                                   PictureWriteFailed writeFailed) = 0;

  // Ends the picture after the slide's end record and hands the sink the rest.
  virtual void EndPicture() = 0;

  // What the picture drawn last holds.
  virtual PictureCounts Counts() const = 0;

  void Header(const SlideHeader&) final {}

  // No percentage: a picture is drawn in a moment. The break is seen here,
  // so that it ends even a long slide at once.
  void Progress(std::int64_t) final;

 protected:
  PictureOutput() = default;
  PictureOutput(const PictureOutput&) = default;
  PictureOutput& operator=(const PictureOutput&) = default;
  ~PictureOutput() = default;
};

// One slide after another, read into a picture output. It holds the slide
// reader and so its read buffer: programs keep one at module level.
class PictureDrawing {
 public:
  explicit PictureDrawing(PictureOutput& output) : output_(output), reader_(output) {}

  // Reads the header of the slide of extentSize bytes at the file's current
  // position; the slide's file stays the caller's.
  SlideResult ReadHeader(FileHandle slideFile, std::int64_t extentSize);

  // The header that ReadHeader read last.
  const SlideHeader& Header() const { return reader_.Header(); }

  // Draws the slide whose header has just been read, up to its end record,
  // into a picture written to sink as the command asks. Gives the reader's
  // failure or the output's refusal back, the picture then unfinished.
  SlideResult Draw(ByteSink& sink, const PictureCommand& command,
                   PictureWriteFailed writeFailed);

  // What the picture drawn last holds.
  PictureCounts Counts() const { return output_.Counts(); }

 private:
  PictureOutput& output_;
  SlideReader reader_;
};
