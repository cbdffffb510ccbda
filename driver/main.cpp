// SPDX-License-Identifier: MIT
// The entry point of sld2dxf.
#include "driver/run.h"
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"

int main(int argumentCount, char** argumentValues) {
  KeepArguments(argumentCount, argumentValues);
  PrepareConsole();
  PrepareFiles();
  RunConversion();
}
