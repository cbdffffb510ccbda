// SPDX-License-Identifier: MIT
// A slide drawn as a picture: the reader hands its header, vectors and fills
// to the picture writer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "slide/slide_output.h"
#include "svg/svg_writer.h"

// Ends the run when the picture's file cannot take a write: reports the
// failure (the sink's result code) and never returns.
using PictureWriteFailed = void (*)(int ioCode);

// Reads the header of the slide of extentSize bytes at the file's current
// position; the slide's file stays the caller's.
SlideResult ReadPictureHeader(FileHandle slideFile, std::int64_t extentSize);

// The header that ReadPictureHeader read last.
const SlideHeader& PictureHeader();

// Draws the slide whose header has just been read, up to its end record, into
// a picture written to sink on the paper. Gives the reader's failure back,
// the picture then unfinished; a write that fails ends the run through
// writeFailed. A break pending ends the run at the next record.
SlideResult DrawPicture(ByteSink& sink, SvgPaper paper, PictureWriteFailed writeFailed);

// What the picture drawn last holds.
struct PictureCounts {
  std::size_t vectorCount = 0;
  std::size_t fillCount = 0;
  std::int64_t byteCount = 0;
};
PictureCounts DrawnCounts();
