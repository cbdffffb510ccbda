// SPDX-License-Identifier: MIT
// sld2dxf's argument rules: the switches, and the DXF name and form that the
// command line chooses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The name up to the first "." of its file-name part (all of it when there is
// none), followed by ".DXF".
std::string DxfNameFor(std::string_view name);

// True for /A, /F and /Q, in either case, and only in these forms: every
// other text, /ASCII too, is a name.
bool IsDxfSwitch(std::string_view argument);

struct DxfSwitches {
  bool asciiDxf = false;  // /A
  bool fills = false;     // /F: fill polygons as SOLIDs
  bool quiet = false;     // /Q: no banner, no percentage
};

// The switches of a run of one slide, from the arguments after the program
// name: they stand where the second or the third argument stands, and more
// may follow right after them; the first text that is no switch after the
// second argument, and everything after it, is ignored.
DxfSwitches ReadDxfSwitches(const std::vector<std::string_view>& arguments);

// The switches of a run of several slides: every switch after the first
// argument, wherever it stands.
DxfSwitches ReadSwitchesAnywhere(const std::vector<std::string_view>& arguments);

// The DXF name and output form that the second and third arguments choose. A
// second argument whose file-name part is empty names a folder (out/, or
// nothing at all): the DXF file goes there under the name derived from the
// slide; one that is a switch leaves the name derived from the slide.
struct DxfChoice {
  std::string dxfName;
  bool asciiDxf = false;
};
DxfChoice ChooseDxf(std::string_view slideName, int argumentCount,
                    std::string_view secondArgument, std::string_view thirdArgument);
