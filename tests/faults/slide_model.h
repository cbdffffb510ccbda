// SPDX-License-Identifier: MIT
// A reading of slide bytes made from the slide format alone, to judge the
// converter by: how the run ends, the records it handles, the vectors it draws.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/slide_builder.h"

struct ModelConversion {
  // Empty when the slide converts; otherwise the message of the slide report.
  std::string message;
  // The header passed, so the conversion line is shown.
  bool headerAccepted = false;
  // Bytes consumed after each record handled, the end record included.
  std::vector<std::size_t> recordEnds;
  // Every vector drawn before the run ended, in slide pixels and colour.
  std::vector<PixelVector> vectors;
  // Drawing units per pixel.
  double scaleX = 0;
  double scaleY = 0;
};

ModelConversion ModelConvert(std::string_view slide);
