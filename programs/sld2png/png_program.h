// SPDX-License-Identifier: MIT
// sld2png's run: the picture programs' run with the PNG writer and sld2png's texts.
#pragma once

// Runs sld2png over the command line; always ends the process.
[[noreturn]] void RunPngPictures();
