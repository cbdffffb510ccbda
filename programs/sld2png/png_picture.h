// SPDX-License-Identifier: MIT
// A slide drawn as a raster picture: the picture output that draws the
// slide's vectors and fills with the PNG writer and encodes it at the end.
#pragma once

#include <string_view>

#include "programs/common/picture_drawing.h"

// The refusals of a picture whose pixels the run cannot hold.
constexpr std::string_view kPictureTooLarge = "Obrazek je prilis velky!";
constexpr std::string_view kPictureWithoutMemory = "Nedostatek pameti pro obrazek!";

// The one PNG picture output of the program: as the command asks (/W, /T,
// /S), refused when it would have more pixels than the writer holds or they
// cannot be had; written to the sink once drawn.
PictureOutput& PngPictureOutput();
