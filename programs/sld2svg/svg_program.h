// SPDX-License-Identifier: MIT
// sld2svg's run: the picture programs' run with the SVG writer and sld2svg's texts.
#pragma once

// Draws what the command line names as SVG pictures (RunPictures); always
// ends the process.
[[noreturn]] void RunSvgPictures();
