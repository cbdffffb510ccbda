// SPDX-License-Identifier: MIT
// The entry point of sld2svg.
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "programs/sld2svg/svg_program.h"

int main(int argumentCount, char** argumentValues) {
  KeepArguments(argumentCount, argumentValues);
  PrepareConsole();
  PrepareFiles();
  RunSvgPictures();
}
