// SPDX-License-Identifier: MIT
// The entry point of slb2dxf.
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "programs/slb2dxf/library_run.h"

int main(int argumentCount, char** argumentValues) {
  KeepArguments(argumentCount, argumentValues);
  PrepareConsole();
  PrepareFiles();
  RunLibrary();
}
