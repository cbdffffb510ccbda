// SPDX-License-Identifier: MIT
// A slide drawn as an SVG picture: the picture output that hands the
// slide's vectors and fills to the SVG writer.
#pragma once

#include "programs/common/picture_drawing.h"

// The one SVG picture output of the program: on the paper the command asks
// for (/W), written to the sink in blocks as it is drawn.
PictureOutput& SvgPictureOutput();
