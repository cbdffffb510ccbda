// SPDX-License-Identifier: MIT
// sld2dxf's argument rules: the switches, and the DXF name and form that the
// command line chooses.
#include "programs/sld2dxf/dxf_name.h"

#include "programs/common/command_line.h"
#include "programs/common/file_names.h"

namespace {

void TakeSwitch(std::string_view argument, DxfSwitches* switches) {
  if (IsSwitch(argument, 'A')) switches->asciiDxf = true;
  if (IsSwitch(argument, 'F')) switches->fills = true;
  if (IsSwitch(argument, 'Q')) switches->quiet = true;
}

}  // namespace

std::string DxfNameFor(std::string_view name) {
  std::string dxfName(NameBeforeExtension(name));
  return dxfName += kDxfExtension;
}

bool IsDxfSwitch(std::string_view argument) {
  return IsSwitch(argument, 'A') || IsSwitch(argument, 'F') || IsSwitch(argument, 'Q');
}

DxfSwitches ReadDxfSwitches(const std::vector<std::string_view>& arguments) {
  DxfSwitches switches;
  for (std::size_t index = 1; index < arguments.size(); ++index) {
    if (!IsDxfSwitch(arguments[index])) {
      // The second argument may be the DXF name, with switches after it.
      if (index == 1) continue;
      break;
    }
    TakeSwitch(arguments[index], &switches);
  }
  return switches;
}

DxfSwitches ReadSwitchesAnywhere(const std::vector<std::string_view>& arguments) {
  DxfSwitches switches;
  for (std::size_t index = 1; index < arguments.size(); ++index) {
    TakeSwitch(arguments[index], &switches);
  }
  return switches;
}

DxfChoice ChooseDxf(std::string_view slideName, int argumentCount,
                    std::string_view secondArgument, std::string_view thirdArgument) {
  DxfChoice choice;
  if (argumentCount < 2 || IsDxfSwitch(secondArgument)) {
    choice.dxfName = DxfNameFor(slideName);
  } else if (FileNamePart(secondArgument).empty()) {
    // A folder (out/, C:, or nothing at all): the slide's own DXF name goes into it.
    choice.dxfName = PathInFolder(secondArgument, FileNamePart(DxfNameFor(slideName)));
  } else {
    choice.dxfName = DxfNameFor(std::string(secondArgument) + '.');
  }
  std::vector<std::string_view> arguments = {slideName};
  if (argumentCount >= 2) arguments.push_back(secondArgument);
  if (argumentCount >= 3) arguments.push_back(thirdArgument);
  choice.asciiDxf = ReadDxfSwitches(arguments).asciiDxf;
  return choice;
}
