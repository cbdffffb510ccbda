// Draws one line into the ASCII DXF file named by the only argument.
#include <cstdlib>

#include "dxf/dxf_writer.h"
#include "platform/process_end.h"

namespace {

// A program that embeds the writer ends a failed DXF file its own way; this
// one keeps the writer's exit code recognisable by adding 100.
constexpr int kOwnExitCodeOffset = 100;

[[noreturn]] void EndOwnWay(int exitCode) { std::_Exit(kOwnExitCodeOffset + exitCode); }

}  // namespace

int main(int argumentCount, char** argumentValues) {
  if (argumentCount != 2) return EXIT_FAILURE;
  SetProcessEndHandler(EndOwnWay);
  DXFmode(1);
  DXFopen(argumentValues[1]);
  DXFcolor(7);
  DXFmoveTo(0.0, 0.0);
  DXFlineTo(1.0, 0.5);
  DXFclose();
  return EXIT_SUCCESS;
}
