// SPDX-License-Identifier: MIT
// The run of sld2svg from the banner to the exit code.
#pragma once

// Draws every slide that the command line names (slides, the slides of
// libraries, the slides and libraries of folders) as a picture, with the
// gallery when asked; always ends the process: 0 when every slide was drawn,
// 1 when a name was not found, a library was malformed or a slide was not
// drawn, 81-83 when an output file failed, or the code of a fatal report.
[[noreturn]] void RunPictures();
