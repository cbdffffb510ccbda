// SPDX-License-Identifier: MIT
// sld2dxf's argument rules: the DXF name and form that the command line chooses.
#include "programs/sld2dxf/dxf_name.h"

#include "programs/common/file_names.h"

namespace {

// The switch is recognised in these exact forms only: with the dot that the
// second argument gets appended, and bare as the third argument.
bool IsSecondArgumentSwitch(std::string_view withDot) {
  return withDot == "/A." || withDot == "/a.";
}

bool IsThirdArgumentSwitch(std::string_view argument) {
  return argument == "/A" || argument == "/a";
}

}  // namespace

std::string DxfNameFor(std::string_view name) {
  std::string dxfName(NameBeforeExtension(name));
  return dxfName += kDxfExtension;
}

DxfChoice ChooseDxf(std::string_view slideName, int argumentCount,
                    std::string_view secondArgument, std::string_view thirdArgument) {
  DxfChoice choice;
  std::string withDot = std::string(secondArgument) + '.';
  if (argumentCount < 2 || IsSecondArgumentSwitch(withDot)) {
    choice.dxfName = DxfNameFor(slideName);
    choice.asciiDxf = argumentCount >= 2;
  } else if (FileNamePart(secondArgument).empty()) {
    // A folder (out/, C:, or nothing at all): the slide's own DXF name goes into it.
    choice.dxfName = PathInFolder(secondArgument, FileNamePart(DxfNameFor(slideName)));
  } else {
    choice.dxfName = DxfNameFor(withDot);
  }
  if (IsThirdArgumentSwitch(thirdArgument)) choice.asciiDxf = true;
  return choice;
}
