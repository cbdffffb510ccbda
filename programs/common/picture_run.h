// SPDX-License-Identifier: MIT
// The run of a picture program from the banner to the exit code: what a
// name means (a slide, a library, one slide of a library, a folder), where
// each picture goes, the inputs no picture may replace, and the gallery.
#pragma once

#include <string_view>

#include "programs/common/picture_command.h"
#include "programs/common/picture_drawing.h"

// What a picture program says of itself.
struct PictureProgram {
  std::string_view banner;
  std::string_view usage;         // the usage line, shown also after a wrong command
  std::string_view usageDetails;  // what /? shows below it
  std::string_view extension;     // of every picture, with its dot: ".svg"
  PictureSwitches switches;
};

// Draws every slide that the command line names (slides, the slides of
// libraries, the slides and libraries of folders) as a picture through the
// drawing, with the
// gallery when asked; always ends the process: 0 when every slide was drawn,
// 1 when a name was not found, a library was malformed or a slide was not
// drawn, 81-83 when an output file failed, 84 when memory ran out, or the
// code of a fatal report.
[[noreturn]] void RunPictures(const PictureProgram& program, PictureDrawing& drawing);
