// SPDX-License-Identifier: MIT
// The run of a picture program from the banner to the exit code: what each
// name means (a slide, a library, a folder of them), the walk over them, the
// checks that keep every input and every target, the pictures, the gallery.
#pragma once

#include <string_view>

#include "programs/common/picture_command.h"
#include "programs/common/picture_drawing.h"

// What a picture program brings to the run: its texts and the drawing
// through its picture writer (a PictureDrawingOf its final PictureWriter).
struct PictureProgram {
  std::string_view name;    // the program's name, as --version shows it
  std::string_view banner;  // written first, as every program's is, unless the run is quiet
  std::string_view usage;   // the usage line, also shown (with BEL) for an incomplete command
  std::string_view usageDetails;  // shown below it on /?, -h, --help, before kCodePageUsage
  std::string_view extension;     // every picture's file, ".svg"
  PictureDrawing& drawing;
  PictureSwitches switches = {};  // what it takes beyond /D, /H, /W, /M, /Q and /C
};

// Draws every slide that the command line names (slides, the slides of
// libraries, the slides and libraries of folders) as a picture, with the
// gallery when asked; always ends the process: 0 when every slide was drawn,
// 1 when a name was not found, a library was malformed or a slide was not
// drawn, 81-83 when an output file failed, 84 when memory ran out, or the
// code of a fatal report. The command line is PictureCommand's.
[[noreturn]] void RunPictures(const PictureProgram& program);
