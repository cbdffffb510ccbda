// SPDX-License-Identifier: MIT
// The entry point of dxf2sld.
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "programs/dxf2sld/drawing_run.h"

int main(int argumentCount, char** argumentValues) {
  KeepArguments(argumentCount, argumentValues);
  PrepareConsole();
  PrepareFiles();
  RunDrawings();
}
