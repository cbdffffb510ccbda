// SPDX-License-Identifier: MIT
// Draws one line into the ASCII DXF file named by its argument, as the README's
// snippet does: draw_line [--own-end] FILE.
#include <cstdlib>
#include <string_view>

#include "platform/process_end.h"
#include "programs/common/dxf_file.h"

namespace {

// With --own-end the program ends a failed DXF file its own way, keeping the
// writer's exit code recognisable by adding 100.
constexpr std::string_view kOwnEndOption = "--own-end";
constexpr int kOwnExitCodeOffset = 100;

[[noreturn]] void EndOwnWay(int exitCode) { std::_Exit(kOwnExitCodeOffset + exitCode); }

}  // namespace

int main(int argumentCount, char** argumentValues) {
  const bool ownEnd = argumentCount == 3 && argumentValues[1] == kOwnEndOption;
  if (argumentCount != (ownEnd ? 3 : 2)) return EXIT_FAILURE;
  if (ownEnd) SetProcessEndHandler(EndOwnWay);
  static DxfFile dxf;
  dxf.DXFmode(kTwoDimensionalMode);
  dxf.DXFopen(argumentValues[argumentCount - 1]);
  dxf.DXFcolor(7);
  dxf.DXFmoveTo(0.0, 0.0);
  dxf.DXFlineTo(1.0, 0.5);
  dxf.DXFclose();
  return EXIT_SUCCESS;
}
