// SPDX-License-Identifier: MIT
// sld2dxf's argument rules: the DXF name and form that the command line chooses.
#pragma once

#include <string>
#include <string_view>

// The name up to the first "." of its file-name part (all of it when there is
// none), followed by ".DXF".
std::string DxfNameFor(std::string_view name);

// The DXF name and output form that the second and third arguments choose. A
// second argument whose file-name part is empty names a folder (out/, or
// nothing at all): the DXF file goes there under the name derived from the slide.
struct DxfChoice {
  std::string dxfName;
  bool asciiDxf = false;
};
DxfChoice ChooseDxf(std::string_view slideName, int argumentCount,
                    std::string_view secondArgument, std::string_view thirdArgument);
