// SPDX-License-Identifier: MIT
// A slide drawn as a picture: the reader's steps around a program's output.
#include "programs/common/picture_drawing.h"

#include "platform/console.h"

void PictureOutput::Progress(std::int64_t) { EndIfBreakPending(); }

SlideResult PictureDrawing::ReadHeader(FileHandle slideFile, std::int64_t extentSize) {
  reader_.UseSlideFile(slideFile, extentSize);
  return reader_.ReadSlideHeader();
}

SlideResult PictureDrawing::Draw(ByteSink& sink, const PictureCommand& command,
                                 PictureWriteFailed writeFailed) {
  const SlideResult refusal =
      output_.StartPicture(sink, command, reader_.Header(), writeFailed);
  if (refusal.Failed()) return refusal;
  const SlideResult result = reader_.ReadSlideRecords();
  if (!result.Failed()) output_.EndPicture();
  return result;
}
